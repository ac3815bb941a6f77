// The daily temperature cycle of a surface file: the mean temperature by hour of the day over the
// whole file, kept as 24 sums whatever its length, and what the hour of its peak says about the
// clock the hours are labelled in. Surface hours are meant to be local standard time, where the
// warmest hour falls in the afternoon; a peak far from it means another clock, most often UTC.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace korvadelin::qa {

// A cycle whose peak says the hours are not local standard time.
struct ClockShift {
  std::int32_t peak_hour = 0;  // hour of the day (0 to 23, 24 counted as 0) of the warmest mean
  std::int32_t hours = 0;      // hours to add to the labels to bring the peak to the afternoon
  std::int64_t range = 0;      // warmest minus coolest hourly mean, tenths of °C
};

class DiurnalCycle {
 public:
  // A valid temperature in tenths of °C at `hour` as labelled (0 to 24).
  void add(std::int32_t hour, std::int32_t temperature);

  // The shift the cycle suggests, judged only over at least kDiurnalDays `days` with a
  // temperature and a range of the hourly means above kDiurnalRange; nothing when the cycle is
  // too weak to tell or its peak lies in the afternoon.
  std::optional<ClockShift> shift(std::int64_t days) const;

 private:
  static constexpr std::size_t kHours = 24;
  std::array<std::int64_t, kHours> sums_{};  // tenths of °C, exact
  std::array<std::int64_t, kHours> counts_{};
};

}  // namespace korvadelin::qa
