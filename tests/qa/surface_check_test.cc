// The surface check: its item table against the conversion, and the counts of replaced values,
// carried wind, calms, winds that AERMET reads otherwise, lost station pressures, gaps, duplicate
// and backward hours, dates and quarterly completeness on hand-built hours whose counts are known.
#include "qa/surface_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <tuple>
#include <vector>

#include "aermet/aermet_rules.h"
#include "phase_feed.h"
#include "qa/summary.h"
#include "records/scaled_integer.h"
#include "valid_hour.h"

namespace korvadelin::qa {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

SurfaceRecord hour(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t h) {
  return testing::valid_hour({year, month, day, h});
}

SurfaceRecord with(SurfaceRecord record, std::size_t value, float input) {
  record.values[value - 1] = input;
  return record;
}

SurfaceStats check(const std::vector<SurfaceRecord>& records) {
  SurfaceCheck check("sf.txt", nullptr);
  testing::SurfaceFeed feed(check);
  for (const SurfaceRecord& record : records) feed.add(record);
  return check.stats();
}

TEST(SurfaceItems, SayWhyEachItemHoldsWhatItHolds) {
  // Each row: a value read into an item's source, and what the converter's rule did with it.
  using enum Screening;
  struct Case {
    std::size_t item;
    float input;
    Screening how;
  };
  const Case cases[] = {
      {0, 1.5f, kKept},         {0, kNaN, kNotAnInteger},  {0, 0.0f, kKept},
      {0, 25.4f, kAboveRange},  {1, 1013.4f, kKept},       {1, 9999.9f, kAboveRange},
      {1, 799.9f, kBelowRange}, {2, 1011.9f, kKept},       {2, kNaN, kNotAnInteger},
      {3, 1.5f, kKept},         {3, 99.9f, kAboveRange},   {4, 8.0f, kKept},
      {4, 0.0f, kKept},         {4, 11.0f, kAboveRange},   {5, 0.5f, kKept},
      {5, 9999.9f, kKept},      {5, -0.1f, kBelowRange},   {6, 25.3f, kKept},
      {6, 99.9f, kKept},        {6, -999.0f, kBelowRange}, {7, 21.0f, kKept},
      {7, kNaN, kNotAnInteger}, {8, 19.4f, kKept},         {8, -999.0f, kBelowRange},
      {9, 78.0f, kKept},        {9, 999.0f, kAboveRange},  {9, 0.5f, kBelowRange},
      {10, -999.0f, kCarried},  {11, 0.0f, kCarried},      {10, 120.0f, kKept},
  };
  for (const Case& c : cases) {
    const SurfaceItem& item = kSurfaceItems[c.item];
    SCOPED_TRACE(::testing::Message() << item.name << " read " << c.input);
    const SurfaceRecord record = with(hour(2015, 1, 5, 1), item.value(), c.input);
    WindCarryOver carry;
    const WrittenItems written = written_items(compute_line1(record), compute_line2(record, carry));
    EXPECT_EQ(written.how[c.item], c.how);
    for (std::size_t other = 0; other < kSurfaceItemCount; ++other) {
      if (other != c.item) {
        EXPECT_EQ(written.how[other], kKept) << kSurfaceItems[other].name;
      }
    }
  }
}

TEST(SurfaceCheck, CountsEachKindOfReplacement) {
  // One hour with one invalid value for every coded item; nothing else is replaced.
  const std::pair<std::size_t, float> invalid[] = {
      {14, 25.4f}, {2, 799.9f},  {1, 1099.9f}, {28, 30.0f},  {29, 11.0f},
      {18, -0.1f}, {3, -999.0f}, {4, -999.0f}, {5, -999.0f}, {6, 0.5f}};
  for (std::size_t k = 0; k < std::size(invalid); ++k) {
    SCOPED_TRACE(kSurfaceItems[k].name);
    ASSERT_EQ(kSurfaceItems[k].value(), invalid[k].first);
    const SurfaceStats stats = check(
        {hour(2015, 1, 5, 1), with(hour(2015, 1, 5, 2), invalid[k].first, invalid[k].second)});
    for (std::size_t other = 0; other < kSurfaceItemCount; ++other) {
      EXPECT_EQ(stats.replaced[other], other == k ? 1 : 0) << kSurfaceItems[other].name;
    }
    EXPECT_EQ(stats.carried_hours, 0);
  }
}

TEST(SurfaceCheck, CountsCarriedWindAndCalms) {
  const std::vector<SurfaceRecord> hours = {
      with(hour(2015, 1, 5, 1), 9, -999.0f),  // nothing to carry yet: 999
      hour(2015, 1, 5, 2),
      with(hour(2015, 1, 5, 3), 8, 0.0f),                    // calm: speed carried
      with(with(hour(2015, 1, 5, 4), 8, 0.0f), 9, -999.0f),  // calm, both carried
      with(hour(2015, 1, 5, 5), 9, 370.0f),                  // direction carried
      hour(2015, 1, 5, 6),
      with(hour(2015, 1, 5, 7), 8, 0.0f),
  };
  const SurfaceStats stats = check(hours);
  EXPECT_EQ(stats.replaced[kDirectionItem], 3);
  EXPECT_EQ(stats.replaced[kSpeedItem], 3);
  EXPECT_EQ(stats.direction_carried_missing, 1);
  EXPECT_EQ(stats.speed_carried_missing, 0);
  EXPECT_EQ(stats.carried_hours, 5);
  EXPECT_EQ(stats.longest_carried_run, 3);
  EXPECT_EQ(stats.calm_hours, 3);
  EXPECT_EQ(stats.longest_calm_run, 2);
  // The rose holds the valid hours and the calms.
  EXPECT_EQ(stats.rose.calms, 3);
  EXPECT_EQ(stats.rose.total(), 5);
}

TEST(SurfaceCheck, CountsWindsThatAermetReadsOtherwise) {
  // The usual hour blows from 120° at 3.4 m/s.
  const std::vector<SurfaceRecord> hours = {
      with(hour(2015, 1, 5, 1), 8, 0.0f),                     // calm, but no wind to carry yet: 999
      hour(2015, 1, 5, 2),                                    // 120° at 3.4 m/s
      with(hour(2015, 1, 5, 3), 8, 0.0f),                     // calm written as 120° at 3.4 m/s
      with(with(hour(2015, 1, 5, 4), 8, 0.0f), 9, 0.0f),      // calm written as direction 0: a calm
      with(hour(2015, 1, 5, 5), 9, 0.0f),                     // 0° written as 0: a calm
      with(hour(2015, 1, 5, 6), 9, 9.9f),                     // 9.9° written as 0: a calm
      with(hour(2015, 1, 5, 7), 9, 10.0f),                    // 10° written as 1
      with(hour(2015, 1, 5, 8), 9, 360.0f),                   // 360° written as 36
      with(with(hour(2015, 1, 5, 9), 8, 0.0f), 9, 999.0f),    // calm, direction carried: 36
      with(with(hour(2015, 1, 5, 10), 8, 0.0f), 9, 5.0f),     // calm from 5°: a calm
      with(with(hour(2015, 1, 5, 11), 8, -999.0f), 9, 5.0f),  // speed carried: not its own wind
  };
  const SurfaceStats stats = check(hours);
  EXPECT_EQ(stats.calm_hours, 5);
  EXPECT_EQ(stats.calms_written_as_wind, 2);  // 03 and 09
  EXPECT_EQ(stats.winds_written_as_calm, 2);  // 05 and 06
}

TEST(SurfaceCheck, CountsStationPressuresLostBelowTheWrittenRange) {
  const std::vector<SurfaceRecord> hours = {
      with(hour(2015, 1, 5, 1), 1, 752.3f),   // a high station: lost
      with(hour(2015, 1, 5, 2), 1, 800.0f),   // kept
      with(hour(2015, 1, 5, 3), 1, 799.9f),   // lost
      with(hour(2015, 1, 5, 4), 1, 400.0f),   // lost
      with(hour(2015, 1, 5, 5), 1, 399.9f),   // not a station pressure
      with(hour(2015, 1, 5, 6), 1, -999.0f),  // the missing code
      with(hour(2015, 1, 5, 7), 1, kNaN),
      with(hour(2015, 1, 5, 8), 1, 1099.9f),  // above the range
  };
  const SurfaceStats stats = check(hours);
  EXPECT_EQ(stats.replaced[kPressureItem], 7);
  EXPECT_EQ(stats.station_pressure_lost, 3);
  ASSERT_EQ(stats.listed_station_pressure_lost.size(), 3u);
  for (const auto& [k, hour, read] : {std::tuple{0, 1, 752.3f}, {1, 3, 799.9f}, {2, 4, 400.0f}}) {
    const LostValue& lost = stats.listed_station_pressure_lost[static_cast<std::size_t>(k)];
    EXPECT_EQ(lost.when, (DateHour{2015, 1, 5, hour}));
    EXPECT_EQ(lost.read, read);
  }
}

TEST(SurfaceCheck, FindsGapsDuplicateAndBackwardHours) {
  struct Case {
    const char* what;
    std::vector<SurfaceRecord> hours;
    std::int64_t gaps, missing, longest, duplicates, backward;
  };
  const Case cases[] = {
      {"in order", {hour(2015, 1, 5, 1), hour(2015, 1, 5, 2), hour(2015, 1, 5, 3)}, 0, 0, 0, 0, 0},
      {"a gap", {hour(2015, 1, 5, 1), hour(2015, 1, 5, 2), hour(2015, 1, 5, 5)}, 1, 2, 2, 0, 0},
      {"two gaps", {hour(2015, 1, 5, 1), hour(2015, 1, 5, 3), hour(2015, 1, 5, 7)}, 2, 4, 3, 0, 0},
      {"a duplicate",
       {hour(2015, 1, 5, 1), hour(2015, 1, 5, 1), hour(2015, 1, 5, 2)},
       0,
       0,
       0,
       1,
       0},
      {"backward", {hour(2015, 1, 5, 1), hour(2015, 1, 5, 3), hour(2015, 1, 5, 2)}, 1, 1, 1, 0, 1},
      {"hour 24 is the next day's 00",
       {hour(2015, 1, 5, 23), hour(2015, 1, 5, 24), hour(2015, 1, 6, 1)},
       0,
       0,
       0,
       0,
       0},
      {"hour 24 and 00 of the next day are one hour",
       {hour(2015, 1, 5, 24), hour(2015, 1, 6, 0)},
       0,
       0,
       0,
       1,
       0},
      {"over a year and a leap day",
       {hour(2015, 12, 31, 23), hour(2016, 1, 1, 0), hour(2016, 2, 28, 23), hour(2016, 2, 29, 0),
        hour(2016, 3, 1, 0)},
       2,
       1414 + 23,
       1414,
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SurfaceStats stats = check(c.hours);
    EXPECT_EQ(stats.gaps, c.gaps);
    EXPECT_EQ(stats.missing_hours, c.missing);
    EXPECT_EQ(stats.longest_gap, c.longest);
    EXPECT_EQ(stats.duplicate_hours, c.duplicates);
    EXPECT_EQ(stats.backward_hours, c.backward);
  }
}

TEST(SurfaceCheck, TellsSecondRecordsForAnHourFromCopies) {
  // Each record is compared with the record before it; line n holds record n.
  const SurfaceRecord a = hour(2015, 1, 5, 12);
  const SurfaceRecord b = with(a, 3, 27.1f);  // hour 13's temperature, mislabelled 12
  const SurfaceRecord n = with(a, 9, kNaN);   // a direction that is not a number
  struct Case {
    const char* what;
    std::vector<SurfaceRecord> hours;
    std::int64_t duplicates, conflicting;
    std::vector<std::pair<std::int64_t, std::int64_t>> listed;  // {earlier line, line}
    int last_decimals = -1;  // the last record's values written with these decimals
  };
  const Case cases[] = {
      {"identical copy", {a, a}, 1, 0, {}},
      {"different", {a, b}, 1, 1, {{1, 2}}},
      {"three copies, the last different", {a, a, b}, 2, 1, {{2, 3}}},
      {"three copies, the middle different", {a, b, a}, 2, 2, {{1, 2}, {2, 3}}},
      {"not a number in both", {n, n}, 1, 0, {}},
      // Texts that differ are compared by the values they read as.
      {"a copy in other characters", {a, a}, 1, 0, {}, 3},
      {"different, in other characters", {a, b}, 1, 1, {{1, 2}}, 3},
      {"not a number in both, in other characters", {n, n}, 1, 0, {}, 2},
      {"hour 24 and 00 of the next day", {hour(2015, 1, 5, 24), hour(2015, 1, 6, 0)}, 1, 0, {}},
      // A record further from the one for its hour is a backward hour, not compared.
      {"apart", {a, hour(2015, 1, 5, 13), b}, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SurfaceCheck check("sf.txt", nullptr);
    testing::SurfaceFeed feed(check);
    for (std::size_t k = 0; k < c.hours.size(); ++k) {
      const int decimals = k + 1 == c.hours.size() ? c.last_decimals : -1;
      feed.add(c.hours[k],
               testing::with_field_texts(
                   c.hours[k], testing::traced_at(static_cast<std::int64_t>(k + 1)), decimals));
    }
    const SurfaceStats& stats = check.stats();
    EXPECT_EQ(stats.duplicate_hours, c.duplicates);
    EXPECT_EQ(stats.conflicting_hours, c.conflicting);
    ASSERT_EQ(stats.listed_conflicting.size(), c.listed.size());
    for (std::size_t k = 0; k < c.listed.size(); ++k) {
      EXPECT_EQ(stats.listed_conflicting[k].earlier_line, c.listed[k].first);
      EXPECT_EQ(stats.listed_conflicting[k].line, c.listed[k].second);
    }
  }
}

TEST(SurfaceCheck, ListsTheFirstEventsOfEachKind) {
  std::vector<SurfaceRecord> hours;
  for (int day = 1; day <= 20; ++day) hours.push_back(hour(2015, 1, day, 1));  // 23-hour gaps
  const SurfaceStats stats = check(hours);
  EXPECT_EQ(stats.gaps, 19);
  ASSERT_EQ(stats.listed_gaps.size(), kListedEvents);
  const Gap& gap = stats.listed_gaps.front();
  EXPECT_EQ(gap.first, (DateHour{2015, 1, 1, 2}));
  EXPECT_EQ(gap.last, (DateHour{2015, 1, 2, 0}));
  EXPECT_EQ(gap.hours, 23);
}

TEST(SurfaceCheck, CountsInvalidAndUnwritableDates) {
  const SurfaceStats stats = check(
      {hour(2015, 13, 1, 1), hour(2015, 2, 29, 1), hour(1999, 12, 31, 23), hour(2015, 1, 1, 25)});
  EXPECT_EQ(stats.invalid_dates, 3);
  EXPECT_EQ(stats.unwritable_dates, 1);  // 1999 - 2000 does not fit two digits
  EXPECT_TRUE(stats.period.seen);
  EXPECT_EQ(stats.period.first_hour, stats.period.last_hour);
}

TEST(QuarterShares, CountValidHoursAgainstTheHoursOfThePeriod) {
  std::vector<SurfaceRecord> hours;
  for (int h = 1; h <= 20; ++h) hours.push_back(hour(2015, 3, 31, h));
  hours[4] = with(hours[4], 3, -999.0f);  // one invalid temperature: 95 %
  hours[5] = with(hours[5], 8, 0.0f);     // two hours with a carried speed: 90 %
  hours[6] = with(hours[6], 8, 0.0f);
  hours[7] = with(hours[7], 9, -999.0f);  // three with a carried direction: 85 %
  hours[8] = with(hours[8], 9, -999.0f);
  hours[9] = with(hours[9], 9, -999.0f);
  hours.push_back(hour(2015, 4, 1, 1));  // the next quarter, one valid hour
  const SurfaceStats stats = check(hours);
  const std::vector<QuarterShare> shares = quarter_shares(stats);
  ASSERT_EQ(shares.size(), 2u);
  EXPECT_EQ(format_quarter(shares[0].quarter), "2015-Q1");
  EXPECT_EQ(shares[0].expected, 24);  // 01 to 24 of the last day of the quarter
  EXPECT_EQ(shares[0].temperature, 19);
  EXPECT_EQ(shares[0].speed, 18);
  EXPECT_EQ(shares[0].direction, 17);
  EXPECT_EQ(format_quarter(shares[1].quarter), "2015-Q2");
  EXPECT_EQ(shares[1].expected, 1);
  EXPECT_EQ(shares[1].temperature, 1);
  EXPECT_EQ(empty_quarters(stats), 0);
}

TEST(QuarterShares, CountHour24InTheQuarterItEnds) {
  // The last hour of a quarter, written as hour 24 of 31 March or as hour 00 of 1 April.
  for (const SurfaceRecord& last : {hour(2015, 3, 31, 24), hour(2015, 4, 1, 0)}) {
    SCOPED_TRACE(format_date_hour(last.when));
    std::vector<SurfaceRecord> hours;
    for (int h = 1; h <= 23; ++h) hours.push_back(hour(2015, 3, 31, h));
    hours.push_back(last);
    const SurfaceStats stats = check(hours);
    const std::vector<QuarterShare> shares = quarter_shares(stats);
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(format_quarter(shares[0].quarter), "2015-Q1");
    EXPECT_EQ(shares[0].expected, 24);
    EXPECT_EQ(shares[0].temperature, 24);
    EXPECT_EQ(empty_quarters(stats), 0);
    ASSERT_EQ(stats.days.size(), 1u);
    EXPECT_EQ(stats.days[0].hours, 24);
  }
}

TEST(QuarterShares, DuplicateHoursDoNotMakeUpForMissingOnes) {
  std::vector<SurfaceRecord> hours;
  for (int h = 0; h < 10; ++h) hours.push_back(hour(2015, 1, 5, h));
  for (int k = 0; k < 5; ++k) hours.push_back(hour(2015, 1, 5, 9));
  hours.push_back(hour(2015, 1, 6, 23));  // 23 missing hours on the 6th
  const std::vector<QuarterShare> shares = quarter_shares(check(hours));
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0].expected, 48);
  EXPECT_EQ(shares[0].temperature, 11);
}

TEST(MeetsCompleteness, HoldsAtNinetyPercentExactly) {
  EXPECT_TRUE(aermet::meets_completeness(90, 100));
  EXPECT_FALSE(aermet::meets_completeness(8999, 10000));
  EXPECT_EQ(format_share(8999, 10000), "89.9 %");  // never shown as 90.0 %
  EXPECT_EQ(format_share(1, 1), "100.0 %");
}

}  // namespace
}  // namespace korvadelin::qa
