/*
 * Turns dates and hours into counts from 1970-01-01 and back, and writes them as text. A date goes
 * through civil into std::chrono to become a day number, and hour and quarter numbers build on
 * that; the way back splits them with floor_div. Conversions from a date expect one that is_valid
 * accepts; as_hour_24 and shifted_by_days test this themselves and return other input unchanged.
 */
#include "run/calendar.h"

#include <charconv>
#include <chrono>

namespace korvadelin {
namespace {

constexpr std::int32_t kLastYear = 9999;

std::chrono::year_month_day civil(std::int32_t year, std::int32_t month, std::int32_t day) {
  return {std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
          std::chrono::day(static_cast<unsigned>(day))};
}

// Floor division, for day and hour numbers before 1970.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  // C++ division truncates toward zero, so a negative inexact quotient is one too high: for hour
  // -1, -1 / 24 gives 0, corrected to day -1.
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// A number with at least `width` digits, zeros in front; a negative number keeps its sign.
void append_padded(std::string& out, std::int64_t value, int width) {
  // A 64-bit magnitude has at most 19 digits, so to_chars cannot run out of room and its error is
  // ignored.
  char digits[24];
  const bool negative = value < 0;
  const auto [end, error] =
      std::to_chars(digits, digits + sizeof digits, negative ? -value : value);
  (void)error;
  const auto length = static_cast<int>(end - digits);
  if (negative) out += '-';
  // The width counts digits without the sign: -5 at width 2 becomes "-05".
  for (int k = length; k < width; ++k) out += '0';
  out.append(digits, end);
}

}  // namespace

bool is_valid(const DateHour& when) {
  if (when.year < 1 || when.year > kLastYear || when.month < 1 || when.day < 1) return false;
  return civil(when.year, when.month, when.day).ok() && when.hour >= 0 && when.hour <= kHoursPerDay;
}

bool is_leap_year(std::int32_t year) { return std::chrono::year(year).is_leap(); }

std::int64_t day_number(std::int32_t year, std::int32_t month, std::int32_t day) {
  return std::chrono::sys_days(civil(year, month, day)).time_since_epoch().count();
}

std::int32_t day_of_year(const DateHour& when) {
  return static_cast<std::int32_t>(day_number(when.year, when.month, when.day) -
                                   day_number(when.year, 1, 1)) +
         1;
}

DateHour as_hour_24(const DateHour& when) {
  if (when.hour != 0 || !is_valid(when)) return when;
  DateHour before = date_of_day(day_number(when.year, when.month, when.day) - 1);
  before.hour = kHoursPerDay;
  return before;
}

std::int64_t hour_number(const DateHour& when) {
  // Hour 24 needs no special case: day 0 hour 24 and day 1 hour 0 both give 24.
  return day_number(when.year, when.month, when.day) * kHoursPerDay + when.hour;
}

DateHour date_of_day(std::int64_t days) {
  const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(days))};
  return {static_cast<std::int32_t>(date.year()),
          static_cast<std::int32_t>(static_cast<unsigned>(date.month())),
          static_cast<std::int32_t>(static_cast<unsigned>(date.day())), 0};
}

std::int64_t day_of_hour(std::int64_t hours) { return floor_div(hours, kHoursPerDay); }

// Stepping back one hour keeps hour 24 in the day it ends: 24 becomes 23, which is day 0, while 25
// becomes 24, day 1.
std::int64_t day_ended_by(std::int64_t hours) { return day_of_hour(hours - 1); }

std::int64_t first_hour_ending_in(std::int64_t days) { return days * kHoursPerDay + 1; }

DateHour date_hour_of(std::int64_t hours) {
  DateHour when = date_of_day(day_of_hour(hours));
  when.hour = static_cast<std::int32_t>(hours - day_of_hour(hours) * kHoursPerDay);
  return when;
}

std::int64_t quarter_of_day(std::int64_t days) {
  const DateHour when = date_of_day(days);
  // May 2015 gives 2015 * 4 + 4 / 3 = 8061; first_day_of_quarter turns 8061 back into year 2015,
  // month 1 * 3 + 1 = 4.
  return std::int64_t{when.year} * 4 + (when.month - 1) / 3;
}

std::int64_t first_day_of_quarter(std::int64_t quarter) {
  const auto year = static_cast<std::int32_t>(floor_div(quarter, 4));
  const auto month = static_cast<std::int32_t>((quarter - std::int64_t{year} * 4) * 3 + 1);
  return day_number(year, month, 1);
}

std::string format_date(const DateHour& when, char separator) {
  std::string out;
  append_padded(out, when.year, 4);
  out += separator;
  append_padded(out, when.month, 2);
  out += separator;
  append_padded(out, when.day, 2);
  return out;
}

DateHour shifted_by_days(const DateHour& when, std::int64_t days) {
  if (!is_valid(when)) return when;
  DateHour moved = date_of_day(day_number(when) + days);
  // date_of_day returns hour 0, so the hour is put back, 24 included.
  moved.hour = when.hour;
  return moved;
}

std::string format_date_hour(const DateHour& when) {
  return format_date(when) + ' ' + format_hour(when.hour);
}

std::string format_hour(std::int32_t hour) {
  std::string out;
  append_padded(out, hour, 2);
  return out;
}

std::string format_quarter(std::int64_t quarter) {
  std::string out;
  const std::int64_t year = floor_div(quarter, 4);
  append_padded(out, year, 4);
  out += "-Q";
  // The floored year leaves a remainder of 0 to 3, so one character is enough.
  out += static_cast<char>('1' + (quarter - year * 4));
  return out;
}

}  // namespace korvadelin

namespace korvadelin {

void Period::extend(const DateHour& when) {
  const std::int64_t hour = hour_number(when);
  // Strict comparisons keep the form met first when hour 24 and the next date's hour 00 share a
  // number.
  if (!seen || hour < first_hour) {
    first_hour = hour;
    first_written = when;
  }
  // Not an else branch: the first date must set both ends.
  if (!seen || hour > last_hour) {
    last_hour = hour;
    last_written = when;
  }
  seen = true;
}

}  // namespace korvadelin
