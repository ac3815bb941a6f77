// Runs of the built korvadelin-aermet without AERMET for the files it writes: each release's
// surface, FSL and extract files against the converter's own bytes for the same inputs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support.h"
#include "support/scratch.h"

namespace korvadelin::aermet::testing {
namespace {

using korvadelin::testing::read_file;
using korvadelin::testing::Scratch;

const std::string kExamples = std::string(KORVADELIN_SOURCE_DIR) + "/examples/";

// The converter's outputs for the example, written in `scratch`.
void convert_example(const Scratch& scratch) {
  const RunResult r = run_converter({kExamples + "surface.txt", kExamples + "upperair.txt",
                                     "surface.out", "upperair.out", "23.5", "120.25", "31.6"},
                                    scratch.dir());
  ASSERT_EQ(r.status, 0) << r.err;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Line 2 of an hour in the two-line file: items 11 (direction, tens of degrees) and 12 (speed,
// tenths) stand in columns 69-74 and 75-80.
std::pair<int, int> wind_items(const std::string& line2) {
  return {std::stoi(line2.substr(68, 6)), std::stoi(line2.substr(74, 6))};
}

// A line of an FSL block with a level's type (9 for the first, 5 for the others) made "L", so
// that a level compares alike wherever it stands in its block.
std::string level_as_any(const std::string& line) {
  const int type = std::stoi(line.substr(0, 7));
  return type == 9 || type == 5 ? "L" + line.substr(7) : line;
}

// Whether `line` (as level_as_any made it) is a level whose item `field` (1 pressure, 2 height,
// 3 temperature, 4 dew point) passes `test`.
bool level_with(const std::string& line, std::size_t field, bool (*test)(int)) {
  return line.starts_with('L') && test(std::stoi(line.substr(field * 7 - 6, 7)));
}

// korvadelin-aermet's FSL file against the converter's (`converter`, its codes already those of
// the route): the same blocks in the same order, but that ours keeps the levels whose dew point
// the converter leaves them out for (missing, or below -34.9 °C) and leaves out those without a
// temperature, which the converter keeps with its code; their blocks count their lines anew.
// Returns the levels kept and left out.
std::pair<int, int> expect_converter_levels_but_observed(std::vector<std::string> ours,
                                                         std::vector<std::string> converter) {
  const auto block_dates = [](const std::vector<std::string>& lines) {
    std::vector<std::string> dates;
    for (const std::string& line : lines) {
      if (line.rfind("    254", 0) == 0) dates.push_back(line);
    }
    return dates;
  };
  EXPECT_EQ(block_dates(ours), block_dates(converter));
  std::ranges::transform(ours, ours.begin(), level_as_any);
  std::ranges::transform(converter, converter.begin(), level_as_any);
  std::sort(ours.begin(), ours.end());
  std::sort(converter.begin(), converter.end());
  std::vector<std::string> only_ours, only_converter;
  std::set_difference(ours.begin(), ours.end(), converter.begin(), converter.end(),
                      std::back_inserter(only_ours));
  std::set_difference(converter.begin(), converter.end(), ours.begin(), ours.end(),
                      std::back_inserter(only_converter));
  int kept = 0, left_out = 0;
  for (const std::string& line : only_ours) {
    if (line.rfind("      2", 0) == 0) continue;
    EXPECT_TRUE(level_with(line, 4, [](int dew) { return dew == 99999 || dew < -349; })) << line;
    ++kept;
  }
  for (const std::string& line : only_converter) {
    if (line.rfind("      2", 0) == 0) continue;
    EXPECT_TRUE(level_with(line, 3, [](int temperature) { return temperature == 99999; })) << line;
    ++left_out;
  }
  return {kept, left_out};
}

// The example's levels that korvadelin-aermet keeps where the converter leaves them out for their
// dew point, and those it leaves out for their missing temperature.
constexpr std::pair<int, int> kExampleLevelsKeptAndLeftOut{14, 1};

// Value n (from 1) of a surface input line.
float input_value(const std::string& line, int n) {
  return std::stof(line.substr(static_cast<std::size_t>(17 + 7 * (n - 1)), 7));
}

// The wind items AERMET is to get for an input line: a calm for 0.0 m/s, the direction in tens
// (from the north 36) and the speed in tenths, each 999 where it was not observed. 16216 spreads
// a ten t over 10t - 4 to 10t + 5 degrees, so it gets the ten whose spread holds the direction;
// 11059 gets the nearest ten, halves to the even ten.
std::pair<int, int> observed_wind(const std::string& input, bool spread) {
  const float speed = input_value(input, 8);
  const float direction = input_value(input, 9);
  if (speed == 0.0f) return {0, 0};
  const int tens = direction < 0.0f || direction > 360.0f ? 999
                   : spread ? static_cast<int>(std::floor((direction + 4.5f) / 10.0f))
                            : static_cast<int>(std::nearbyint(direction / 10.0f));
  const int tenths = speed > 0.0f && speed < 50.0f ? static_cast<int>(speed * 10.0f) : 999;
  return {tens == 0 ? 36 : tens, tenths};
}

// The converter's bytes, but where they do not hold what was observed: every hour's wind items are
// the observed wind (the converter truncates the direction to tens and carries the wind of the
// hour before into the example's calm and missing hours), the one hour without a sky cover (value
// 29 -999) is 9999, AERMET's missing code, where the converter writes 0, clear sky, and the one
// hour of 25.4 cm of rain has its amount where the converter writes 0; the ASOS sky cover and
// ceiling are AERMET's missing codes. The upper air is the converter's but for the levels of
// observed soundings.
TEST(AermetProgram, OlderReleasesGetTheConvertersBytesButForWhatWasNotObserved) {
  Scratch scratch;
  convert_example(scratch);
  const std::vector<std::string> input = lines_of(read_file(kExamples + "surface.txt"));
  for (const std::string release : {"16216", "11059"}) {
    SCOPED_TRACE(release);
    const RunResult r =
        run_aermet_program(example_args(release, {"--release", release}), scratch.dir());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> ours = lines_of(scratch.read(release + "/SURFACE.OUT"));
    const std::vector<std::string> converter = lines_of(scratch.read("surface.out"));
    ASSERT_EQ(ours.size(), converter.size());
    ASSERT_EQ(ours.size(), 2 * input.size());
    int unknown_sky = 0, heavy_rain = 0, calms = 0, missing_winds = 0;
    for (std::size_t hour = 0; hour < input.size(); ++hour) {
      SCOPED_TRACE(input[hour].substr(0, 17));
      const std::string& line1 = ours[2 * hour];
      const std::string& line2 = ours[2 * hour + 1];
      // Items 5 (precipitation, columns 10-15) and 9 (sky cover, 34-39) as observed; the rest of
      // line 1 is the converter's.
      EXPECT_EQ(line1.substr(0, 9) + line1.substr(15, 18) + line1.substr(39),
                converter[2 * hour].substr(0, 9) + converter[2 * hour].substr(15, 18) +
                    converter[2 * hour].substr(39));
      const float precipitation = input_value(input[hour], 14) * 1000.0f;
      EXPECT_EQ(std::stoi(line1.substr(9, 6)), static_cast<int>(precipitation));
      heavy_rain += precipitation >= 25400.0f ? 1 : 0;
      const float sky = input_value(input[hour], 29);
      unknown_sky += sky < 0.0f ? 1 : 0;
      EXPECT_EQ(std::stoi(line1.substr(33, 6)), sky < 0.0f ? 9999 : static_cast<int>(sky));
      // Items 4 and 5 of line 2 (columns 27-38) are AERMET's ASOS sky cover and ceiling: its
      // missing codes, where the converter's unfilled 9999 would stand in for a missing sky cover.
      EXPECT_EQ(line2.substr(0, 26) + line2.substr(38, 30),
                converter[2 * hour + 1].substr(0, 26) + converter[2 * hour + 1].substr(38, 30));
      EXPECT_EQ(line2.substr(26, 12), " 00099 00999");
      EXPECT_EQ(line2.substr(80), converter[2 * hour + 1].substr(80));
      const std::pair<int, int> wind = observed_wind(input[hour], release == "16216");
      EXPECT_EQ(wind_items(line2), wind);
      calms += wind == std::make_pair(0, 0) ? 1 : 0;
      missing_winds += wind.first == 999 || wind.second == 999 ? 1 : 0;
    }
    EXPECT_EQ(unknown_sky, 1);
    EXPECT_EQ(heavy_rain, 1);  // 25.4 cm, which the converter writes as 0
    EXPECT_EQ(calms, 1);
    EXPECT_EQ(missing_winds, 3);
    EXPECT_NE(r.out.find("Surface: 168 hours written to SURFACE.OUT (3 without an observed wind, 1 "
                         "without sky cover, 0 without precipitation: written as missing, never "
                         "carried or taken as 0)\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(
        expect_converter_levels_but_observed(lines_of(scratch.read(release + "/UPPERAIR.OUT")),
                                             lines_of(scratch.read("upperair.out"))),
        kExampleLevelsKeptAndLeftOut);
    EXPECT_NE(r.out.find("cp STAGE2.INP AERMET.INP && aermet"), std::string::npos) << r.out;
  }
}

// In millimetres the older releases get value 14 x 100 in columns 11-15; nothing else changes.
TEST(AermetProgram, MillimetresChangeOnlyThePrecipitationColumnForOlderReleases) {
  Scratch scratch;
  const RunResult cm =
      run_aermet_program(example_args("cm", {"--release", "16216"}), scratch.dir());
  ASSERT_EQ(cm.status, 0) << cm.err;
  const RunResult r = run_aermet_program(
      example_args("mm", {"--release", "16216", "--precip-unit", "mm"}), scratch.dir());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> ours = lines_of(scratch.read("mm/SURFACE.OUT"));
  const std::vector<std::string> centimetres = lines_of(scratch.read("cm/SURFACE.OUT"));
  ASSERT_EQ(ours.size(), centimetres.size());
  int rainy = 0;
  for (std::size_t n = 0; n < ours.size(); n += 2) {
    EXPECT_EQ(ours[n + 1], centimetres[n + 1]);
    EXPECT_EQ(ours[n].substr(0, 10) + ours[n].substr(15),
              centimetres[n].substr(0, 10) + centimetres[n].substr(15));
    const int thousandths = std::stoi(centimetres[n].substr(10, 5));
    EXPECT_EQ(std::stoi(ours[n].substr(10, 5)), thousandths / 10) << centimetres[n];
    rainy += thousandths > 0 ? 1 : 0;
  }
  EXPECT_GT(rainy, 0);
}

// 24142 gets the converter's blocks with 99999 as the one missing value: in the header fields
// and for a level's wind codes. Every other byte is the converter's, but for the levels of
// observed soundings.
TEST(AermetProgram, The24142FslFileIsTheConvertersWithOneMissingValue) {
  Scratch scratch;
  convert_example(scratch);
  const RunResult r = run_aermet_program(example_args("out", {}), scratch.dir());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> ours = lines_of(scratch.read("out/upperair.fsl"));
  std::vector<std::string> expected = lines_of(scratch.read("upperair.out"));
  int replaced = 0;
  for (std::string& line : expected) {
    const int type = std::stoi(line.substr(0, 7));
    for (std::size_t field = 1; field * 7 + 7 <= line.size(); ++field) {
      const std::string value = line.substr(field * 7, 7);
      const bool header_code = (type == 2 || type == 3) && value == "  32767";
      const bool wind_code = (type == 9 || type == 5) && ((field == 5 && value == "    999") ||
                                                          (field == 6 && value == "   9990"));
      if (!header_code && !wind_code) continue;
      line.replace(field * 7, 7, "  99999");
      ++replaced;
    }
  }
  EXPECT_EQ(expect_converter_levels_but_observed(ours, expected), kExampleLevelsKeptAndLeftOut);
  EXPECT_GT(replaced, 14 * 6);  // five in each line 2, one in each line 3, and the calm levels
  EXPECT_NE(r.out.find("aermet aermet.inp"), std::string::npos) << r.out;
  const std::string extract = scratch.read("out/surface.ext");
  EXPECT_EQ(lines_of(extract).size(), 5u + 168u);
  EXPECT_NE(extract.find("DATES 2015 03 02 2015 03 08\n"), std::string::npos);
  // The hours wait in a scratch file beside it while the dates are found; none is left.
  EXPECT_NE(::access(scratch.path("out/surface.ext.lines").c_str(), F_OK), 0);
}

}  // namespace
}  // namespace korvadelin::aermet::testing
