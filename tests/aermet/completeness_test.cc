// The completeness of a METPREP output as AERMOD counts it, on .SFC and .PFL lines as AERMET
// writes them.
#include "aermet/completeness.h"

#include <gtest/gtest.h>

#include <map>

#include "aermet/completeness_report.h"

namespace korvadelin::aermet {
namespace {

// Makes small .SFC and .PFL texts in memory and compares what the completeness code says of them
// with counts worked out by hand. sfc_line and pfl_line write the rows, check feeds them line by
// line to a CompletenessCheck, surface before profile, and finish gives the Completeness that the
// tests read. Two tests then add the input's own figures to that result with add_input_figures,
// which changes it in place, before they look at the table, the verdict or the report. The tests
// share no changing state, but the values in this header come back in the expected header fields
// and in the report's title.
const std::string kHeader =
    "   23.500N  120.250E          UA_ID: 46750     SF_ID: 46750     OS_ID:              "
    "VERSION: 24142    CCVR_Sub TEMP_Sub\n";

// A .SFC line of a convective hour with all its values, with `changed` (column: text) in place.
std::string sfc_line(int yy, int month, int day, int hour,
                     const std::map<std::size_t, std::string>& changed = {}) {
  // Columns count from 0, and the tests change them by number: 6 is u*, 7 w*, 9 Zic, 10 Zim, 11 L,
  // 15 the wind speed, 16 its direction, 18 the temperature. Putting a word in or taking one out
  // here shifts those numbers in every case. Column 3, the day of the year, stays 61 (2 March in a
  // common year) whatever the date, so the date has to come from the month and day.
  std::vector<std::string> w{std::to_string(yy),
                             std::to_string(month),
                             std::to_string(day),
                             "61",
                             std::to_string(hour),
                             "113.0",
                             "0.316",
                             "1.263",
                             "0.005",
                             "643.",
                             "427.",
                             "-25.2",
                             "0.1000",
                             "1.00",
                             "0.19",
                             "3.10",
                             "193.0",
                             "10.0",
                             "295.8",
                             "2.0",
                             "0",
                             "0.00",
                             "70",
                             "1008",
                             "7"};
  // A column must be 0 to 24, since operator[] does not extend the row. The text goes in as it is,
  // so a case chooses the exact spelling, as "0." or "-999.".
  for (const auto& [column, text] : changed) w[column] = text;
  std::string line;
  // Words are parted by one space and not lined up in fixed columns, so these rows depend on being
  // read word by word.
  for (const std::string& word : w) line += ' ' + word;
  return line + '\n';
}

// One level of one hour. `top` is 1 on the highest level of the hour and 0 on those below it: 10 m
// with 0 and then 100 m with 1 make one hour of two levels. std::to_string writes the height with
// six decimals, 10 as 10.000000.
std::string pfl_line(int yy, int month, int day, int hour, double height, int top) {
  return std::to_string(yy) + ' ' + std::to_string(month) + ' ' + std::to_string(day) + ' ' +
         std::to_string(hour) + ' ' + std::to_string(height) + ' ' + std::to_string(top) +
         "  193.0  3.10  22.6  99.0  99.0\n";
}

// Runs both texts through one CompletenessCheck. Each text must be empty or end in a newline,
// because the loops step over one after each line. An empty text gives no lines at all, which is
// how a test leaves out the .PFL.
Completeness check(const std::string& sfc, const std::string& pfl,
                   std::optional<int> first_year = std::nullopt,
                   std::optional<std::pair<DateHour, DateHour>> period = std::nullopt) {
  CompletenessCheck c(first_year, period);
  for (std::size_t at = 0; at < sfc.size();) {
    const std::size_t end = sfc.find('\n', at);
    // The line goes in without its newline, as a view into the caller's text, which outlives `c`.
    c.sfc_line(std::string_view(sfc).substr(at, end - at));
    at = end + 1;
  }
  // The profile follows once the whole .SFC is in, so its hours can be held against the surface
  // hours.
  for (std::size_t at = 0; at < pfl.size();) {
    const std::size_t end = pfl.find('\n', at);
    c.pfl_line(std::string_view(pfl).substr(at, end - at));
    at = end + 1;
  }
  return c.finish();
}

// Each of AERMOD's reasons for a missing hour, one hour each; a calm is not also missing.
TEST(Completeness, CountsHoursAsAermodDoes) {
  // The sign of L decides which values an hour needs: at -25.2 it is convective and needs w* and a
  // Zic, at 25.2 it is stable and passes without either. A speed of 0 is settled first, so a calm
  // whose temperature is 999.0 adds to calm and not to missing.
  const struct {
    const char* what;
    std::map<std::size_t, std::string> changed;
    bool calm, missing;
    // Counted apart from `missing`: a Zic of -999 sets both, a Zic of 0 sets this one and leaves
    // the hour valid. The default lets the other rows leave it out.
    bool without_height = false;  // a convective hour without a convective mixing height
  } cases[] = {
      {"all valid", {}, false, false},
      {"calm", {{15, "0.00"}, {16, "0.0"}}, true, false},
      {"calm, with missing values too", {{15, "0.00"}, {18, "999.0"}}, true, false},
      {"speed 999", {{15, "999.00"}}, false, true},
      {"speed below 0", {{15, "-9.00"}}, false, true},
      {"direction 999", {{16, "999.0"}}, false, true},
      {"temperature 999", {{18, "999.0"}}, false, true},
      {"L missing", {{11, "-99999.0"}}, false, true},
      {"convective without Zic", {{9, "-999."}, {7, "-9.000"}}, false, true, true},
      // 11059 and 16216 write 0 after a morning sounding too short to extend; AERMOD takes it.
      {"convective with Zic 0", {{9, "0."}}, false, false, true},
      {"stable without Zic", {{9, "-999."}, {11, "25.2"}, {7, "-9.000"}}, false, false},
      {"Zim missing", {{10, "-999."}}, false, true},
      {"u* missing", {{6, "-9.000"}}, false, true},
      {"u* 9", {{6, "9.000"}}, false, true},
      {"w* missing in a convective hour", {{7, "-9.000"}}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Completeness r =
        check(kHeader + sfc_line(15, 3, 2, 9, c.changed), pfl_line(15, 3, 2, 9, 10, 1));
    // An unsound result ends the whole test here, so the rows after it are not run.
    ASSERT_TRUE(r.sound());
    EXPECT_EQ(r.whole.hours, 1);
    EXPECT_EQ(r.whole.calm, c.calm ? 1 : 0);
    EXPECT_EQ(r.whole.missing, c.missing ? 1 : 0);
    EXPECT_EQ(r.convective_without_height, c.without_height ? 1 : 0);
  }
}

// The fields come back as text, with the N and E still on the coordinates. OS_ID has no value in
// kHeader, so the word after its label is already VERSION:, and the version must still be found.
TEST(Completeness, ReadsTheHeader) {
  const Completeness r = check(kHeader + sfc_line(15, 3, 2, 1), pfl_line(15, 3, 2, 1, 10, 1));
  ASSERT_TRUE(r.header);
  EXPECT_EQ(r.header->latitude, "23.500N");
  EXPECT_EQ(r.header->longitude, "120.250E");
  EXPECT_EQ(r.header->upper_air_id, "46750");
  EXPECT_EQ(r.header->surface_id, "46750");
  EXPECT_EQ(r.header->version, "24142");
}

// Hours out of sequence stop AERMOD: each is a fault, and the first is named.
TEST(Completeness, HoursOutOfSequenceAreFaults) {
  const std::string a = sfc_line(15, 3, 2, 1), b = sfc_line(15, 3, 2, 2), c = sfc_line(15, 3, 2, 3);
  const struct {
    const char* what;
    std::string sfc;
    SequenceFault fault;
    // A step back to an hour seen earlier is backward, not a duplicate: in hours 1, 2, 3, 2 the
    // last differs from the one just before it. A duplicate repeats the hour directly before.
    std::int64_t gaps, duplicates, backward;
  } cases[] = {
      {"gap", a + c, SequenceFault::kGap, 1, 0, 0},
      {"duplicate", a + b + b + c, SequenceFault::kDuplicate, 0, 1, 0},
      {"backward", a + b + c + b, SequenceFault::kBackward, 0, 0, 1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // No profile is given, so the kind of fault and the three counts come from the surface hours
    // alone.
    const Completeness r = check(kHeader + k.sfc, "");
    EXPECT_FALSE(r.sound());
    ASSERT_TRUE(r.first_fault);
    EXPECT_EQ(*r.first_fault, k.fault);
    EXPECT_EQ(r.gaps, k.gaps);
    EXPECT_EQ(r.duplicates, k.duplicates);
    EXPECT_EQ(r.backward, k.backward);
  }
}

// The .PFL has one or more levels an hour; its hours must be the .SFC's.
TEST(Completeness, ProfileHoursMatchTheSurfaceHours) {
  const std::string sfc = kHeader + sfc_line(15, 3, 2, 1) + sfc_line(15, 3, 2, 2);
  const std::string two_levels = pfl_line(15, 3, 2, 1, 10, 0) + pfl_line(15, 3, 2, 1, 100, 1) +
                                 pfl_line(15, 3, 2, 2, 10, 0) + pfl_line(15, 3, 2, 2, 100, 1);
  // Four lines but two hours, as the levels of an hour count once.
  EXPECT_TRUE(check(sfc, two_levels).pfl_matches);
  EXPECT_EQ(check(sfc, two_levels).pfl_hours, 2);
  EXPECT_FALSE(check(sfc, pfl_line(15, 3, 2, 1, 10, 1)).pfl_matches);
  // The number of hours agrees here, two and two, but the second is hour 3 where the .SFC has hour
  // 2, so equal counts are not enough.
  EXPECT_FALSE(check(sfc, pfl_line(15, 3, 2, 1, 10, 1) + pfl_line(15, 3, 2, 3, 10, 1)).pfl_matches);
}

// Quarters: the hours of each within the period, those absent from the .SFC missing, the shares
// rounded down; the days without a convective mixing height; years across a century.
TEST(Completeness, QuartersOfThePeriodAndTheirTable) {
  // 31 December 1999 23:00 to 1 January 2000 02:00 of a period that runs to 1 January 24:00: the
  // last quarter of 1999 has two hours, the first of 2000 24, of which 22 are absent. The first
  // hour of 2000 lacks its Zic.
  const std::string sfc = kHeader + sfc_line(99, 12, 31, 23) +
                          sfc_line(99, 12, 31, 24, {{15, "0.00"}}) +
                          sfc_line(0, 1, 1, 1, {{9, "-999."}}) + sfc_line(0, 1, 1, 2);
  const std::string pfl = pfl_line(99, 12, 31, 23, 10, 1) + pfl_line(99, 12, 31, 24, 10, 1) +
                          pfl_line(0, 1, 1, 1, 10, 1) + pfl_line(0, 1, 1, 2, 10, 1);
  // The rows carry two-digit years. With 1999 as the first year, 99 is read as 1999 and the 0 that
  // follows as 2000. The period ends at hour 24 of 1 January, not at hour 0 of the next day.
  const Completeness r =
      check(sfc, pfl, 1999, std::pair{DateHour{1999, 12, 31, 23}, DateHour{2000, 1, 1, 24}});
  EXPECT_TRUE(r.pfl_matches);
  ASSERT_EQ(r.quarters.size(), 2u);
  EXPECT_EQ(r.quarters[0].year, 1999);
  EXPECT_EQ(r.quarters[1].year, 2000);
  EXPECT_EQ(r.quarters[0].quarter, 4);
  EXPECT_EQ(r.quarters[1].quarter, 1);
  EXPECT_EQ(r.quarters[0].hours, 2);
  EXPECT_EQ(r.quarters[1].hours, 24);
  // The 22 absent hours, 3 to 24, and hour 1, which is convective and has no Zic.
  EXPECT_EQ(r.quarters[1].missing, 23);
  // Counts absent hours, not breaks: one run of 22 hours at the end of the period gives 22.
  EXPECT_EQ(r.gaps, 22);
  // The day is listed although its hour 2 has a Zic.
  EXPECT_EQ(r.first_days, std::vector<std::string>{"2000-01-01"});
  // 1 of 24 hours is 4.166 %, written 4.1, and 3 of 26 is 11.538 %, written 11.5. The calm of 1999
  // counts as complete, so that quarter has 100.0. The observed column stays empty until
  // add_input_figures supplies a count.
  EXPECT_EQ(completeness_csv(r),
            "year,quarter,hours,calm,missing,complete_percent,observed_complete_percent,"
            "substituted\n"
            "1999,4,2,1,0,100.0,,0\n"
            "2000,1,24,0,23,4.1,,0\n"
            "all,all,26,1,23,11.5,,0\n");
  EXPECT_EQ(completeness_verdict(r), CompletenessVerdict::kIncomplete);

  // 101 of 1000 hours missing leaves 899, or 89.9 %, just short of the bound. With 100 missing it
  // is 90.0 %, which meets it.
  const QuarterCompleteness just_under{2015, 1, 1000, 0, 101, 899, 0};
  EXPECT_EQ(complete_percent(just_under), "89.9");
  EXPECT_EQ(observed_complete_percent(just_under), "89.9");
  EXPECT_FALSE(meets_quarter_bound(just_under));
  EXPECT_FALSE(meets_observed_bound(just_under));
  EXPECT_TRUE(meets_quarter_bound({2015, 1, 1000, 0, 100, std::nullopt, 0}));
  EXPECT_TRUE(meets_observed_bound({2015, 1, 1000, 0, 100, 900, 0}));
  // With no observed count there is nothing to judge, and the bound is taken as met.
  EXPECT_TRUE(meets_observed_bound({2015, 1, 1000, 0, 100, std::nullopt, 0}));
}

// The two figures side by side: AERMOD's count after substitution, and the input's observed
// hours before it. Either under the bound makes the quarter incomplete.
TEST(Completeness, ObservedFigureBesideAermodsCount) {
  std::string sfc = kHeader, pfl;
  for (int hour = 1; hour <= 20; ++hour) {
    sfc += sfc_line(15, 3, 2, hour);
    pfl += pfl_line(15, 3, 2, hour, 10, 1);
  }
  Completeness r = check(sfc, pfl, 2015);
  // Complete before the input's figures are added, so the incomplete verdict at the end can come
  // only from them.
  ASSERT_EQ(completeness_verdict(r), CompletenessVerdict::kComplete);
  // Hours 1 to 3 without a temperature, 4 without a direction; 5 a calm, observed; 6 given twice.
  ObservedHours observed;
  SubstitutionCount substitutions;
  // The key is year * 4 + quarter - 1: 8060 is the first quarter of 2015, 8061 the second.
  substitutions.hours_by_quarter[2015 * 4] = 3;
  for (int hour = 1; hour <= 20; ++hour) {
    const bool calm = hour == 5;
    // The flags are speed, direction, temperature and calm. Hour 5 has neither speed nor direction
    // but is observed because it is calm; hour 2 has both and is not, for want of a temperature.
    observed.add_hour({2015, 3, 2, hour}, !calm, hour != 4 && !calm, hour > 3, calm);
    if (hour == 6) observed.add_hour({2015, 3, 2, hour}, true, true, true, false);
  }
  observed.add_hour({2015, 3, 2, 0}, true, true, true, false);  // not an hour AERMET files
  add_input_figures(r, substitutions, &observed);
  // 20 hours less 1 to 3 and 4 leave 16, or 80.0 %. The second hour 6 and hour 0 must add nothing,
  // or this would be 17 or 18.
  EXPECT_EQ(r.quarters[0].observed, 16);
  EXPECT_EQ(completeness_csv(r),
            "year,quarter,hours,calm,missing,complete_percent,observed_complete_percent,"
            "substituted\n"
            "2015,1,20,0,0,100.0,80.0,3\n"
            "all,all,20,0,0,100.0,80.0,3\n");
  EXPECT_EQ(completeness_verdict(r), CompletenessVerdict::kIncomplete);
}

// Two hours in sequence fall on either side of a quarter's end. The first is valid and the second
// lacks its temperature, so the quarters stand at 100.0 % and 0.0 % and the whole at 50.0 %.
TEST(Completeness, ReportNamesTheQuartersInBothLanguages) {
  Completeness r = check(kHeader + sfc_line(15, 3, 31, 24) + sfc_line(15, 4, 1, 1, {{18, "999.0"}}),
                         pfl_line(15, 3, 31, 24, 10, 1) + pfl_line(15, 4, 1, 1, 10, 1), 2015);
  // Copied first, because add_input_figures changes its argument and the report is wanted both
  // without and with observed hours.
  Completeness from_check = r;
  SubstitutionCount substitutions;
  substitutions.hours_by_quarter[2015 * 4 + 1] = 1;
  // A null pointer means no observed hours are known: the quarter lines then drop the observed
  // share but keep the substituted hours.
  add_input_figures(from_check, substitutions, nullptr);
  EXPECT_NE(completeness_report(from_check, "aermet.sfc", "aermet.pfl")
                .find("  The figure before substitution counts the surface input's hours: it "
                      "needs a run with --run\n"
                      "    替補前的觀測完整度以地面輸入檔的小時計算，須以 --run 執行才能得到\n"
                      "  2015 Q1: 1 hours, 0 calm, 0 missing, 100.0 % complete; 0 hours "
                      "substituted\n"),
            std::string::npos)
      << completeness_report(from_check, "aermet.sfc", "aermet.pfl");
  // Just the hour of the first quarter is added. The second quarter then shows 0.0 % observed, not
  // an empty figure, and gets its own warning.
  ObservedHours observed;
  observed.add_hour({2015, 3, 31, 24}, true, true, true, false);
  add_input_figures(r, substitutions, &observed);
  // Compared whole, so wording, order and both languages are fixed here. The last row is hour 1 of
  // 1 April, which brings the warning about a period that does not end at hour 24.
  EXPECT_EQ(
      completeness_report(r, "aermet.sfc", "aermet.pfl"),
      "Completeness as AERMOD counts it, aermet.sfc (AERMET 24142, upper air 46750, surface "
      "46750, 23.500N 120.250E):\n"
      "  依 AERMOD 的算法計算的完整度，aermet.sfc（AERMET 24142，探空站 46750，地面站 "
      "46750，23.500N 120.250E）：\n"
      "  complete: the hours AERMOD counts as valid, after every substitution; each quarter "
      "must reach 90 %\n"
      "    完整度：AERMOD 視為有效的小時，已含所有替補；每一季都須達 90 %\n"
      "  observed: the hours whose wind speed, wind direction and temperature were observed "
      "(calms included), before any substitution; each quarter must reach 90 % too\n"
      "    觀測完整度：替補前風速、風向與溫度皆為觀測值的小時（含靜風）；每一季也須達 90 "
      "%\n"
      "  2015 Q1: 1 hours, 0 calm, 0 missing, 100.0 % complete; 100.0 % observed, 0 hours "
      "substituted\n"
      "    2015 第 1 季：1 小時，靜風 0，缺測 0，完整度 100.0 %；觀測完整度 100.0 %，替補 0 "
      "小時\n"
      "  2015 Q2: 1 hours, 0 calm, 1 missing, 0.0 % complete; 0.0 % observed, 1 hours "
      "substituted\n"
      "    2015 第 2 季：1 小時，靜風 0，缺測 1，完整度 0.0 %；觀測完整度 0.0 %，替補 1 "
      "小時\n"
      "  whole period: 2 hours, 0 calm, 1 missing, 50.0 % complete; 50.0 % observed, 1 "
      "hours substituted\n"
      "    全期：2 小時，靜風 0，缺測 1，完整度 50.0 %；觀測完整度 50.0 %，替補 1 小時\n"
      "  WARN: the period ends at 2015-04-01 01, not at hour 24 of a day: METPREP writes whole "
      "days, so the run that wrote these files may have stopped early\n"
      "    WARN：資料期間止於 2015-04-01 01，不是某日的第 24 時：METPREP "
      "都寫出整日，寫出這些檔案的執行可能提早中止\n"
      "  WARN: 2015 Q2 is 0.0 % complete, under 90 %\n"
      "    WARN：2015 第 2 季完整度 0.0 %，低於 90 %\n"
      "  WARN: 2015 Q2 is 0.0 % observed before substitution, under 90 %\n"
      "    WARN：2015 第 2 季替補前的觀測完整度 0.0 %，低於 90 %\n"
      "Every day has a convective mixing height.\n"
      "  每一天都有對流混合層高度。\n");
}

}  // namespace
}  // namespace korvadelin::aermet
