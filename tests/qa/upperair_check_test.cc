// The upper-air check: soundings, levels, dropped levels, records outside soundings, replaced
// values, soundings per day, short and non-monotonic soundings, on records whose counts are known.
#include "qa/upperair_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "phase_feed.h"

namespace korvadelin::qa {
namespace {

// Station, year and month are fixed. Day and hour default to the 5th at 00, so records built
// without them share one date and hour; tests pass another day or hour for further soundings.
UpperAirRecord record(float pressure, std::int32_t height, float temperature, float dew_point,
                      std::int32_t direction, float speed, std::int32_t day = 5,
                      std::int32_t hour = 0) {
  return {12345, {2015, 1, day, hour}, pressure, height, temperature, dew_point, direction, speed};
}

// The seven records of a worked example: one dropped level, one direction out of range, one calm
// level, a closing record and an ignored one.
std::vector<UpperAirRecord> worked_example() {
  // The -99.9 dew point drops the 925 level, 400 is the direction out of range, and the speed of 0
  // at 700 is the calm. The 500 record closes the sounding, so the 400 record after it is ignored.
  return {record(1013.5f, 10, 18.2f, 12.4f, 40, 3.0f),
          record(1000.0f, 108, 17.6f, 11.9f, 45, 5.5f),
          record(925.0f, 790, 14.0f, -99.9f, 60, 7.0f),
          record(850.0f, 1510, 9.8f, 2.1f, 400, 8.0f),
          record(700.0f, 3140, 1.2f, -8.8f, 270, 0.0f),
          record(500.0f, 5870, -12.5f, -30.1f, 280, 20.0f),
          record(400.0f, 7560, -24.0f, -40.0f, 285, 25.0f)};
}

// Runs the records through a fresh check and returns its counts by value, because the check itself
// ends with this function.
UpperAirStats check(const std::vector<UpperAirRecord>& records) {
  UpperAirCheck check("up.txt", nullptr);
  testing::UpperAirFeed feed(check);
  std::int64_t line = 0;
  for (const UpperAirRecord& r : records) {
    TracedRecord traced;
    // Lines count from 1, so a line number expected in a test is the record's position in its
    // vector.
    traced.line = ++line;
    feed.add(r, traced);
  }
  // Must come before the counts are read: a sounding that is still open can only be judged
  // discarded once no record can follow.
  check.finish();
  return check.stats();
}

// The seven records split without overlap: 4 levels, 1 dropped, 1 closing and 1 ignored.
TEST(UpperAirCheck, CountsSoundingsLevelsAndRecordsOutside) {
  const UpperAirStats stats = check(worked_example());
  EXPECT_EQ(stats.records, 7);
  EXPECT_EQ(stats.soundings, 1);
  EXPECT_EQ(stats.levels, 4);
  EXPECT_EQ(stats.dropped_levels, 1);
  EXPECT_EQ(stats.closing_records, 1);
  EXPECT_EQ(stats.ignored_records, 1);
  EXPECT_FALSE(stats.discarded);
  const auto replaced = [&](LevelItem item) {
    return stats.replaced[static_cast<std::size_t>(item)];
  };
  // The 270 beside the calm is not in this count; it appears in direction_for_speed instead, so
  // the two counts do not overlap.
  EXPECT_EQ(replaced(LevelItem::kDirection), 1);  // 400
  EXPECT_EQ(replaced(LevelItem::kSpeed), 1);      // calm
  EXPECT_EQ(stats.direction_for_speed, 1);        // 270 with a calm
  EXPECT_EQ(replaced(LevelItem::kPressure) + replaced(LevelItem::kHeight) +
                replaced(LevelItem::kTemperature),
            0);
  // Pressure is held in tenths: 1013.5 becomes 10135.
  EXPECT_EQ(stats.first_surface_pressure, 10135);
  // The height of the 700 record. The closing record at 5870 is higher but is not a level.
  EXPECT_EQ(stats.top_height, 3140);
  ASSERT_EQ(stats.profiles.size(), 1u);
  EXPECT_EQ(stats.profiles[0].levels.size(), 4u);
  EXPECT_EQ(stats.profiles[0].line, 1);
  EXPECT_EQ(stats.short_soundings, 1);  // four levels
  EXPECT_EQ(stats.days.size(), 1u);
  EXPECT_EQ(stats.hours[0], 1);
}

// The 400 record closes this sounding because levels are stored; in the worked example the same
// pressure came after the close and was ignored.
TEST(UpperAirCheck, ADroppedFirstLevelLeavesTheNextAsTheSurface) {
  const UpperAirStats stats = check({
      record(1013.0f, 10, 18.0f, -99.9f, 200, 3.0f),  // dropped
      record(1000.0f, 108, 17.6f, 11.9f, 45, 5.5f),   // the written surface level
      record(925.0f, 790, 14.0f, 10.0f, 60, 7.0f),
      record(400.0f, 7560, -24.0f, -40.0f, 285, 25.0f),
  });
  EXPECT_EQ(stats.soundings, 1);
  EXPECT_EQ(stats.levels, 2);
  EXPECT_EQ(stats.dropped_levels, 1);
  EXPECT_EQ(stats.first_surface_pressure, 10000);
  ASSERT_EQ(stats.profiles.size(), 1u);
  EXPECT_EQ(stats.profiles[0].line, 1);  // the sounding's first accepted record
}

TEST(UpperAirCheck, DropsBeforeAnyStoredLevelCountWithoutASounding) {
  const UpperAirStats stats = check({
      record(1013.0f, 10, 18.0f, -99.9f, 200, 3.0f),     // dropped, no sounding open
      record(400.0f, 7560, -24.0f, -40.0f, 285, 25.0f),  // ignored
  });
  // A dropped level alone opens no sounding, so the 400 record has nothing to close and counts as
  // ignored.
  EXPECT_EQ(stats.soundings, 0);
  EXPECT_EQ(stats.dropped_levels, 1);
  EXPECT_EQ(stats.ignored_records, 1);
  EXPECT_FALSE(stats.discarded);
}

TEST(UpperAirCheck, DiscardsTheSoundingOpenAtTheEnd) {
  std::vector<UpperAirRecord> records = worked_example();
  records.push_back(record(1013.0f, 0, 18.0f, 12.0f, 200, 3.0f, 6));     // height code
  records.push_back(record(1000.0f, 100, 18.0f, -99.9f, 200, 3.0f, 6));  // dropped
  records.push_back(record(990.0f, 200, 45.0f, 10.0f, 200, 3.0f, 6));    // temperature code
  const UpperAirStats stats = check(records);
  EXPECT_EQ(stats.soundings, 1);
  EXPECT_TRUE(stats.discarded);
  EXPECT_EQ(stats.discarded_levels, 2);
  EXPECT_EQ(stats.discarded_line, 8);
  // Nothing of the discarded sounding is written, so nothing of it counts as replaced or dropped.
  EXPECT_EQ(stats.dropped_levels, 1);
  EXPECT_EQ(stats.replaced[static_cast<std::size_t>(LevelItem::kHeight)], 0);
  EXPECT_EQ(stats.replaced[static_cast<std::size_t>(LevelItem::kTemperature)], 0);
}

TEST(UpperAirCheck, FindsShortAndNonMonotonicSoundings) {
  // Builds a sounding whose levels differ only in pressure and height, then adds a 400 record to
  // close it, so the next sounding starts afresh.
  const auto sounding = [](std::vector<std::pair<float, std::int32_t>> levels, std::int32_t hour) {
    std::vector<UpperAirRecord> records;
    for (const auto& [pressure, height] : levels) {
      records.push_back(record(pressure, height, 10.0f, 5.0f, 200, 3.0f, 5, hour));
    }
    records.push_back(record(400.0f, 7560, -24.0f, -40.0f, 285, 25.0f, 5, hour));
    return records;
  };
  std::vector<UpperAirRecord> records;
  for (const auto& part : {
           // Hour 00 is the plain case: five levels, enough not to be short, with pressure falling
           // throughout. At hour 06 the pressure rises from 950 to 960, hour 12 has only two
           // levels, and hour 18 starts with a pressure and a height that are both written as
           // codes.
           sounding({{1000, 100}, {950, 500}, {900, 1000}, {850, 1500}, {800, 2000}}, 0),
           sounding({{1000, 100}, {950, 500}, {960, 1000}, {850, 1500}, {800, 2000}}, 6),
           sounding({{1000, 100}, {950, 500}}, 12),
           sounding({{1100.0f, 0}, {950, 500}, {900, 1000}, {850, 1500}, {800, 2000}}, 18),
       }) {
    records.insert(records.end(), part.begin(), part.end());
  }
  const UpperAirStats stats = check(records);
  EXPECT_EQ(stats.soundings, 4);
  EXPECT_EQ(stats.short_soundings, 1);
  // Only hour 06. The coded first level of hour 18 does not make that sounding non-monotonic.
  EXPECT_EQ(stats.non_monotonic_soundings, 1);
  ASSERT_EQ(stats.listed_non_monotonic.size(), 1u);
  EXPECT_EQ(stats.listed_non_monotonic[0].when, (DateHour{2015, 1, 5, 6}));
  EXPECT_EQ(stats.listed_non_monotonic[0].line, 7);
  EXPECT_EQ(stats.listed_non_monotonic[0].levels, 5);
  EXPECT_EQ(stats.missing_surface_height, 1);  // height 0 is written as missing
  EXPECT_EQ(stats.replaced[static_cast<std::size_t>(LevelItem::kPressure)], 1);  // 1100.0
  EXPECT_EQ(stats.days.size(), 1u);
  EXPECT_EQ(stats.days.begin()->second, 4);
  EXPECT_EQ(stats.hours[0] + stats.hours[6] + stats.hours[12] + stats.hours[18], 4);
}

// Pressure must fall strictly while height rises strictly, judged over the levels where neither is
// the code 99999. Rows differ only in the first two fields, pressure in tenths and height.
TEST(PressureFallsWithHeight, SkipsCodedLevels) {
  struct Case {
    std::vector<Level> levels;
    bool falls;
  };
  // In the fourth row the middle level is left out, so 10000 is compared with 9000 and the result
  // holds; comparing with 99999 would look like a rise. In the last row the first level is left
  // out for its height, which leaves one level and nothing to compare, so the rise from 10000 to
  // 10500 does not count.
  const Case cases[] = {
      {{{10000, 100, 0, 0, 0, 10}, {9000, 1000, 0, 0, 0, 10}}, true},
      {{{10000, 100, 0, 0, 0, 10}, {10000, 1000, 0, 0, 0, 10}}, false},  // equal pressure
      {{{10000, 100, 0, 0, 0, 10}, {9000, 100, 0, 0, 0, 10}}, false},    // equal height
      {{{10000, 100, 0, 0, 0, 10}, {99999, 500, 0, 0, 0, 10}, {9000, 1000, 0, 0, 0, 10}}, true},
      {{{10000, 99999, 0, 0, 0, 10}, {10500, 500, 0, 0, 0, 10}}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(pressure_falls_with_height(c.levels), c.falls);
}

}  // namespace
}  // namespace korvadelin::qa
