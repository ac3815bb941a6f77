// The list of substituted hours: AERMET's flags and swapped hours read from .SFC and message lines
// as AERMET 11059, 16216 and 24142 wrote them, korvadelin-aermet's fills merged in by hour.
#include "aermet/substitutions.h"

#include <gtest/gtest.h>

#include "aermet/words.h"
#include "support/scratch.h"

namespace korvadelin::aermet {
namespace {

using korvadelin::testing::Scratch;

// Lines of real METPREP output, from generated days through each release.
const std::string k16216Interpolated =
    "15  3  3  62 10  120.8  0.389  1.368  0.005  764.  582.    -43.8  0.1000   1.00   0.16    "
    "4.00  184.0   10.0  297.3    2.0  9999   0.00    74.  1008.     8 NAD-SFC Sub_TT      ";
const std::string k16216Plain =
    "15  3  2  61  2   -0.6  0.026 -9.000 -9.000 -999.   12.      2.6  0.1000   1.00   1.00    "
    "0.60  189.0   10.0  291.0    2.0  9999   0.00    88.  1009.     4 NAD-SFC NoSubs      ";
const std::string k16216Swapped =
    "15  3  5  64 24   -1.5  0.048 -9.000 -9.000 -999.   25.      6.4  0.1000   1.00   1.00    "
    "1.10  197.0   10.0  288.2    2.0  9999   0.00    86.  1010.    10 NAD-SFC NoSubs      ";
const std::string k24142Cloud =
    "15  3  8  67  2  -12.0  0.113 -9.000 -9.000 -999.  116.     10.9  0.1000   1.00   1.00    "
    "2.60   28.0   10.0  287.0    2.0     0   0.00    84.  1014.     3 NAD-SFC Sub_CC   ";
const std::string k24142Missing =
    "15  3  5  64 24 -999.0 -9.000 -9.000 -9.000 -999. -999. -99999.0  0.1000   1.00   0.15  "
    "999.00  999.0   -9.0  999.0   -9.0  9999  -9.00   999. 99999.    99 NAD     NoSubs   ";
const std::string k11059Plain =
    "15  3  2  61  2   -0.6  0.026 -9.000 -9.000 -999.   11.      2.6  0.1000   1.00   1.00    "
    "0.60  190.0   10.0  291.0    2.0  9999   0.00    88.  1009.     4 NAD-SFC";

// `line` with its date, hour and substitution word replaced (a .SFC line of the same form).
std::string at_hour(const std::string& line, int day, int hour, const std::string& flag) {
  std::vector<std::string_view> w = words_of(line);
  std::string out =
      "15  3 " + std::to_string(day) + " " + std::to_string(59 + day) + " " + std::to_string(hour);
  for (std::size_t n = 5; n < w.size(); ++n) out += ' ' + std::string(n == 26 ? flag : w[n]);
  return out;
}

TEST(Substitutions, ReadsTheFlagsOfEachRelease) {
  const struct {
    std::string line;
    SfcSubstitutionFlags flags;
  } cases[] = {
      {k16216Interpolated, {true, false}},
      {k16216Plain, {false, false}},
      {k24142Cloud, {false, true}},
      {k24142Missing, {false, false}},
      {k11059Plain, {false, false}},
      {at_hour(k24142Cloud, 8, 2, "Sub_CC-TT"), {true, true}},
      {at_hour(k16216Plain, 8, 2, "NoPersC_SubT"), {true, false}},
      {at_hour(k16216Plain, 8, 2, "SubC-NoPersT"), {false, true}},
      {at_hour(k16216Plain, 8, 2, "NoPers_CC-TT"), {false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(sfc_substitution_flags(words_of(c.line)), c.flags);
  }
}

// 16216 and 11059 name the day of the year; 24142's I70 is another message.
TEST(Substitutions, FindsTheSwappedDaysInMessages) {
  EXPECT_EQ(swapped_days("      64 METPREP    I70  FETCH  : SWAPPED HR 23 INTO HR 24 FOR SURFACE "
                         "OBS\n"
                         "      65 METPREP    I71  SUBST  : NO REFERENCE LEVEL DATA\n"
                         " METPREP    I70     PBL_PROC   PBL CALCULATIONS BEGIN:  20270102\n"
                         "     366 METPREP    I70  FETCH  : SWAPPED HR 23 INTO HR 24 FOR SURFACE "
                         "OBS"),
            (std::vector<int>{64, 366}));
  EXPECT_TRUE(swapped_days("").empty());
}

struct Listed {
  std::string csv;
  SubstitutionCount count;
};

Listed list(Release release, const std::string& fills, std::vector<int> swapped,
            const std::vector<std::pair<DateHour, std::string>>& sfc) {
  Scratch scratch;
  FileWriter out(scratch.path("substitutions.csv"));
  SubstitutionList l(release, fills, std::move(swapped), &out);
  for (const auto& [at, line] : sfc) l.sfc_hour(at, words_of(line));
  Listed result{"", l.finish()};
  out.close();
  result.csv = scratch.read("substitutions.csv");
  return result;
}

// Rows come in the hours' order, korvadelin-aermet's fills among AERMET's; 16216's hour 23 is
// interpolated only towards an observed hour 24, and its hour 24 is filled by persistence.
TEST(Substitutions, ListsEveryHourInOrder) {
  Scratch scratch;
  FillLog fills(scratch.path("fills"));
  fills.add({2015, 3, 3, 9}, substituted::kWindSpeed, "persistence", "2.0");
  fills.add({2015, 3, 3, 10}, substituted::kWindDirection, "persistence", "180");
  fills.add({2015, 3, 7, 1}, substituted::kWindSpeed, "persistence", "3.1");
  fills.close();
  EXPECT_EQ(fills.values(), 3);
  const std::vector<std::pair<DateHour, std::string>> sfc = {
      {{2015, 3, 3, 10}, k16216Interpolated},
      {{2015, 3, 4, 23}, at_hour(k16216Plain, 4, 23, "Sub_CC-TT")},
      {{2015, 3, 4, 24}, at_hour(k16216Plain, 4, 24, "Sub_CC")},
      {{2015, 3, 5, 23}, at_hour(k16216Plain, 5, 23, "Sub_TT")},
      {{2015, 3, 5, 24}, k16216Swapped},
      {{2015, 3, 6, 23}, at_hour(k16216Plain, 6, 23, "Sub_TT")},
  };
  const Listed older = list(Release::k16216, fills.path(), {64}, sfc);
  EXPECT_EQ(older.csv,
            "date,hour,variable,method,value\n"
            "2015-03-03,9,wind_speed,persistence,2.0\n"
            "2015-03-03,10,wind_direction,persistence,180\n"
            "2015-03-03,10,temperature,aermet-interpolation,297.3\n"
            "2015-03-04,23,temperature,aermet-interpolation,291.0\n"
            "2015-03-04,23,cloud_cover,aermet-persistence,4\n"
            "2015-03-04,24,cloud_cover,aermet-persistence,4\n"
            "2015-03-05,23,temperature,aermet-persistence,291.0\n"
            "2015-03-05,24,wind_speed,aermet-hour-23-copied,1.10\n"
            "2015-03-05,24,wind_direction,aermet-hour-23-copied,197.0\n"
            "2015-03-05,24,temperature,aermet-hour-23-copied,288.2\n"
            "2015-03-05,24,precipitation,aermet-hour-23-copied,0.00\n"
            "2015-03-05,24,relative_humidity,aermet-hour-23-copied,86.\n"
            "2015-03-05,24,station_pressure,aermet-hour-23-copied,1010.\n"
            "2015-03-05,24,cloud_cover,aermet-hour-23-copied,10\n"
            "2015-03-06,23,temperature,aermet-persistence,291.0\n"
            "2015-03-07,1,wind_speed,persistence,3.1\n");
  EXPECT_EQ(older.count.hours, 8);
  EXPECT_EQ(older.count.aermet_values, 13);
  EXPECT_EQ(older.count.own_values, 3);
  EXPECT_EQ(older.count.hours_in(2015, 1), 8);
  EXPECT_EQ(older.count.hours_in(2015, 2), 0);

  // 24142 interpolates every hour, across midnight too, and swaps no hour.
  const Listed current = list(Release::k24142, "", {}, {sfc[1], sfc[2], sfc[3]});
  EXPECT_EQ(current.csv,
            "date,hour,variable,method,value\n"
            "2015-03-04,23,temperature,aermet-interpolation,291.0\n"
            "2015-03-04,23,cloud_cover,aermet-interpolation,4\n"
            "2015-03-04,24,cloud_cover,aermet-interpolation,4\n"
            "2015-03-05,23,temperature,aermet-interpolation,291.0\n");
  EXPECT_EQ(current.count.hours, 3);
}

// 16216 writes its own code 9999 for a cloud cover it could not fill: an hour 24 holding it is no
// observed cover to interpolate towards, so its hour 23 was filled by persistence.
TEST(Substitutions, AMissingCloudCoverOfHour24IsNotObserved) {
  std::string missing_24 = at_hour(k16216Plain, 4, 24, "NoSubs");
  missing_24.replace(missing_24.rfind(" 4 NAD-SFC"), 10, " 9999 NAD-SFC");
  const Listed older = list(
      Release::k16216, "", {},
      {{{2015, 3, 4, 23}, at_hour(k16216Plain, 4, 23, "Sub_CC")}, {{2015, 3, 4, 24}, missing_24}});
  EXPECT_EQ(older.csv,
            "date,hour,variable,method,value\n"
            "2015-03-04,23,cloud_cover,aermet-persistence,4\n");
}

// Without a .SFC (AERMET not run), the list is korvadelin-aermet's fills alone.
TEST(Substitutions, FillsAloneWithoutAermet) {
  Scratch scratch;
  FillLog fills(scratch.path("fills"));
  fills.add({2016, 12, 31, 24}, substituted::kTemperature, "interpolation", "12.5");
  fills.close();
  const Listed l = list(Release::k11059, fills.path(), {}, {});
  EXPECT_EQ(l.csv,
            "date,hour,variable,method,value\n2016-12-31,24,temperature,interpolation,12.5\n");
  EXPECT_EQ(l.count.hours_in(2016, 4), 1);
  EXPECT_EQ(l.count.own_values, 1);

  // Read back in pieces: a blank line and a line that is not a row are passed over, and a last
  // row without its line end counts.
  std::string rows = "\n2015-02-29,1,temperature,interpolation,1.0\n";
  for (int hour = 1; hour <= 24; ++hour) {
    rows += "2015-03-01," + std::to_string(hour) + ",wind_speed,interpolation,2.5\n";
  }
  rows += "2015-03-02,1,wind_speed,interpolation,2.5";
  scratch.write("many", rows);
  const Listed many = list(Release::k24142, scratch.path("many"), {}, {});
  EXPECT_EQ(many.count.own_values, 25);
  EXPECT_EQ(many.count.hours, 25);
  EXPECT_TRUE(many.csv.ends_with("\n2015-03-02,1,wind_speed,interpolation,2.5\n")) << many.csv;
}

}  // namespace
}  // namespace korvadelin::aermet
