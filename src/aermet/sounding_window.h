// The choice of the morning sounding: AERMET takes, for each day, the sounding that falls within a
// window of hours around local sunrise. The window is chosen from the data: the hours at which the
// upper-air input has soundings, shifted to local standard time, against sunrise at the station on
// every day of the period, so that the morning sounding lies inside it on each of them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "aermet/surface_extract.h"

namespace korvadelin::aermet {

// Sunrise in hours of local standard time (0 to 24) on `date`, at `latitude` and `longitude`
// (degrees, negative south and west), for a zone `utc_offset` hours ahead of UTC; nullopt on a
// day without sunrise (polar day or night).
std::optional<double> sunrise_hour(const DateHour& date, double latitude, double longitude,
                                   int utc_offset);

// The window, in whole hours from sunrise (begin <= 0 <= end), and the sounding hour it was
// chosen for.
struct SoundingWindow {
  int begin = 0;
  int end = 0;
  int utc_hour = 0;    // the morning sounding's hour, UTC
  int local_hour = 0;  // the same in local standard time
  bool fits = true;    // false: the sounding hour does not fit within AERMET's bounds every day
};

// AERMET's bounds for a window: hours from sunrise (UAWINDOW).
inline constexpr int kWindowLowest = -12;
inline constexpr int kWindowHighest = 12;

// The window for the soundings whose UTC hours are counted in `soundings_by_hour`, over the days
// `first` to `last`; nullopt when there is no sounding or no day with a sunrise.
std::optional<SoundingWindow> choose_sounding_window(
    const std::array<std::int64_t, 24>& soundings_by_hour, const DateHour& first,
    const DateHour& last, double latitude, double longitude, int utc_offset);

}  // namespace korvadelin::aermet
