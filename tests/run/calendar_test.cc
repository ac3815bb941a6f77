// The calendar the programs share: day numbers (checked against an independent count of days
// from 1970-01-01), validity, and hour 00 filed as hour 24 of the day before.
#include "run/calendar.h"

#include <gtest/gtest.h>

namespace korvadelin {
namespace {

TEST(Calendar, DayNumbersAndBack) {
  const struct {
    DateHour date;
    std::int64_t day;
  } cases[] = {
      {{1970, 1, 1, 0}, 0},      {{1969, 12, 31, 0}, -1},  {{2000, 3, 1, 0}, 11017},
      {{2016, 2, 29, 0}, 16860}, {{2100, 3, 1, 0}, 47541}, {{1, 1, 1, 0}, -719162},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(format_date(c.date));
    EXPECT_EQ(day_number(c.date.year, c.date.month, c.date.day), c.day);
    EXPECT_EQ(date_of_day(c.day), c.date);
  }
  EXPECT_EQ(day_of_year({2016, 12, 31, 0}), 366);
  EXPECT_EQ(day_of_year({2015, 3, 1, 0}), 60);
}

TEST(Calendar, ValidDatesAndHours) {
  EXPECT_TRUE(is_valid({2000, 2, 29, 24}));
  EXPECT_FALSE(is_valid({2100, 2, 29, 1}));  // not a leap year
  EXPECT_FALSE(is_valid({2015, 4, 31, 1}));
  EXPECT_FALSE(is_valid({2015, 13, 1, 1}));
  EXPECT_FALSE(is_valid({2015, 1, 1, 25}));
  EXPECT_FALSE(is_valid({0, 1, 1, 1}));
}

TEST(Calendar, HourZeroIsHour24OfTheDayBefore) {
  const struct {
    DateHour in, out;
  } cases[] = {
      {{2015, 3, 2, 0}, {2015, 3, 1, 24}},
      {{2016, 3, 1, 0}, {2016, 2, 29, 24}},   // leap year
      {{2015, 1, 1, 0}, {2014, 12, 31, 24}},  // year boundary
      {{2015, 3, 2, 7}, {2015, 3, 2, 7}},
      {{2015, 2, 30, 0}, {2015, 2, 30, 0}},  // no such date: left as it is
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(format_date_hour(c.in));
    EXPECT_EQ(as_hour_24(c.in), c.out);
  }
}

TEST(Calendar, MovesDatesByDaysAndWritesThemWithAnySeparator) {
  EXPECT_EQ(shifted_by_days({2016, 2, 28, 7}, 1), (DateHour{2016, 2, 29, 7}));
  EXPECT_EQ(shifted_by_days({2015, 1, 1, 0}, -1), (DateHour{2014, 12, 31, 0}));
  EXPECT_EQ(shifted_by_days({2015, 2, 30, 0}, 1), (DateHour{2015, 2, 30, 0}));  // left as it is
  EXPECT_EQ(format_date({2015, 3, 2, 0}, '/'), "2015/03/02");
  EXPECT_EQ(format_date({2015, 3, 2, 0}, ' '), "2015 03 02");
  EXPECT_LT((DateHour{2015, 3, 2, 24}), (DateHour{2015, 3, 3, 1}));
}

}  // namespace
}  // namespace korvadelin
