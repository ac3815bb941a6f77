// Calendar arithmetic shared by the programs (base side: no phase): the dates and hours written in
// the inputs become numbers on one continuous clock, so that gaps, duplicate hours, days and
// quarters can be counted, and dates can be moved by days. Built on std::chrono's civil calendar.
#pragma once

#include <cstdint>
#include <string>

namespace korvadelin {

// The hours of a day: hourly records number them 00 to 23 or 01 to 24.
inline constexpr std::int32_t kHoursPerDay = 24;

// A date and hour as read from a record, not yet known to be valid; a date alone has hour 0.
// Ordered by year, month, day, then hour.
struct DateHour {
  std::int32_t year = 0;
  std::int32_t month = 0;
  std::int32_t day = 0;
  std::int32_t hour = 0;
  auto operator<=>(const DateHour&) const = default;
};

// The span of the valid dates and hours of a file: the earliest and the latest, as hour numbers
// and as the file writes them.
struct Period {
  bool seen = false;
  std::int64_t first_hour = 0;
  std::int64_t last_hour = 0;
  DateHour first_written;
  DateHour last_written;

  // Widens the span to take in `when`, a valid date and hour.
  void extend(const DateHour& when);
};

// Years 1 to 9999, a real day of the month, hours 0 to 24 (hour 24 ends the day, as in hourly
// surface records that run from 01 to 24).
bool is_valid(const DateHour& when);

// Days since 1970-01-01 of a valid date (proleptic Gregorian calendar).
std::int64_t day_number(std::int32_t year, std::int32_t month, std::int32_t day);
inline std::int64_t day_number(const DateHour& when) {
  return day_number(when.year, when.month, when.day);
}

// The date of `when` moved by `days`, its hour kept; an invalid date stays as it is.
DateHour shifted_by_days(const DateHour& when, std::int64_t days);

// The day of the year, 1 for 1 January, of a valid date.
std::int32_t day_of_year(const DateHour& when);
bool is_leap_year(std::int32_t year);

// Hourly surface records may number a day's hours 00 to 23 or 01 to 24; AERMET files hour 00 as
// hour 24 of the day before. That hour for hour 00 of a valid date; any other date and hour as it
// is.
DateHour as_hour_24(const DateHour& when);

// Hours since 1970-01-01 00. Hour 24 of a day is hour 00 of the next, so that both ways of
// numbering the hours of a day run on one clock.
std::int64_t hour_number(const DateHour& when);

// The day number of an hour number, on the 00 to 23 clock.
std::int64_t day_of_hour(std::int64_t hour_number);

// Surface hours are counted by the day they end: a day holds its hours 01 to 24, and hour 24
// (the same moment as hour 00 of the next date) belongs to the day it ends. The day of an hour
// number on that clock, and the hour number of a day's hour 01, its first.
std::int64_t day_ended_by(std::int64_t hour_number);
std::int64_t first_hour_ending_in(std::int64_t day_number);

// The date and hour (00 to 23) of an hour number, and the date of a day number.
DateHour date_hour_of(std::int64_t hour_number);
DateHour date_of_day(std::int64_t day_number);

// Calendar quarters numbered year * 4 + (quarter - 1), and their first day.
std::int64_t quarter_of_day(std::int64_t day_number);
std::int64_t first_day_of_quarter(std::int64_t quarter);

// "2015-01-05", "2015-01-05 01" and "2015-Q1". Fields are written as numbers, so that an invalid
// date read from a file still shows what stood there. `separator` stands between the date's
// fields: AERMET's control cards write "2015/01/05", its EXTRACT headers "2015 01 05".
std::string format_date(const DateHour& when, char separator = '-');
std::string format_date_hour(const DateHour& when);
std::string format_hour(std::int32_t hour);  // "01"
std::string format_quarter(std::int64_t quarter);

}  // namespace korvadelin
