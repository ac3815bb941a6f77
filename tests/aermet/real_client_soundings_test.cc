// Real-client tests of the soundings aloft: the mixing height where dew points aloft are missing
// or dry, a level without a pressure, soundings that end early, and a hot ground level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "real_client.h"
#include "run/calendar.h"
#include "station_generator.h"
#include "support.h"

namespace korvadelin::aermet::testing {
namespace {

// The soundings of korvadelin-aermet carry every observed level of the lower ascent. A year
// of soundings with inversions at a station whose morning sounding is 00 UTC.
GeneratorSettings inversion_year() {
  GeneratorSettings settings;
  settings.station = {46750, 23.5, 120.25, 31.6, 8};
  settings.year = 2019;
  settings.days = 120;
  settings.irregular = false;
  settings.inversions = true;
  return settings;
}

// Zic hour by hour, the missing ones (-999) included.
std::vector<double> convective_heights(const std::vector<SfcHour>& hours) {
  std::vector<double> heights;
  for (const SfcHour& h : hours) heights.push_back(h.convective_height);
  return heights;
}

std::int64_t hours_with_height(const std::vector<double>& heights) {
  return std::count_if(heights.begin(), heights.end(), [](double z) { return z > 0.0; });
}

// AERMET needs the temperature aloft, not the dew point: with the dew points from 700 to 3000 m
// missing, or drier than the converter's -34.9 °C, every hour has the full profile's Zic.
TEST_P(AermetRealClient, DewPointsAloftLeaveTheMixingHeightAsObserved) {
  const GeneratorSettings observed = inversion_year();
  generate(observed, "observed");
  run(scratch_.path("observed-sf.txt"), scratch_.path("observed-ua.txt"), "observed",
      station_args(observed.station));
  const std::vector<double> expected = convective_heights(sfc("observed"));
  ASSERT_GT(hours_with_height(expected), 1000);
  for (const DewPointsAloft dew : {DewPointsAloft::kMissing, DewPointsAloft::kVeryDry}) {
    const std::string name = dew == DewPointsAloft::kMissing ? "missing" : "dry";
    SCOPED_TRACE(name);
    GeneratorSettings settings = observed;
    settings.dew_points_aloft = dew;
    const GeneratedFiles files = generate(settings, name);
    const RunResult r = run(scratch_.path(name + "-sf.txt"), scratch_.path(name + "-ua.txt"), name,
                            station_args(settings.station));
    std::int64_t missing = 0;
    for (const std::string& line : lines_of(files.upper_air)) {
      missing += line.substr(39, 6) == "-999.0" ? 1 : 0;
    }
    EXPECT_EQ(missing > 0, dew == DewPointsAloft::kMissing);
    // 240 soundings of 20 levels: the ground and 1000 to 550 hPa.
    EXPECT_NE(
        r.out.find("Upper air: 240 soundings, 4800 levels written to " + route_.upper_air_file +
                   " (" + std::to_string(missing) + " with a missing dew point)\n"),
        std::string::npos)
        << r.out;
    EXPECT_EQ(convective_heights(sfc(name)), expected);
  }
}

// A missing pressure at the fourth level of each 00 UTC ascent leaves that level out alone: the
// ascent stays one sounding, and Zic moves only as far as the profile lost one level.
TEST_P(AermetRealClient, AMissingPressureLeavesTheSoundingWhole) {
  const GeneratorSettings observed = inversion_year();
  const GeneratedFiles files = generate(observed, "observed");
  run(scratch_.path("observed-sf.txt"), scratch_.path("observed-ua.txt"), "observed",
      station_args(observed.station));
  GeneratorSettings settings = observed;
  settings.missing_pressure = true;
  generate(settings, "cut");
  const RunResult r = run(scratch_.path("cut-sf.txt"), scratch_.path("cut-ua.txt"), "cut",
                          station_args(settings.station));
  expect_counts(r, files.soundings, files.surface_records);
  EXPECT_NE(r.out.find(", 120 without a pressure, "), std::string::npos) << r.out;
  const std::vector<double> expected = convective_heights(sfc("observed"));
  const std::vector<double> heights = convective_heights(sfc("cut"));
  ASSERT_EQ(heights.size(), expected.size());
  EXPECT_EQ(hours_with_height(heights), hours_with_height(expected));
  std::vector<double> changes;
  for (std::size_t n = 0; n < heights.size(); ++n) {
    if (expected[n] > 0.0) changes.push_back(std::fabs(heights[n] / expected[n] - 1.0));
  }
  ASSERT_FALSE(changes.empty());
  const auto middle = changes.begin() + static_cast<std::ptrdiff_t>(changes.size() / 2);
  std::nth_element(changes.begin(), middle, changes.end());
  EXPECT_LT(*middle, 0.03);
}

// Ascents that stop below 500 hPa, one of them a single level, are soundings of their own: the
// run goes on, they are counted, and the days whose morning sounding is too short are named.
TEST_P(AermetRealClient, SoundingsThatEndEarlyAreUsedAsTheyAre) {
  GeneratorSettings settings = inversion_year();
  settings.early_ends = true;
  const GeneratedFiles files = generate(settings, "early");
  const RunResult r = run(scratch_.path("early-sf.txt"), scratch_.path("early-ua.txt"), "out",
                          station_args(settings.station));
  // The one-level mornings give their days no convective mixing height: 24142 writes it missing,
  // 11059 and 16216 write 0 m; the verdict counts those days either way.
  EXPECT_NE(r.out.find("24 days without a convective mixing height ("), std::string::npos) << r.out;
  expect_counts(r, files.soundings, files.surface_records);
  EXPECT_NE(r.out.find("Left aside, as they judge only the converter's own soundings (this run "
                       "writes its own, below): FAIL UA-MIXED-TIMES\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("  48 soundings end below 500 hPa and 5000 m and are written as observed: "
                       "48 closed by the next observation time, 0 by the end of the file\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("  24 soundings reach less than 600 m above their first level, too short "
                       "for AERMET to extend to a mixing height: 2019-01-02 00 UTC, 2019-01-07 "
                       "00 UTC, 2019-01-12 00 UTC, 2019-01-17 00 UTC, 2019-01-22 00 UTC, ...\n"),
            std::string::npos)
      << r.out;
  // The mornings that stop at 700 hPa still give their day a mixing height.
  const std::vector<SfcHour> hours = sfc("out");
  int stopped_days = 0;
  int one_level_days = 0;
  for (int index = 0; index < settings.days; ++index) {
    if (!stopped_day(index) && !one_level_day(index)) continue;
    const DateHour day = shifted_by_days(DateHour{2019, 1, 1}, index);
    SCOPED_TRACE(format_date(day));
    const std::optional<SfcHour> noon = find_hour(hours, day.year, day.month, day.day, 13);
    ASSERT_TRUE(noon);
    if (stopped_day(index)) {
      EXPECT_GT(noon->convective_height, 0.0);
      ++stopped_days;
    } else {
      EXPECT_EQ(noon->convective_height, current() ? -999.0 : 0.0);
      ++one_level_days;
    }
  }
  EXPECT_EQ(stopped_days, 24);
  EXPECT_EQ(one_level_days, 24);
}

// A ground level at 36.0 °C, beyond the converter's 34.9, reaches AERMET as observed.
TEST_P(AermetRealClient, AHotGroundLevelReachesAermet) {
  GeneratorSettings settings = inversion_year();
  settings.month = 7;
  settings.days = 10;
  settings.hot_ground = true;
  generate(settings, "hot");
  run(scratch_.path("hot-sf.txt"), scratch_.path("hot-ua.txt"), "out",
      station_args(settings.station));
  // The ground level of each 00 UTC block: pressure, height and 360 tenths of a degree.
  std::vector<double> ground_pressures;
  for (const std::string& line : lines_of(scratch_.read("out/" + route_.upper_air_file))) {
    if (line.rfind("      9", 0) != 0) continue;
    if (std::stoi(line.substr(21, 7)) == 360)
      ground_pressures.push_back(std::stoi(line.substr(7, 7)) / 10.0);
  }
  ASSERT_EQ(ground_pressures.size(), 10u);
  // 00 UTC is 08 local standard time on the same day.
  const std::optional<QaLevel> level =
      find_qa_level(upper_air_qa("out"), current(), 20190705, 8, ground_pressures[4]);
  ASSERT_TRUE(level);
  EXPECT_NEAR(level->temperature, 36.0, 0.05);
}

}  // namespace
}  // namespace korvadelin::aermet::testing
