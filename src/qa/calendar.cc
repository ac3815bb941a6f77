/*
 * Turns dates and hours into running counts and back, so that days, hours and quarters can be
 * compared and stepped with integer arithmetic. Day 0 is 1970-01-01, and an hour count is the day
 * times 24 plus the hour, which makes hour 24 of one day equal to hour 0 of the next. The
 * conversions do not check their dates; is_valid is the separate test. Period uses the hour counts
 * to track the earliest and latest hour it is given.
 */
#include "qa/calendar.h"

#include <charconv>

namespace korvadelin::qa {
namespace {

constexpr std::int32_t kLastYear = 9999;
constexpr std::int32_t kHoursPerDay = 24;
constexpr std::int64_t kDaysPerEra = 146097;  // 400 Gregorian years
constexpr std::int64_t kEpochShift = 719468;  // days from 0000-03-01 to 1970-01-01

bool is_leap(std::int32_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// The month must be 1 to 12, since it indexes the table; is_valid tests it before calling.
std::int32_t days_in_month(std::int32_t year, std::int32_t month) {
  constexpr std::int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && is_leap(year)) return 29;
  return kDays[month - 1];
}

// Floor division, for day and hour numbers before 1970.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  // Division truncates toward zero, so -1 / 24 gives 0, while hour -1 belongs to day -1.
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// A number with at least `width` digits, zeros in front; a negative number keeps its sign.
void append_padded(std::string& out, std::int64_t value, int width) {
  char digits[24];
  const bool negative = value < 0;
  const auto [end, error] =
      std::to_chars(digits, digits + sizeof digits, negative ? -value : value);
  (void)error;
  const auto length = static_cast<int>(end - digits);
  if (negative) out += '-';
  for (int k = length; k < width; ++k) out += '0';
  out.append(digits, end);
}

}  // namespace

bool is_valid(const DateHour& when) {
  if (when.year < 1 || when.year > kLastYear || when.month < 1 || when.month > 12) return false;
  if (when.day < 1 || when.day > days_in_month(when.year, when.month)) return false;
  return when.hour >= 0 && when.hour <= kHoursPerDay;
}

std::int64_t day_number(std::int32_t year, std::int32_t month, std::int32_t day) {
  // Counted from 1 March, so that the leap day is the last day of its year.
  const std::int64_t y = month <= 2 ? std::int64_t{year} - 1 : year;
  const std::int64_t era = floor_div(y, 400);
  const std::int64_t year_of_era = y - era * 400;
  const std::int64_t shifted_month = month > 2 ? month - 3 : month + 9;
  // The fraction counts the days before the month: 0 for March, 31 for April, 61 for May.
  const std::int64_t day_of_year = (153 * shifted_month + 2) / 5 + day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * kDaysPerEra + day_of_era - kEpochShift;
}

std::int64_t hour_number(const DateHour& when) {
  return day_number(when.year, when.month, when.day) * kHoursPerDay + when.hour;
}

DateHour date_of_day(std::int64_t days) {
  const std::int64_t z = days + kEpochShift;
  const std::int64_t era = floor_div(z, kDaysPerEra);
  const std::int64_t day_of_era = z - era * kDaysPerEra;
  // The corrections take out the leap days before dividing by 365. The era's last day, 146096,
  // becomes 145999 and gives year 399; uncorrected it would give 400.
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // Inverts the month formula of day_number: day 30 still gives 0, March, and day 31 gives 1,
  // April.
  const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;
  const std::int64_t month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
  // January and February close a year that began in March, so their calendar year is one higher.
  const std::int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  const std::int64_t day = day_of_year - (153 * shifted_month + 2) / 5 + 1;
  return {static_cast<std::int32_t>(year), static_cast<std::int32_t>(month),
          static_cast<std::int32_t>(day), 0};
}

std::int64_t day_of_hour(std::int64_t hours) { return floor_div(hours, kHoursPerDay); }

// An hour number marks the end of its hour, so 24 still belongs to day 0 and 25 opens day 1.
std::int64_t day_ended_by(std::int64_t hours) { return day_of_hour(hours - 1); }

std::int64_t first_hour_ending_in(std::int64_t days) { return days * kHoursPerDay + 1; }

DateHour date_hour_of(std::int64_t hours) {
  DateHour when = date_of_day(day_of_hour(hours));
  // Floor division keeps this within 0 to 23, so an hour 24 comes back as hour 0 of the next day.
  when.hour = static_cast<std::int32_t>(hours - day_of_hour(hours) * kHoursPerDay);
  return when;
}

std::int64_t quarter_of_day(std::int64_t days) {
  const DateHour when = date_of_day(days);
  // May 2024 gives 2024 * 4 + 1 = 8097, which first_day_of_quarter turns back into 1 April 2024.
  return std::int64_t{when.year} * 4 + (when.month - 1) / 3;
}

std::int64_t first_day_of_quarter(std::int64_t quarter) {
  const auto year = static_cast<std::int32_t>(floor_div(quarter, 4));
  const auto month = static_cast<std::int32_t>((quarter - std::int64_t{year} * 4) * 3 + 1);
  return day_number(year, month, 1);
}

std::string format_date(const DateHour& when) {
  std::string out;
  append_padded(out, when.year, 4);
  out += '-';
  append_padded(out, when.month, 2);
  out += '-';
  append_padded(out, when.day, 2);
  return out;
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
  out += static_cast<char>('1' + (quarter - year * 4));
  return out;
}

}  // namespace korvadelin::qa

namespace korvadelin::qa {

// The dates are kept as given beside their counts, so an hour 24 is not rewritten as hour 0. The
// strict comparisons let the first of two equal hours stand.
void Period::extend(const DateHour& when) {
  const std::int64_t hour = hour_number(when);
  if (!seen || hour < first_hour) {
    first_hour = hour;
    first_written = when;
  }
  if (!seen || hour > last_hour) {
    last_hour = hour;
    last_written = when;
  }
  seen = true;
}

}  // namespace korvadelin::qa
