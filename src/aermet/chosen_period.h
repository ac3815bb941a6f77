// The period a run is limited to (--from, --to): whole days, either end open. Surface hours are
// filed by the day AERMET files them in (hour 24 closes its own day), soundings by their UTC date
// within the period widened by a day on either side.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "run/calendar.h"

namespace korvadelin::aermet {

struct ChosenPeriod {
  std::optional<DateHour> from;  // dates, hour 0
  std::optional<DateHour> to;

  bool limited() const { return from.has_value() || to.has_value(); }
  // Whether the day of `when` lies within the period; its hour plays no part.
  bool contains(const DateHour& when) const;
  // The period `days` longer at each end that has one.
  ChosenPeriod widened(int days) const;
};

// A date as YYYY-MM-DD, a real day of years 1 to 9999; nothing for any other text.
std::optional<DateHour> parse_date(std::string_view text);

}  // namespace korvadelin::aermet
