// The verdict and its reasons, the downstream notes, the form of the summary text, and what the
// report's calendar and wind-speed chart make of hour 24 and of calms.
#include "qa/summary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "qa/html_report.h"

namespace korvadelin::qa {
namespace {

SurfaceRecord hour(std::int32_t day, std::int32_t h) {
  SurfaceRecord record{2015, 1, day, h, {}};
  const std::pair<std::size_t, float> values[] = {{1, 1011.9f}, {2, 1013.4f}, {3, 25.3f},
                                                  {6, 78.0f},   {8, 3.4f},    {9, 120.0f}};
  for (const auto& [value, input] : values) record.values[value - 1] = input;
  return record;
}

UpperAirRecord level(float pressure, std::int32_t height) {
  return {12345, 2015, 1, 5, 0, pressure, height, 10.0f, 5.0f, 200, 3.0f};
}

// Forty clean hours and one clean sounding of five levels, each case changing one thing.
struct Inputs {
  std::vector<SurfaceRecord> hours;
  std::vector<UpperAirRecord> levels;
};

Inputs clean() {
  Inputs inputs;
  for (int h = 1; h <= 24; ++h) inputs.hours.push_back(hour(5, h));
  for (int h = 1; h <= 16; ++h) inputs.hours.push_back(hour(6, h));
  for (const auto& [p, z] : {std::pair{1000.0f, 100},
                             {950.0f, 500},
                             {900.0f, 1000},
                             {850.0f, 1500},
                             {800.0f, 2000},
                             {400.0f, 7000}}) {
    inputs.levels.push_back(level(p, z));
  }
  return inputs;
}

struct Checked {
  SurfaceCheck surface{"sf.txt", nullptr};
  UpperAirCheck upper_air{"up.txt", nullptr};
  CheckResult result() const { return {"sf.txt", "up.txt", surface.stats(), upper_air.stats()}; }
};

void run(const Inputs& inputs, Checked& checked) {
  for (const SurfaceRecord& r : inputs.hours) checked.surface.add(r, TracedRecord{});
  for (const UpperAirRecord& r : inputs.levels) checked.upper_air.add(r, TracedRecord{});
  checked.upper_air.finish();
}

TEST(Assess, GivesTheVerdictAndItsReasons) {
  struct Case {
    const char* what;
    std::function<void(Inputs&)> change;
    Verdict verdict;
    std::vector<std::string> reasons;
  };
  const Case cases[] = {
      {"clean", [](Inputs&) {}, Verdict::kPass, {}},
      {"a gap",
       [](Inputs& in) { in.hours.erase(in.hours.begin() + 5, in.hours.begin() + 7); },
       Verdict::kWarn,
       {"surface 1 gap (2 missing hours)"}},
      {"a duplicate hour",
       [](Inputs& in) { in.hours.insert(in.hours.begin() + 3, hour(5, 3)); },
       Verdict::kWarn,
       {"surface 1 duplicate hour"}},
      {"carried for three hours",
       [](Inputs& in) {
         for (std::size_t k = 5; k < 8; ++k) in.hours[k].values[7] = 0.0f;
       },
       Verdict::kPass,
       {}},
      {"carried for four hours",
       [](Inputs& in) {
         for (std::size_t k = 5; k < 9; ++k) in.hours[k].values[7] = 0.0f;
       },
       Verdict::kWarn,
       {"surface wind carried over 4 hours in a row (more than 3)"}},
      {"wind speed below 90 %",
       [](Inputs& in) {
         for (std::size_t k = 0; k < 40; k += 8) in.hours[k].values[7] = 0.0f;
       },
       Verdict::kFail,
       {"surface 2015-Q1 valid wind speed 87.5 % is below 90 %"}},
      {"temperature below 90 %",
       [](Inputs& in) {
         for (std::size_t k = 0; k < 5; ++k) in.hours[k].values[2] = -999.0f;
       },
       Verdict::kFail,
       {"surface 2015-Q1 valid temperature 87.5 % is below 90 %"}},
      {"wind direction below 90 %",
       [](Inputs& in) {
         for (std::size_t k = 0; k < 40; k += 8) in.hours[k].values[8] = -999.0f;
       },
       Verdict::kFail,
       {"surface 2015-Q1 valid wind direction 87.5 % is below 90 %"}},
      {"no surface hour",
       [](Inputs& in) { in.hours.clear(); },
       Verdict::kFail,
       {"the surface file has no usable data: no hour was read"}},
      {"no sounding",
       [](Inputs& in) { in.levels.pop_back(); },
       Verdict::kFail,
       {"the upper-air file has no usable data: no sounding is written",
        "upper-air sounding open at the end of the file is not written"}},
      {"a short sounding",
       [](Inputs& in) { in.levels.erase(in.levels.begin()); },
       Verdict::kWarn,
       {"upper-air 1 sounding with fewer than 5 levels"}},
      {"pressure rising",
       [](Inputs& in) { in.levels[2].pressure = 960.0f; },
       Verdict::kWarn,
       {"upper-air 1 sounding whose pressure does not fall with height"}},
      {"surface pressure the first stage does not take",
       [](Inputs& in) { in.levels[0].pressure = 1099.9f; },
       Verdict::kWarn,
       {"upper-air first sounding surface pressure 9999.9 hPa is outside 700.0-1099.8 hPa"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Inputs inputs = clean();
    c.change(inputs);
    Checked checked;
    run(inputs, checked);
    const Assessment assessment = assess(checked.result());
    EXPECT_EQ(verdict_name(assessment.verdict), std::string(verdict_name(c.verdict)));
    for (const std::string& reason : c.reasons) {
      EXPECT_NE(std::find(assessment.reasons.begin(), assessment.reasons.end(), reason),
                assessment.reasons.end())
          << reason << "\n"
          << ::testing::PrintToString(assessment.reasons);
    }
    if (c.verdict == Verdict::kPass) {
      EXPECT_TRUE(assessment.reasons.empty());
    }
  }
}

TEST(DownstreamNotes, StateWhetherTheFirstStageRecognisesTheFile) {
  for (const auto& [pressure, recognised] :
       {std::pair{1013.0f, true}, {700.0f, true}, {1099.8f, true}, {1099.9f, false}}) {
    Inputs inputs = clean();
    inputs.levels[0].pressure = pressure;
    Checked checked;
    run(inputs, checked);
    const std::vector<std::string> notes = downstream_notes(checked.result());
    ASSERT_EQ(notes.size(), 5u);
    EXPECT_NE(notes[2].find(recognised ? " recognises" : "does not recognise"), std::string::npos)
        << notes[2];
  }
}

TEST(SummaryText, HoldsOneFactPerLineAndEndsWithTheResult) {
  Inputs inputs = clean();
  inputs.hours.erase(inputs.hours.begin() + 5);
  Checked checked;
  run(inputs, checked);
  const std::string text = summary_text(checked.result());
  std::istringstream lines(text);
  std::string line;
  std::string last;
  std::vector<std::string> keys;
  while (std::getline(lines, line)) {
    const std::size_t colon = line.find(": ");
    ASSERT_NE(colon, std::string::npos) << line;
    keys.push_back(line.substr(0, colon));
    last = line;
  }
  EXPECT_EQ(keys.front(), "surface file");
  EXPECT_EQ(last, "result: WARN");
  EXPECT_NE(text.find("\nsurface gap: 2015-01-05 06 to 2015-01-05 06, 1 hour\n"),
            std::string::npos);
  EXPECT_NE(text.find("\nsurface 2015-Q1 valid temperature: 97.5 % (39 hours)\n"),
            std::string::npos);
  EXPECT_NE(text.find("\nupper-air soundings written: 1\n"), std::string::npos);
  EXPECT_NE(text.find("\nreason: surface 1 gap (1 missing hour)\n"), std::string::npos);
}

// The text of the report's element that opens with `start`, up to `end`.
std::string part_of(const std::string& html, const std::string& start, const std::string& end) {
  const std::size_t begin = html.find(start);
  if (begin == std::string::npos) return "";
  return html.substr(begin, html.find(end, begin) - begin);
}

std::string attribute(const std::string& tag, const std::string& name) {
  const std::string key = ' ' + name + "=\"";
  const std::size_t at = tag.find(key);
  if (at == std::string::npos) return "";
  const std::size_t begin = at + key.size();
  return tag.substr(begin, tag.find('"', begin) - begin);
}

TEST(Report, CountsHour24InTheDayItEnds) {
  // The last hour of the 5th, written as hour 24 of the 5th or as hour 00 of the 6th: either way
  // it ends the 5th, which thus has all its 24 hours, and the 6th its 16.
  for (const bool as_midnight : {false, true}) {
    SCOPED_TRACE(as_midnight ? "written 00" : "written 24");
    Inputs inputs = clean();
    if (as_midnight) inputs.hours[23] = hour(6, 0);
    Checked checked;
    run(inputs, checked);
    const std::string html = render_report(checked.result());
    for (const char* tip :
         {"<title>2015-01-04</title>", "<title>2015-01-05: 24 of 24 hours valid</title>",
          "<title>2015-01-06: 16 of 16 hours valid</title>", "<title>2015-01-07</title>"}) {
      EXPECT_NE(html.find(tip), std::string::npos) << tip;
    }
    EXPECT_NE(html.find("hour 24 belongs to the day it ends"), std::string::npos);
  }
}

TEST(Report, PlotsCalmHoursAsZeroWithTheirOwnMark) {
  Inputs inputs = clean();
  inputs.hours[10].values[7] = 0.0f;  // two calm hours, read as 0.0
  inputs.hours[11].values[7] = 0.0f;
  inputs.hours[20].values[7] = -999.0f;  // a missing speed, which still breaks the line
  Checked checked;
  run(inputs, checked);
  const std::string chart =
      part_of(render_report(checked.result()), "id=\"series-wind-speed\"", "</figure>");
  ASSERT_FALSE(chart.empty());

  // The line's points, run by run: one break, at the missing hour only.
  std::string path = attribute(part_of(chart, "<path class=\"line\"", ">"), "d");
  EXPECT_EQ(std::count(path.begin(), path.end(), 'M'), 2) << path;
  std::replace_if(
      path.begin(), path.end(), [](char c) { return c == 'M' || c == 'L'; }, ' ');
  std::istringstream numbers(path);
  std::vector<std::pair<double, double>> points;
  for (double x = 0, y = 0; numbers >> x >> y;) points.emplace_back(x, y);
  ASSERT_EQ(points.size(), inputs.hours.size() - 1);

  // One ring per calm hour, on the line's point for that hour, below the 3.4 m/s of the others.
  std::vector<std::pair<double, double>> rings;
  for (std::size_t at = chart.find("<circle class=\"calm\""); at != std::string::npos;
       at = chart.find("<circle class=\"calm\"", at + 1)) {
    const std::string tag = chart.substr(at, chart.find('>', at) - at);
    rings.emplace_back(std::stod(attribute(tag, "cx")), std::stod(attribute(tag, "cy")));
  }
  ASSERT_EQ(rings.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_DOUBLE_EQ(rings[k].first, points[10 + k].first);
    EXPECT_DOUBLE_EQ(rings[k].second, points[10 + k].second);
    EXPECT_GT(rings[k].second, points[0].second);  // lower on the chart: 0 m/s
  }
  EXPECT_NE(chart.find("calm hours (speed read as 0.0), plotted as 0 m/s"), std::string::npos);
}

}  // namespace
}  // namespace korvadelin::qa
