/*
 * Counts the hours with both wind and temperature observed in a map keyed by quarter, passing over
 * an hour equal to the last valid one.
 */
#include "aermet/observed_hours.h"

namespace korvadelin::aermet {
namespace {

constexpr int kQuarters = 4;
constexpr int kMonthsPerQuarter = 3;

}  // namespace

void ObservedHours::add_hour(const DateHour& at, bool speed_observed, bool direction_observed,
                             bool temperature_observed, bool calm) {
  if (at == last_ || at.hour < 1 || at.hour > kHoursPerDay || !is_valid(at)) return;
  // Set before the items are judged, so a repeat of an incomplete hour is passed over too.
  last_ = at;
  const bool wind = calm || (speed_observed && direction_observed);
  if (!wind || !temperature_observed) return;
  // May 2023 gives 2023 x 4 + 1 = 8093, the key observed(2023, 2) looks up.
  ++by_quarter_[at.year * kQuarters + (at.month - 1) / kMonthsPerQuarter];
}

std::int64_t ObservedHours::observed(int year, int quarter) const {
  const auto found = by_quarter_.find(year * kQuarters + quarter - 1);
  return found == by_quarter_.end() ? 0 : found->second;
}

}  // namespace korvadelin::aermet
