/*
 * Sums temperatures by labelled hour, then compares the hourly means to judge which clock the
 * labels follow. A shift comes out only when days, range and peak hour all pass their tests.
 */
#include "qa/diurnal_cycle.h"

#include "qa/thresholds.h"
#include "run/calendar.h"

namespace korvadelin::qa {
namespace {

constexpr std::int32_t kHalfDay = 12;

// `hours` brought into -11 to +12, the nearer way round the clock.
std::int32_t nearest_shift(std::int32_t hours) {
  // The remainder keeps the sign of `hours`, so a day is added before the second remainder: -20
  // gives 4, while 13 stays 13 and then becomes -11.
  std::int32_t shift = ((hours % kHoursPerDay) + kHoursPerDay) % kHoursPerDay;
  if (shift > kHalfDay) shift -= kHoursPerDay;
  return shift;
}

}  // namespace

void DiurnalCycle::add(std::int32_t hour, std::int32_t temperature) {
  if (hour < 0 || hour > kHoursPerDay) return;
  // Hour 24 shares slot 0 with hour 0.
  const auto slot = static_cast<std::size_t>(hour % kHoursPerDay);
  sums_[slot] += temperature;
  ++counts_[slot];
}

std::optional<ClockShift> DiurnalCycle::shift(std::int64_t days) const {
  if (days < kDiurnalDays) return std::nullopt;
  std::optional<std::size_t> warmest;
  std::optional<std::size_t> coolest;
  const auto mean = [this](std::size_t hour) {
    return static_cast<double>(sums_[hour]) / static_cast<double>(counts_[hour]);
  };
  for (std::size_t hour = 0; hour < kHours; ++hour) {
    if (counts_[hour] == 0) continue;
    // Strict comparisons keep the earliest hour on a tie.
    if (!warmest || mean(hour) > mean(*warmest)) warmest = hour;
    if (!coolest || mean(hour) < mean(*coolest)) coolest = hour;
  }
  // Both are set at the first hour with a count, so this test also covers `coolest`.
  if (!warmest) return std::nullopt;
  const double range = mean(*warmest) - mean(*coolest);
  if (range <= static_cast<double>(kDiurnalRange)) return std::nullopt;
  const auto peak = static_cast<std::int32_t>(*warmest);
  if (peak >= kAfternoonFirst && peak <= kAfternoonLast) return std::nullopt;
  return ClockShift{peak, nearest_shift(kLocalPeakHour - peak), static_cast<std::int64_t>(range)};
}

}  // namespace korvadelin::qa
