// The thresholds of the quality verdict, and how much of each kind of event is listed one by one.
// The completeness bound and the station-pressure floor are AERMET's and AERMOD's
// (aermet/aermet_rules.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvadelin::qa {

// Carried wind runs longer than this many hours give a warning.
inline constexpr std::int64_t kCarriedRunHours = 3;

// Soundings with fewer levels than this give a warning.
inline constexpr std::size_t kShortSoundingLevels = 5;

// The daily temperature cycle of the surface hours is judged over at least this many days with a
// temperature, and only when its hourly means span more than kDiurnalRange (tenths of °C). Its
// peak then belongs between kAfternoonFirst and kAfternoonLast local standard time (hours as
// labelled, ending at the hour); the shift suggested brings it to kLocalPeakHour, the usual
// warmest hour.
inline constexpr std::int64_t kDiurnalDays = 7;
inline constexpr std::int64_t kDiurnalRange = 20;
inline constexpr std::int32_t kAfternoonFirst = 12;
inline constexpr std::int32_t kAfternoonLast = 17;
inline constexpr std::int32_t kLocalPeakHour = 14;

// Gaps, duplicate and backward hours, short and non-monotonic soundings: each kind is counted in
// full, and its first occurrences are listed.
inline constexpr std::size_t kListedEvents = 10;

}  // namespace korvadelin::qa

namespace korvadelin::qa {

// Limits of what a surface station can observe, in the units the converter writes. Their sources
// are named in docs/qa.md.
struct PlausibleLimits {
  std::int32_t lowest_temperature;   // tenths of °C: -90.0, below the lowest observed (-89.2)
  std::int32_t highest_temperature;  // tenths of °C: 60.0, above the highest observed (56.7)
  std::int32_t dew_point_tolerance;  // tenths of °C a dew point may exceed the temperature
  std::int32_t station_above_sea;    // tenths of hPa a station may read above sea level
  std::int32_t elevation_tolerance;  // tenths of hPa between station pressure and elevation
};
inline constexpr PlausibleLimits kPlausibleLimits{-900, 600, 10, 30, 150};

}  // namespace korvadelin::qa
