/*
 * Holds the day arithmetic behind a period whose two ends are each optional. Dates are compared as
 * whole days, with the hour set to 0 on both sides.
 */
#include "aermet/chosen_period.h"

namespace korvadelin::aermet {
namespace {

constexpr std::size_t kDateLength = 10;  // YYYY-MM-DD

// The number in `digits`, which are all decimal digits; nothing otherwise.
std::optional<std::int32_t> digits_value(std::string_view digits) {
  // Callers pass two or four characters, so the value stays at or below 9999 and cannot overflow.
  std::int32_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

DateHour day_of(const DateHour& when) { return {when.year, when.month, when.day, 0}; }

}  // namespace

bool ChosenPeriod::contains(const DateHour& when) const {
  const DateHour day = day_of(when);
  // Both end days belong to the period: with `to` at 2023-03-31, hour 23 of that day becomes hour
  // 0 and still lies inside.
  return (!from || day >= *from) && (!to || day <= *to);
}

ChosenPeriod ChosenPeriod::widened(int days) const {
  ChosenPeriod wider = *this;
  // An open end stays open, however many days are added.
  if (wider.from) wider.from = shifted_by_days(*wider.from, -days);
  if (wider.to) wider.to = shifted_by_days(*wider.to, days);
  return wider;
}

std::optional<DateHour> parse_date(std::string_view text) {
  if (text.size() != kDateLength || text[4] != '-' || text[7] != '-') return std::nullopt;
  const std::optional<std::int32_t> year = digits_value(text.substr(0, 4));
  const std::optional<std::int32_t> month = digits_value(text.substr(5, 2));
  const std::optional<std::int32_t> day = digits_value(text.substr(8, 2));
  if (!year || !month || !day) return std::nullopt;
  const DateHour date{*year, *month, *day, 0};
  if (!is_valid(date)) return std::nullopt;
  return date;
}

}  // namespace korvadelin::aermet
