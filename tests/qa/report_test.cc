// The report page and its charts: the page shows the judgement it is handed, and what the
// calendar and the wind-speed chart make of hour 24 and of calms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "checked_inputs.h"
#include "qa/calendar_chart.h"
#include "qa/html_report.h"
#include "qa/html_writer.h"
#include "qa/series_chart.h"
#include "qa/verdict.h"

namespace korvadelin::qa {
namespace {

using testing::Checked;
using testing::clean;
using testing::hour;
using testing::Inputs;
using testing::run;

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

TEST(Report, ShowsTheJudgementItIsHandedAsTheSummaryDoes) {
  Inputs inputs = clean();
  inputs.hours.erase(inputs.hours.begin() + 5);
  Checked checked;
  run(inputs, checked);
  const CheckResult result = checked.result();
  const Assessment judged = assess(result);
  ASSERT_EQ(judged.verdict, Verdict::kWarn);
  ASSERT_FALSE(judged.reasons.empty());
  const std::string html = render_report(result, judged);
  EXPECT_NE(html.find("<span id=\"verdict\" class=\"verdict verdict-warn\">WARN</span>"),
            std::string::npos);
  const std::string code(judged.reasons.front().code());
  EXPECT_NE(html.find("<span class=\"code\">WARN " + code + "</span>"), std::string::npos);
  EXPECT_NE(summary_text(result, judged).find("reason: WARN " + code + ' '), std::string::npos);

  // Neither judges again: a verdict handed without reasons is the one both show.
  const Assessment failed{Verdict::kFail, {}};
  const std::string failed_html = render_report(result, failed);
  EXPECT_NE(failed_html.find("verdict-fail\">FAIL</span>"), std::string::npos);
  EXPECT_EQ(failed_html.find("<ul class=\"reasons\">"), std::string::npos);
  const std::string text = summary_text(result, failed);
  EXPECT_EQ(text.find("reason: "), std::string::npos);
  EXPECT_TRUE(text.ends_with("result: FAIL\n"));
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
    HtmlWriter w;
    write_calendar_year(w, checked.surface.stats(), 2015);
    const std::string html = w.take();
    for (const char* tip :
         {"<title>2015-01-04</title>", "<title>2015-01-05: 24 of 24 hours valid</title>",
          "<title>2015-01-06: 16 of 16 hours valid</title>", "<title>2015-01-07</title>"}) {
      EXPECT_NE(html.find(tip), std::string::npos) << tip;
    }
  }
}

TEST(Report, PlotsCalmHoursAsZeroWithTheirOwnMark) {
  Inputs inputs = clean();
  inputs.hours[10].values[7] = 0.0f;  // two calm hours, read as 0.0
  inputs.hours[11].values[7] = 0.0f;
  inputs.hours[20].values[7] = -999.0f;  // a missing speed, which still breaks the line
  Checked checked;
  run(inputs, checked);
  HtmlWriter w;
  write_series_chart(w, checked.surface.stats().series, kSpeedChannel);
  const std::string chart = part_of(w.take(), "id=\"series-wind-speed\"", "</figure>");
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
  EXPECT_NE(chart.find("<span class=\"calm-key\">"), std::string::npos);
}

}  // namespace
}  // namespace korvadelin::qa
