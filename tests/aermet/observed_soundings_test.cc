// The soundings korvadelin-aermet assembles for AERMET: record sequences and the soundings,
// levels and reasons they give.
#include "aermet/observed_soundings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace korvadelin::aermet {
namespace {

// A record of station 1 on 5 January 2015 at `hour`.
UpperAirRecord record(std::int32_t hour, float pressure, std::int32_t height, float temperature,
                      float dew_point = -5.0f, std::int32_t direction = 200, float speed = 5.0f) {
  // The defaults are values that pass the screening, so a case spells out just the item it is
  // about.
  return {1, {2015, 1, 5, hour}, pressure, height, temperature, dew_point, direction, speed};
}

// What a sequence gives, written as one line per sounding: "HH:n levels[ top][ short]", then
// the count of each reason a record was left out for and of the dew points written as codes.
std::string assembled(const std::vector<UpperAirRecord>& records) {
  ObservedSoundings soundings;
  std::string text;
  std::array<int, kLeftOutReasons> left_out{};
  int codes = 0;
  // In the cases below a sounding of one level is "short" and one of two or more is not, whether
  // or not it reached the top.
  const auto add = [&](const ObservedSounding& s) {
    text += std::to_string(s.when.hour) + ":" + std::to_string(s.levels.size()) +
            (s.reached_top ? " top" : "") + (extendable(s.levels) ? "" : " short") + "; ";
  };
  for (const UpperAirRecord& r : records) {
    // One record can do two things at once: the first record of hour 12 closes the sounding of
    // hour 0 and also begins its own. The closed sounding is therefore added before the record's
    // own outcome is counted.
    const ObservedRecord seen = soundings.accept(r);
    if (seen.closed) add(soundings.closed());
    // The reason's enum value is the index, so the order of the enumerators fixes the order of the
    // four numbers after "out". In the cases below they stand for a level above the top or before
    // any sounding, a missing pressure, a missing height and an unusable temperature.
    if (seen.left_out) ++left_out[static_cast<std::size_t>(*seen.left_out)];
    codes += seen.missing_dew_point ? 1 : 0;
  }
  // No later record comes to close the last sounding, so finish has to. It returns false when
  // there is nothing to give, as in the last case, whose text starts at "out".
  if (soundings.finish()) add(soundings.closed());
  text += "out";
  for (const int n : left_out) text += " " + std::to_string(n);
  return text + " codes " + std::to_string(codes);
}

// Runs each sequence through assembled and compares the whole text, so a wrong grouping, flag or
// count shows in one string. In the first case the record at 7000 m marks the sounding as having
// reached the top but is itself left out: two levels, "top" and a 1 in the first count. A level at
// exactly 5000 m is kept and still marks the top.
TEST(ObservedSoundings, GroupsByObservationTimeAndLeavesOutLevelsAlone) {
  const float nan = std::nanf("");
  const struct {
    const char* what;
    std::vector<UpperAirRecord> records;
    const char* expected;
  } cases[] = {
      {"an ascent and its upper part",
       {record(0, 1000, 100, 10), record(0, 850, 1500, 2), record(0, 400, 7000, -30)},
       "0:2 top; out 1 0 0 0 codes 0"},
      {"the last sounding of the file is written",
       {record(0, 1000, 100, 10), record(0, 850, 1500, 2)},
       "0:2; out 0 0 0 0 codes 0"},
      {"a new observation time closes the sounding without an upper level",
       {record(0, 1000, 100, 10), record(0, 700, 3000, 0), record(12, 1000, 100, 12),
        record(12, 500, 5500, -20)},
       "0:2; 12:1 top short; out 1 0 0 0 codes 0"},
      {"another station at the same time is another sounding",
       {record(0, 1000, 100, 10), {2, {2015, 1, 5, 0}, 1000, 100, 10, 5, 200, 5}},
       "0:1 short; 0:1 short; out 0 0 0 0 codes 0"},
      {"a missing pressure or height mid-sounding neither closes nor splits it",
       {record(0, 1000, 100, 10), record(0, -999, 400, 8), record(0, nan, 500, 8),
        record(0, 925, -999, 7), record(0, 700, 3000, 0)},
       "0:2; out 0 2 1 0 codes 0"},
      {"a pressure beyond the FSL field is a missing one",
       {record(0, 1100, 50, 10), record(0, 1000, 100, 10)},
       "0:1 short; out 0 1 0 0 codes 0"},
      {"temperatures from -90.0 to 60.0 are kept, others leave the level out",
       {record(0, 1000, 100, 36), record(0, 900, 1000, -60), record(0, 850, 1500, -999),
        record(0, 800, 2000, 60.1f), record(0, 500, 5000, -90)},
       "0:3 top; out 0 0 0 2 codes 0"},
      {"an invalid dew point is written as its code, the level kept",
       {record(0, 1000, 100, 10, -999), record(0, 850, 1500, 2, -45), record(0, 700, 3000, 0, 99)},
       "0:3; out 0 0 0 0 codes 2"},
      {"a height of 5000 m is the top",
       {record(0, 1000, 100, 10), record(0, 540, 5000, -20)},
       "0:2 top; out 0 0 0 0 codes 0"},
      {"levels before any sounding are left out with their reason",
       {record(0, 400, 7000, -30), record(0, 1000, -999, 10)},
       "out 1 0 1 0 codes 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(assembled(c.records), c.expected);
  }
}

// A kept level's items are the converter's screening, temperatures aside: a calm wind and an
// unknown dew point written as their codes.
TEST(ObservedSoundings, WritesTheConvertersItemsAndCodes) {
  ObservedSoundings soundings;
  // Pressure, temperature and dew point are stored in tenths: 1013.2 becomes 10132, 36.0 becomes
  // 360 and -40.0 becomes -400. Height stays in whole metres.
  soundings.accept(record(0, 1013.2f, 32, 36.0f, -40.0f, 0, 0.0f));
  soundings.accept(record(0, 1000.0f, 120, 34.0f, -999.0f, 90, 12.5f));
  ASSERT_TRUE(soundings.finish());
  const ObservedSounding s = soundings.closed();
  ASSERT_EQ(s.levels.size(), 2u);
  EXPECT_EQ(s.levels[0], (Level{10132, 32, 360, -400, kInvalidDirection, kInvalidSpeed}));
  // The speed is in tenths too, 12.5 giving 125, while the direction stays in degrees. The unknown
  // dew point changes its own item and no other.
  EXPECT_EQ(s.levels[1], (Level{10000, 120, 340, kInvalidLevelValue, 90, 125}));
  EXPECT_EQ(s.station, 1);
  EXPECT_EQ(s.when, (DateHour{2015, 1, 5, 0}));
  // A sounding is given once: after it has been finished, a second finish has nothing left.
  EXPECT_FALSE(soundings.finish());
}

}  // namespace
}  // namespace korvadelin::aermet
