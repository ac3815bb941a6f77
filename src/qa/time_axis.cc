/*
 * Chooses the ticks of a time axis by trying units from fine to coarse: fixed hour steps, then
 * month steps, then years. The first step that fits at most eight times into the span is used and
 * its ticks are returned at once; the year steps take whatever is left.
 */
#include "qa/time_axis.h"

#include "run/calendar.h"

namespace korvadelin::qa {

std::vector<TimeTick> time_ticks(std::int64_t first, std::int64_t last) {
  constexpr std::int64_t kMostTicks = 8;
  std::vector<TimeTick> ticks;
  const std::int64_t span = last - first;
  for (std::int64_t step : {1, 2, 3, 6, 12, 24, 48, 96, 7 * 24, 14 * 24}) {
    if (span / step > kMostTicks) continue;
    // Rounds first up to a multiple of step, so that ticks fall on round hours: 25 with step 6
    // starts at 30.
    for (std::int64_t hour = (first + step - 1) / step * step; hour <= last; hour += step) {
      const DateHour when = date_hour_of(hour);
      const std::string date = format_date(when);
      ticks.push_back(
          {hour, step < kHoursPerDay ? date.substr(5) + ' ' + format_hour(when.hour) : date});
    }
    return ticks;
  }
  const DateHour from = date_hour_of(first);
  const DateHour to = date_hour_of(last);
  const std::int64_t months = (to.year - from.year) * 12 + (to.month - from.month);
  for (std::int32_t step : {1, 2, 3, 6}) {
    if (months / step > kMostTicks) continue;
    // k is year * 12 + month with months from 1 to 12, hence the k - 1 below: December 2015 is
    // 24192, and 24191 gives back 2015 and 12.
    for (std::int64_t k = std::int64_t{from.year} * 12 + from.month;
         k <= std::int64_t{to.year} * 12 + to.month; ++k) {
      const auto year = static_cast<std::int32_t>((k - 1) / 12);
      const auto month = static_cast<std::int32_t>((k - 1) % 12 + 1);
      if ((month - 1) % step != 0) continue;
      const std::int64_t hour = day_number(year, month, 1) * kHoursPerDay;
      if (hour < first || hour > last) continue;
      ticks.push_back({hour, format_date({year, month, 1, 0}).substr(0, 7)});
    }
    return ticks;
  }
  std::int32_t step = 1;
  for (std::int32_t candidate : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000}) {
    step = candidate;
    if ((to.year - from.year) / step <= kMostTicks) break;
  }
  for (std::int32_t year = (from.year + step - 1) / step * step; year <= to.year; year += step) {
    const std::int64_t hour = day_number(year, 1, 1) * kHoursPerDay;
    if (hour >= first && hour <= last) ticks.push_back({hour, std::to_string(year)});
  }
  return ticks;
}

}  // namespace korvadelin::qa
