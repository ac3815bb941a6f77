// The verdict and its reasons, the downstream notes and the form of the summary text.
#include "qa/summary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "checked_inputs.h"
#include "phase_feed.h"
#include "qa/verdict.h"

namespace korvadelin::qa {
namespace {

using testing::Checked;
using testing::clean;
using testing::hour;
using testing::Inputs;
using testing::level;
using testing::run;

// "SF-GAPS surface 1 gap (2 missing hours)": a reason's code and English text.
std::vector<std::string> reason_lines(const Assessment& assessment) {
  // The assessment's order is kept, so comparing the whole list checks code, wording and order at
  // once, and a missing or an extra reason fails the test too.
  std::vector<std::string> lines;
  for (const Reason& reason : assessment.reasons) {
    lines.push_back(std::string(reason.code()) + ' ' + reason_text(reason, Language::kEnglish));
  }
  return lines;
}

// Each case alters the clean inputs, runs the checks and compares the verdict and the reasons. The
// clean inputs hold 40 surface hours, 2015-01-05 01 to 2015-01-06 16, and one sounding of 5 levels
// followed by the level that closes it. Index k in hours is thus hour k + 1 of the first day for k
// below 24. In a surface record values[0] is the station pressure, values[2] the dry-bulb
// temperature, values[7] the wind speed and values[8] the wind direction.
TEST(Assess, GivesTheVerdictAndItsReasons) {
  // Shared by two cases: index 2 is hour 03, and its 1020.0 hPa is 6.6 hPa above the sea-level
  // 1013.4, over the limit of 3.0.
  const std::string kStationAbove =
      "SF-STATION-ABOVE-SEA-LEVEL surface 1 hour has a station pressure more than 3.0 hPa above "
      "the sea-level pressure, written as valid; first 2015-01-05 03 (record 3, station 1020.0 "
      "hPa, sea level 1013.4 hPa)";
  struct Case {
    const char* what;
    std::function<void(Inputs&)> change;
    Verdict verdict;
    std::vector<std::string> reasons;
    // A case that gives no release is judged for the default one, so a new default can change what
    // the shorter cases should expect, the one named "first pressure, 24142" among them.
    aermet::AermetRelease release = aermet::kDefaultRelease;
  };
  const Case cases[] = {
      {"clean", [](Inputs&) {}, Verdict::kPass, {}},
      {"a gap",
       [](Inputs& in) { in.hours.erase(in.hours.begin() + 5, in.hours.begin() + 7); },
       Verdict::kWarn,
       {"SF-GAPS surface 1 gap (2 missing hours)"}},
      {"a duplicate hour",
       [](Inputs& in) { in.hours.insert(in.hours.begin() + 3, hour(5, 3)); },
       Verdict::kWarn,
       {"SF-DUPLICATE-HOURS surface 1 duplicate hour (an identical copy of the record before "
        "it)"}},
      {"calms carried for three hours",
       [](Inputs& in) {
         // Hours 06 to 08 are calm: three in a row is not more than 3, so SF-CARRIED-RUN stays
         // out.
         for (std::size_t k = 5; k < 8; ++k) in.hours[k].values[7] = 0.0f;
       },
       Verdict::kWarn,
       {"SF-CALM-CARRIED surface 3 calm hours (speed 0.0) reach AERMET 11059 and 16216 with "
        "the previous hour's wind speed from the converter's file (korvadelin-aermet writes them "
        "as calms)"}},
      {"calms carried for four hours",
       [](Inputs& in) {
         // One calm more, hours 06 to 09, passes the limit of 3 and adds the second reason. The
         // wind speed still counts as valid in 36 of 40 hours, 90.0 %, which is not below 90 %, so
         // the verdict stays a warning.
         for (std::size_t k = 5; k < 9; ++k) in.hours[k].values[7] = 0.0f;
       },
       Verdict::kWarn,
       {"SF-CALM-CARRIED surface 4 calm hours (speed 0.0) reach AERMET 11059 and 16216 with "
        "the previous hour's wind speed from the converter's file (korvadelin-aermet writes them "
        "as calms)",
        "SF-CARRIED-RUN surface wind carried over 4 hours in a row (more than 3)"}},
      // Implausible pressures are a warning; impossible temperatures fail, and come first.
      {"a station pressure above the sea-level pressure",
       [](Inputs& in) { in.hours[2].values[0] = 1020.0f; },
       Verdict::kWarn,
       {kStationAbove}},
      {"and a temperature of 70 °C",
       [](Inputs& in) {
         // The two changes are in different hours, 03 and 05: the failing reason is listed ahead
         // of the warning though its record comes later.
         in.hours[2].values[0] = 1020.0f;
         in.hours[4].values[2] = 70.0f;
       },
       Verdict::kFail,
       {"SF-IMPOSSIBLE-TEMPERATURE surface 1 hour has a dry-bulb temperature outside -90 to 60 "
        "°C, written as valid; first 2015-01-05 05 (record 5, 70.0 °C)",
        kStationAbove}},
      {"a calm from 0-9.9° reaches AERMET as a calm",
       [](Inputs& in) {
         // The direction 9.9° is written as 0, which AERMET reads as calm whatever speed was
         // carried into the hour, so neither SF-CALM-CARRIED nor SF-NORTH-AS-CALM is given.
         in.hours[5].values[7] = 0.0f;
         in.hours[5].values[8] = 9.9f;
       },
       Verdict::kPass,
       {}},
      {"winds from 0-9.9°",
       [](Inputs& in) {
         // Both ends of the range and the first value past it: 0.0 and 9.9 are counted, 10.0 is
         // not, which makes 2 hours of the three.
         in.hours[5].values[8] = 0.0f;
         in.hours[6].values[8] = 9.9f;
         in.hours[7].values[8] = 10.0f;
       },
       Verdict::kWarn,
       {"SF-NORTH-AS-CALM surface 2 hours with a wind from 0-9.9° are written with direction 0, "
        "which AERMET 11059 and 16216 read as calm (korvadelin-aermet writes them as 360°)"}},
      {"a high station",
       [](Inputs& in) {
         // All 40 hours are changed, so the count is 40 and the first example is hour 01. Station
         // pressure lost this way brings no SF-INCOMPLETE.
         for (SurfaceRecord& r : in.hours) r.values[0] = 752.3f;
       },
       Verdict::kWarn,
       {"SF-PRESSURE-BELOW-RANGE surface 40 hours have a station pressure below the converter's "
        "range but not below 400.0 hPa, as at a high station: the converter's file writes it as "
        "missing and AERMET 11059 and 16216 then use a sea-level figure (korvadelin-aermet "
        "carries the station pressure); first 2015-01-05 01: 752.3"}},
      {"station pressure written as the missing code",
       [](Inputs& in) { in.hours[3].values[0] = -999.0f; },
       Verdict::kPass,
       {}},
      {"wind speed below 90 %",
       [](Inputs& in) {
         // Indices 0, 8, 16, 24 and 32 are calm, and a calm does not count as valid wind speed: 35
         // of 40 hours is 87.5 %. Being eight hours apart, the calms form no run.
         for (std::size_t k = 0; k < 40; k += 8) in.hours[k].values[7] = 0.0f;
       },
       Verdict::kFail,
       {"SF-INCOMPLETE surface 2015-Q1 valid wind speed 87.5 % is below 90 %",
        // The first hour has no wind to carry yet.
        "SF-CALM-CARRIED surface 4 calm hours (speed 0.0) reach AERMET 11059 and 16216 with "
        "the previous hour's wind speed from the converter's file (korvadelin-aermet writes them "
        "as calms)"}},
      {"temperature below 90 %",
       [](Inputs& in) {
         // Five missing temperatures also leave 35 of 40 hours, 87.5 %, but unlike the calms above
         // they bring no second reason.
         for (std::size_t k = 0; k < 5; ++k) in.hours[k].values[2] = -999.0f;
       },
       Verdict::kFail,
       {"SF-INCOMPLETE surface 2015-Q1 valid temperature 87.5 % is below 90 %"}},
      {"no surface hour",
       [](Inputs& in) { in.hours.clear(); },
       Verdict::kFail,
       {"SF-NO-HOURS the surface file has no usable data: no hour was read"}},
      {"no closing level",
       [](Inputs& in) { in.levels.pop_back(); },
       Verdict::kFail,
       {"UA-NOT-CLOSED the upper-air file has no usable data: no level above 5000 m or below "
        "500 hPa closes a sounding, so 5 levels of 2015-01-05 00 stay one open sounding that is "
        "not written; keep the upper levels of each ascent in the file (korvadelin-aermet ends "
        "each sounding with its observation time and writes it)"}},
      {"soundings run together",
       [](Inputs& in) {
         in.levels.insert(in.levels.end() - 1, in.levels.begin(), in.levels.end() - 1);
         for (std::size_t k = 5; k < 10; ++k) in.levels[k].when.hour = 12;
       },
       Verdict::kFail,
       {"UA-MIXED-TIMES upper-air 1 block holds levels of more than one observation time, "
        "soundings run together because no level closed them: sounding 1 from line 0: "
        "2015-01-05 00 to 2015-01-05 12, 10 levels (korvadelin-aermet writes each observation "
        "time as a sounding of its own)",
        "UA-NON-MONOTONIC upper-air 1 sounding whose pressure does not fall with height"}},
      {"a short sounding",
       [](Inputs& in) { in.levels.erase(in.levels.begin()); },
       Verdict::kWarn,
       {"UA-SHORT-SOUNDINGS upper-air 1 sounding with fewer than 5 levels (korvadelin-aermet "
        "keeps the levels left out for their dew point and names the soundings too short for "
        "AERMET to extend)"}},
      {"first pressure, 24142",
       [](Inputs& in) { in.levels[0].pressure = 699.9f; },
       Verdict::kWarn,
       {"UA-FSL-VARIANT the first sounding's surface pressure 699.9 hPa would stop AERMET 11059 "
        "and 16216 at stage 1: \"E33 Could not determine FSL version (suspect pressure) 6999\"",
        "UA-NON-MONOTONIC upper-air 1 sounding whose pressure does not fall with height"}},
      {"first pressure, 16216",
       [](Inputs& in) { in.levels[0].pressure = 699.9f; },
       Verdict::kFail,
       {"UA-FSL-VARIANT AERMET 16216 stops at stage 1 on the first sounding's surface pressure "
        "699.9 hPa: \"E33 Could not determine FSL version (suspect pressure) 6999\"",
        "UA-NON-MONOTONIC upper-air 1 sounding whose pressure does not fall with height"},
       aermet::AermetRelease::k16216},
      {"first pressure written as missing, 11059",
       [](Inputs& in) { in.levels[0].pressure = 1100.1f; },
       Verdict::kFail,
       {"UA-FSL-VARIANT AERMET 11059 stops at stage 1 on the first sounding's surface pressure "
        "written as missing (99999): \"E33 Could not determine FSL version (missing pressure) "
        "99999\""},
       aermet::AermetRelease::k11059},
      {"invalid dates",
       [](Inputs& in) {
         // Hours 05 and 06 lose their valid dates, so they are counted as bad and also leave a gap
         // of 2 hours in the series.
         in.hours[4].when.month = 13;
         in.hours[5].when.hour = 25;
       },
       Verdict::kWarn,
       {"SF-GAPS surface 1 gap (2 missing hours)",
        "SF-BAD-DATES surface 2 hours with an invalid or unwritable date"}},
      {"hours numbered 00-23",
       [](Inputs& in) {
         // The series has one hour 24, that of 2015-01-05. It becomes hour 00 of the 6th, the same
         // moment, so no gap appears. Adding 1 to the day is enough because the month does not end
         // there.
         for (SurfaceRecord& r : in.hours) {
           if (r.when.hour == 24) r = hour(r.when.day + 1, 0);
         }
       },
       Verdict::kWarn,
       {"SF-HOURS-00-23 surface hours are numbered 00-23; AERMET counts 01-24 and takes an hour "
        "00 as hour 24 of the day before, so check that hour 00 is the hour ending at midnight"}},
      {"temperature from the pressure column",
       [](Inputs& in) { in.hours[7].values[2] = 1013.2f; },
       Verdict::kFail,
       {"SF-IMPOSSIBLE-TEMPERATURE surface 1 hour has a dry-bulb temperature outside -90 to "
        "60 °C, written as valid; first 2015-01-05 08 (record 8, 1013.2 °C)"}},
      {"periods apart",
       [](Inputs& in) {
         // The whole sounding moves to June, so it stays in one piece and the lack of overlap is
         // the one reason given.
         for (UpperAirRecord& r : in.levels) r.when.month = 6;
       },
       Verdict::kFail,
       {"XF-NO-OVERLAP the surface and upper-air periods do not overlap (surface 2015-01-05 01 "
        "to 2015-01-06 16, upper air 2015-06-05 00 to 2015-06-05 00), so AERMET has no sounding "
        "for any surface hour"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Inputs and Checked are new for each case, since change edits the inputs in place and the
    // figures gathered by a run stay in its Checked.
    Inputs inputs = clean();
    c.change(inputs);
    Checked checked;
    run(inputs, checked);
    CheckResult result = checked.result();
    // Set after the run, which takes no release: the figures gathered are the same for each
    // release, and it is assess that turns them into different reasons.
    result.release = c.release;
    const Assessment assessment = assess(result);
    // Names are compared rather than enum values, so a mismatch prints words instead of numbers.
    EXPECT_EQ(verdict_name(assessment.verdict), std::string(verdict_name(c.verdict)));
    EXPECT_EQ(reason_lines(assessment), c.reasons);
  }
}

// A program that writes its own soundings leaves out the reasons about the converter's
// assembly and judges by the others; the reasons left aside are handed back.
TEST(Assess, LeavesTheConvertersAssemblyAside) {
  // kept and left_aside hold codes alone; the wording is checked by the table above. The verdict
  // is that of the kept reasons: with UA-NOT-CLOSED set aside, the missing closing level that
  // fails above becomes a pass here.
  const struct {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; a lambda with a
    // capture would not convert to it.
    void (*change)(Inputs&);
    Verdict verdict;
    std::vector<std::string> kept;
    std::vector<std::string> left_aside;
  } cases[] = {
      {"no closing level",
       [](Inputs& in) { in.levels.pop_back(); },
       Verdict::kPass,
       {},
       {"UA-NOT-CLOSED"}},
      {"soundings run together",
       [](Inputs& in) {
         in.levels.insert(in.levels.end() - 1, in.levels.begin(), in.levels.end() - 1);
         for (std::size_t k = 5; k < 10; ++k) in.levels[k].when.hour = 12;
       },
       Verdict::kWarn,
       {"UA-NON-MONOTONIC"},
       {"UA-MIXED-TIMES"}},
      {"a short sounding and an incomplete quarter",
       [](Inputs& in) {
         in.levels.erase(in.levels.begin());
         // Setting the short sounding aside does not soften the verdict: 35 of 40 valid
         // temperatures, 87.5 %, still fails.
         for (std::size_t k = 0; k < 5; ++k) in.hours[k].values[2] = -999.0f;
       },
       Verdict::kFail,
       {"SF-INCOMPLETE"},
       {"UA-SHORT-SOUNDINGS"}},
  };
  const auto codes = [](const std::vector<Reason>& reasons) {
    std::vector<std::string> out;
    for (const Reason& reason : reasons) out.emplace_back(reason.code());
    return out;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Inputs inputs = clean();
    c.change(inputs);
    Checked checked;
    run(inputs, checked);
    // Filled by without_converter_assembly; a new vector for each case keeps the codes of one case
    // out of the next.
    std::vector<Reason> left_aside;
    const Assessment own = without_converter_assembly(assess(checked.result()), left_aside);
    EXPECT_EQ(verdict_name(own.verdict), std::string(verdict_name(c.verdict)));
    EXPECT_EQ(codes(own.reasons), c.kept);
    // With both lists compared, a reason that vanished, or that stood in both, would show.
    EXPECT_EQ(codes(left_aside), c.left_aside);
  }
}

TEST(Assess, CountsAnHourWithAnInvalidAndAnUnwritableDateOnce) {
  Inputs inputs = clean();
  inputs.hours[3].when.year = 1999;  // a real date, but not in two digits
  inputs.hours[4].when.month = 13;   // not a date
  inputs.hours[5].when.year = 1999;  // both
  inputs.hours[5].when.month = 13;
  Checked checked;
  run(inputs, checked);
  const SurfaceStats& s = checked.surface.stats();
  EXPECT_EQ(s.unwritable_dates, 2);
  EXPECT_EQ(s.invalid_dates, 2);
  // Hour 06 is in both counts above and must be taken once: 2 + 2 - 1 = 3.
  EXPECT_EQ(s.bad_date_hours, 3);
  // 24142 reads four-digit years, from the files korvadelin-aermet writes for it.
  for (const auto& [release, expected] : {std::pair{aermet::AermetRelease::k16216, "3 hours"},
                                          {aermet::AermetRelease::k11059, "3 hours"},
                                          {aermet::AermetRelease::k24142, "2 hours"}}) {
    // For 24142 the year 1999 is no obstacle, so hour 04 drops out and 2 hours remain: 05 and 06,
    // which month 13 spoils under each of the three releases.
    SCOPED_TRACE(aermet::release_name(release));
    CheckResult result = checked.result();
    result.release = release;
    const std::vector<std::string> lines = reason_lines(assess(result));
    // Looks for this one line in the list, since the bad hours can bring other reasons with them,
    // such as a gap.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "SF-BAD-DATES surface " + std::string(expected) +
                            " with an invalid or unwritable date"),
              lines.end());
  }
}

// Moving both files to 1988 keeps their periods overlapping. The same result is then judged twice
// with only the release changed: it passes for the default one, while for 16216 all 40 hours have
// an unwritable date.
TEST(Assess, TakesFourDigitYearsFor24142Only) {
  Inputs inputs = clean();
  for (SurfaceRecord& r : inputs.hours) r.when.year = 1988;
  for (UpperAirRecord& r : inputs.levels) r.when.year = 1988;
  Checked checked;
  run(inputs, checked);
  CheckResult result = checked.result();
  EXPECT_EQ(assess(result).verdict, Verdict::kPass);
  result.release = aermet::AermetRelease::k16216;
  EXPECT_EQ(
      reason_lines(assess(result)),
      std::vector<std::string>{"SF-BAD-DATES surface 40 hours with an invalid or unwritable date"});
}

TEST(Assess, FailsTwoDifferentRecordsForOneHourNamingBoth) {
  Inputs inputs = clean();
  // Hour 12 then stands at indices 11 and 12 and hour 13 is absent, which gives one conflict and
  // one gap of 1 hour.
  SurfaceRecord mislabelled = inputs.hours[12];  // hour 13 labelled 12
  mislabelled.when.hour = 12;
  inputs.hours[12] = mislabelled;
  // Makes the two records for hour 12 differ in a value; an identical pair counts as a duplicate
  // hour instead, as the copy of hour 20 below does.
  inputs.hours[12].values[2] = 27.5f;
  inputs.hours.insert(inputs.hours.begin() + 20, inputs.hours[19]);  // an identical copy
  Checked checked;
  // Fed by hand so that each record carries its own line, k + 1: the pair at indices 11 and 12 is
  // named as (12, 13) in the reason.
  testing::SurfaceFeed surface(checked.surface);
  for (std::size_t k = 0; k < inputs.hours.size(); ++k) {
    surface.add(inputs.hours[k], testing::traced_at(static_cast<std::int64_t>(k + 1)));
  }
  testing::UpperAirFeed upper_air(checked.upper_air);
  for (const UpperAirRecord& r : inputs.levels) upper_air.add(r);
  // Comes after the last level and before result() is taken for the assessment.
  checked.upper_air.finish();
  const Assessment assessment = assess(checked.result());
  EXPECT_EQ(assessment.verdict, Verdict::kFail);
  EXPECT_EQ(reason_lines(assessment),
            (std::vector<std::string>{
                "SF-CONFLICTING-HOURS surface 1 hour is given by two different records in a row, "
                "and AERMET keeps only the later, so an observed hour is lost or misplaced; first "
                "2015-01-05 12 (12, 13) (the lines of both records in brackets)",
                "SF-GAPS surface 1 gap (1 missing hour)",
                "SF-DUPLICATE-HOURS surface 1 duplicate hour (an identical copy of the record "
                "before it)"}));
}

TEST(Assess, NamesTheClockTheHoursSeemIn) {
  // Eight days of hours labelled in UTC at a station at UTC+8.
  Inputs inputs;
  for (int day = 1; day <= 8; ++day) {
    for (int h = 1; h <= 24; ++h) {
      SurfaceRecord r = testing::valid_hour({2015, 1, day, h});
      // The mean is 30.0 at hour 06 and 20.0 at the others, so the range is 10.0 °C and the peak
      // lies at 6; moved by 8 hours it falls at 14.
      r.values[2] = h == 6 ? 30.0f : 20.0f;  // warmest at 06 as labelled
      inputs.hours.push_back(r);
    }
  }
  // The clean sounding is of 2015-01-05, inside the eight days, so XF-NO-OVERLAP does not join the
  // expected reason.
  inputs.levels = clean().levels;
  Checked checked;
  run(inputs, checked);
  const std::string qa_words =
      "SF-HOURS-NOT-LOCAL surface hours do not look like local standard time: the mean "
      "temperature by hour of the day (over 8 days, range 10.0 °C) peaks at hour 6, far from "
      "the afternoon; adding +8 hours would put the peak at 14";
  CheckResult result = checked.result();
  EXPECT_EQ(reason_lines(assess(result)), std::vector<std::string>{qa_words});
  // With the offset given, the text can name the clock: +8 less the shift of 8 hours is UTC+0. The
  // verdict remains a warning.
  result.utc_offset = 8;
  EXPECT_EQ(reason_lines(assess(result)),
            std::vector<std::string>{qa_words +
                                     " (with --utc-offset +8 the hours look labelled in UTC+0)"});
  EXPECT_EQ(assess(result).verdict, Verdict::kWarn);
}

// The surface pressure of the first sounding decides: 700.0 and 1099.8 are still recognised,
// 1099.9 is not. The note has to say so in both languages.
TEST(DownstreamNotes, StateWhetherTheFirstStageRecognisesTheFile) {
  for (const auto& [pressure, recognised] :
       {std::pair{1013.0f, true}, {700.0f, true}, {1099.8f, true}, {1099.9f, false}}) {
    Inputs inputs = clean();
    inputs.levels[0].pressure = pressure;
    Checked checked;
    run(inputs, checked);
    const std::vector<Note> notes = downstream_notes(checked.result());
    // Stops the test unless there is exactly one such note, so the find_if below cannot return
    // end() and be dereferenced.
    ASSERT_EQ(std::count_if(notes.begin(), notes.end(),
                            [](const Note& n) { return n.kind == NoteKind::kFirstSounding; }),
              1);
    const Note& note = *std::find_if(notes.begin(), notes.end(), [](const Note& n) {
      return n.kind == NoteKind::kFirstSounding;
    });
    // "does not recognise" lacks the final s, so it cannot match " recognises" and the two
    // outcomes stay apart.
    EXPECT_NE(note.english.find(recognised ? " recognises" : "does not recognise"),
              std::string::npos)
        << note.english;
    EXPECT_NE(note.chinese.find(recognised ? "可以" : "無法"), std::string::npos);
  }
}

TEST(SummaryText, HoldsOneFactPerLineAndEndsWithTheResult) {
  Inputs inputs = clean();
  // Without hour 06 the series has one gap of 1 hour, and 39 of its 40 hours have a temperature,
  // 97.5 %.
  inputs.hours.erase(inputs.hours.begin() + 5);
  Checked checked;
  run(inputs, checked);
  const std::string text = summary_text(checked.result(), assess(checked.result()));
  std::istringstream lines(text);
  std::string line;
  std::string last;
  std::vector<std::string> keys;
  while (std::getline(lines, line)) {
    const std::size_t colon = line.find(": ");
    // The Chinese lines of the notes and reasons are passed over, so neither keys nor last takes
    // them up.
    if (line.starts_with("註: ") || line.starts_with("理由: ")) continue;
    ASSERT_NE(colon, std::string::npos) << line;
    keys.push_back(line.substr(0, colon));
    last = line;
  }
  EXPECT_EQ(keys.front(), "AERMET release judged for");
  EXPECT_EQ(last, "result: WARN");
  // The line feeds at both ends pin the whole line: extra words before or after it would fail the
  // search.
  EXPECT_NE(text.find("\nsurface gap: 2015-01-05 06 to 2015-01-05 06, 1 hour\n"),
            std::string::npos);
  EXPECT_NE(text.find("\nsurface 2015-Q1 valid temperature: 97.5 % (39 hours)\n"),
            std::string::npos);
  EXPECT_NE(text.find("\nupper-air soundings written: 1\n"), std::string::npos);
  // Both languages are in one search string, so the Chinese line must follow its English one
  // directly.
  EXPECT_NE(text.find("\nreason: WARN SF-GAPS surface 1 gap (1 missing hour)\n"
                      "理由: WARN SF-GAPS 地面有 1 個缺口（缺 1 小時）\n"),
            std::string::npos);
}

TEST(SummaryText, CountsWhatTheConvertersFileLosesForAermet) {
  Inputs inputs = clean();
  inputs.hours[5].values[7] = 0.0f;    // calm, written with 3.4 m/s
  inputs.hours[7].values[8] = 5.0f;    // written with direction 0
  inputs.hours[9].values[0] = 752.3f;  // written as missing
  Checked checked;
  run(inputs, checked);
  const std::string text = summary_text(checked.result(), assess(checked.result()));
  // Each entry starts and ends with a line feed, and an entry of several lines is found only if
  // they stand together in this order. The three altered hours are separate, so each count is 1,
  // and so is the longest calm run.
  for (const char* line :
       {"\nsurface hours with station pressure lost below the written range: 1\n"
        "surface station pressure lost: 2015-01-05 10: 752.3\n",
        "\nsurface calm hours in the input (speed 0.0): 1\n"
        "surface longest calm run: 1\n"
        "surface calm hours written with the previous hour's wind: 1\n"
        "surface hours with a wind from 0-9.9 degrees written as direction 0: 1\n",
        "\n理由: WARN SF-CALM-CARRIED 地面有 1 個靜風小時（風速 0.0）在轉換程式的輸出檔中帶著前一"
        "小時的風速進入 AERMET 11059 與 16216（korvadelin-aermet 會把它們寫成靜風）\n",
        "\n理由: WARN SF-NORTH-AS-CALM 地面有 1 小時的風向在 0-9.9° 之間，轉換程式寫出的風向為 0，"
        "AERMET 11059 與 16216 會讀成靜風（korvadelin-aermet 會寫成 360°）\n",
        "\n理由: WARN SF-PRESSURE-BELOW-RANGE 地面有 1 小時的測站氣壓低於轉換程式的範圍但不低於 "
        "400.0 hPa（如高山測站）：轉換程式的輸出檔把它寫成缺值，AERMET 11059 與 16216 隨即改用"
        "海平面的數值（korvadelin-aermet 會保留測站氣壓）；第一處：2015-01-05 10: 752.3\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  // The result has to close the text, and warnings without a failing reason leave it at WARN.
  EXPECT_TRUE(text.ends_with("result: WARN\n"));
}

}  // namespace
}  // namespace korvadelin::qa
