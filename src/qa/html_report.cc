/*
 * Turns a CheckResult into one bilingual HTML page with its style sheet and SVG charts inline.
 * write_report() assesses the result once and lets the section writers add to a shared HtmlWriter
 * in page order; each finished stretch goes to the caller's sink, and render_report() is the
 * variant that gathers the parts into a string. The calendar has a writer of its own and hands
 * over a year at a time, so the shared writer must be emptied before it starts. Fixed markup goes
 * out through raw(), while names, facts and messages from the result go through text(), element()
 * or attribute(). The charts share small helpers for text, lines and axes, and SVG paints in
 * document order, so the order of calls decides what lies on top.
 */
#include "qa/html_report.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <optional>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "qa/html_writer.h"
#include "qa/svg.h"
#include "qa/thresholds.h"
#include "qa/verdict.h"

namespace korvadelin::qa {
namespace {

// Hour numbers are day numbers times this, so multiples of it fall on hour 0 of a day.
constexpr std::int64_t kHoursPerDay = 24;

// The class names are a contract with the writers below: verdict_class() composes the
// verdict-pass, verdict-warn and verdict-fail names, and the charts use grid, axis, swatch and
// legend. In print the badge swaps its fill for a border, since browsers often leave backgrounds
// out on paper and white text would then vanish.
constexpr std::string_view kStyle = R"(
:root { color-scheme: light; }
body { font-family: system-ui, "Noto Sans CJK TC", "AR PL UMing TW", sans-serif; margin: 24px;
       color: #1b1b1b; background: #fff; max-width: 1160px; }
h1 { font-size: 1.6em; margin: 0 0 8px; }
h2 { font-size: 1.25em; border-bottom: 1px solid #ccc; padding-bottom: 4px; margin-top: 32px; }
.files { color: #444; margin: 0 0 8px; }
.verdict { display: inline-block; font-weight: bold; padding: 4px 14px; border-radius: 4px;
           color: #fff; }
.verdict-pass { background: #1a7f37; }
.verdict-warn { background: #b35900; }
.verdict-fail { background: #b3261e; }
figure { margin: 16px 0; }
figcaption { font-weight: bold; margin-bottom: 4px; }
svg { max-width: 100%; height: auto; font-size: 12px; }
svg text { fill: #1b1b1b; }
.axis line, .axis path { stroke: #333; }
.grid { stroke: #e2e2e2; }
.legend { color: #444; font-size: 0.9em; margin: 4px 0; }
.swatch { display: inline-block; width: 12px; height: 12px; margin: 0 4px 0 12px;
          vertical-align: middle; border: 1px solid #999; }
table { border-collapse: collapse; width: 100%; font-size: 0.92em; }
th, td { border: 1px solid #ccc; padding: 3px 8px; text-align: left; vertical-align: top; }
th { background: #f2f2f2; }
.zh { color: #555; }
.profiles { display: flex; flex-wrap: wrap; gap: 12px; }
@media print {
  body { margin: 0; max-width: none; }
  figure, section { break-inside: avoid; }
  .verdict { border: 2px solid #000; color: #000; background: none; }
}
)";

// Light to dark with rising speed. The wedges and the legend use the same index, so a colour means
// the same class in both.
constexpr std::array<std::string_view, kSpeedClasses> kSpeedColours{
    "#c6dbef", "#9ecae1", "#6baed6", "#4292c6", "#2171b5", "#084594"};
// These hold HTML entities and must be written with raw(); as plain text the ampersands would
// show. The limits have to agree with the classes by which rose.counts was filled.
constexpr std::array<std::string_view, kSpeedClasses> kSpeedLabels{
    "&lt; 2.1",      "2.1&#8211;3.6",  "3.6&#8211;5.7",
    "5.7&#8211;8.8", "8.8&#8211;11.1", "&#8805; 11.1"};
// Clockwise from north in steps of 22.5°, so index 4 is 90°, east. write_wind_rose() derives the
// angle from the same index.
constexpr std::array<std::string_view, kRoseSectors> kSectorNames{
    "N 北", "NNE", "NE", "ENE", "E 東", "ESE", "SE", "SSE",
    "S 南", "SSW", "SW", "WSW", "W 西", "WNW", "NW", "NNW"};

// The fixed words of one series chart. The id becomes the figure's HTML id, so it must be unique
// on the page.
struct SeriesStyle {
  std::string_view id;
  std::string_view title;  // English and Traditional Chinese
  std::string_view axis;   // the same, short enough for the vertical axis
  std::string_view unit;
};
// Row k describes channel k of a bucket's cells, so the order must follow the channels. The row at
// kSpeedChannel has to be the wind speed, as the calm rings are drawn on that chart.
constexpr std::array<SeriesStyle, kSeriesChannels> kSeriesStyles{{
    {"series-temperature", "Dry-bulb temperature 乾球溫度", "Temperature 溫度", "°C"},
    {"series-pressure", "Station pressure 測站氣壓", "Pressure 氣壓", "hPa"},
    {"series-wind-speed", "Wind speed 風速", "Wind speed 風速", "m/s"},
}};

// Completeness classes of the calendar, from full to empty.
struct ShareClass {
  // Inclusive lower limit in thousandths of the expected hours.
  std::int64_t lowest_permille;
  std::string_view colour;
  std::string_view label;
};
// Must run from the highest limit to the lowest, because share_class() takes the first row that
// fits. The limit 1 stands for "more than nothing": a single valid hour of 24 already gives 41
// thousandths, so only a day with no valid hour reaches the last row.
constexpr std::array<ShareClass, 6> kShareClasses{{
    {1000, "#1a9850", "100 %"},
    {900, "#91cf60", "&#8805; 90 %"},
    {750, "#fee08b", "&#8805; 75 %"},
    {500, "#fc8d59", "&#8805; 50 %"},
    {1, "#d73027", "&gt; 0 %"},
    {0, "#67001f", "0 %"},
}};
// Kept out of the share classes so that a day the file does not cover cannot be mistaken for a
// covered day with 0 %.
constexpr std::string_view kOutsideColour = "#f7f7f7";

constexpr std::array<std::string_view, 12> kMonthLabels{
    "Jan 1月", "Feb 2月", "Mar 3月", "Apr 4月",  "May 5月",  "Jun 6月",
    "Jul 7月", "Aug 8月", "Sep 9月", "Oct 10月", "Nov 11月", "Dec 12月"};

// The point is the text's baseline, which is why callers add about 4 to y to centre a label on a
// line. `extra` goes into the tag unescaped and must be ready-made attributes from the code;
// `text` may be anything.
void text_at(HtmlWriter& w, double x, double y, std::string_view text,
             std::string_view extra = "") {
  w.raw("<text x=\"" + number(x) + "\" y=\"" + number(y) + "\"");
  if (!extra.empty()) w.raw(" ").raw(extra);
  w.raw(">").text(text).raw("</text>");
}

void line_at(HtmlWriter& w, double x1, double y1, double x2, double y2, std::string_view cls) {
  w.raw("<line class=\"")
      .raw(cls)
      .raw("\" x1=\"" + number(x1) + "\" y1=\"" + number(y1) + "\" x2=\"" + number(x2) +
           "\" y2=\"" + number(y2) + "\"/>");
}

// Leaves the svg element open, and the caller has to write the closing tag. The viewBox equals the
// pixel size, so one drawing unit is one pixel until the style sheet's max-width shrinks the chart
// on a narrow page.
void open_svg(HtmlWriter& w, std::string_view cls, int width, int height, std::string_view label) {
  const std::string width_text = std::to_string(width);
  const std::string height_text = std::to_string(height);
  w.raw("<svg class=\"")
      .raw(cls)
      .raw("\" viewBox=\"0 0 " + width_text + ' ' + height_text + "\" width=\"" + width_text +
           "\" height=\"" + height_text + "\" role=\"img\"");
  // With role="img" a screen reader announces the chart as one picture under this label.
  w.attribute("aria-label", label).raw(">");
}

// ---- wind rose ----

struct Point {
  double x;
  double y;
};

// Takes compass degrees: 0 points up and angles grow clockwise.
Point polar(Point centre, double radius, double degrees) {
  const double angle = degrees * std::numbers::pi / 180.0;
  // Sine goes with x and cosine with y to start from north, and the minus is there because y grows
  // downwards in SVG. From centre (280, 285) with radius 210, 0° gives (280, 75) and 90° gives
  // (490, 285).
  return {centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle)};
}

// Draws a slice of a ring between two radii and two angles, from its four corners.
void wedge(HtmlWriter& w, Point centre, double inner, double outer, double from, double to,
           std::string_view colour) {
  const Point a = polar(centre, inner, from);
  const Point b = polar(centre, outer, from);
  const Point c = polar(centre, outer, to);
  const Point d = polar(centre, inner, to);
  // The path goes out along the `from` side, clockwise along the outer arc (sweep flag 1), in
  // along the `to` side and back along the inner arc (sweep flag 0). The large-arc flag is 0 in
  // both, so a slice must span less than 180°; the rose's slices span 19.35°.
  w.raw("<path class=\"sector\" fill=\"")
      .raw(colour)
      .raw("\" stroke=\"#fff\" d=\"M" + number(a.x) + ' ' + number(a.y) + " L" + number(b.x) + ' ' +
           number(b.y) + " A" + number(outer) + ' ' + number(outer) + " 0 0 1 " + number(c.x) +
           ' ' + number(c.y) + " L" + number(d.x) + ' ' + number(d.y) + " A" + number(inner) + ' ' +
           number(inner) + " 0 0 0 " + number(a.x) + ' ' + number(a.y) + " Z\"/>");
}

// ---- time axis ----

// Ticks of a time axis from `first` to `last` (hour numbers): round hours or days for short
// spans, month starts for spans of months, and year starts beyond.
struct TimeTick {
  std::int64_t hour;
  std::string label;
};

// Tries three kinds of step in turn, hours, months and years, and returns with the first that
// keeps the axis uncrowded. The ticks may start after `first` and stop before `last`, since they
// sit on round times.
std::vector<TimeTick> time_ticks(std::int64_t first, std::int64_t last) {
  constexpr std::int64_t kMostTicks = 8;
  std::vector<TimeTick> ticks;
  const std::int64_t span = last - first;
  // Steps rise, so the finest one that fits wins. A span of 100 hours gives 16 at step 6, too
  // many, and 8 at step 12, which is taken. The coarsest step is 336 hours, so spans of 3024 hours
  // and more fall through to the months.
  for (std::int64_t step : {1, 2, 3, 6, 12, 24, 48, 96, 7 * 24, 14 * 24}) {
    if (span / step > kMostTicks) continue;
    // Rounds `first` up to a multiple of the step: 50 with step 12 starts at 60.
    for (std::int64_t hour = (first + step - 1) / step * step; hour <= last; hour += step) {
      const DateHour when = date_hour_of(hour);
      const std::string date = format_date(when);
      // Steps under a day need the hour in the label, so the year and its separator are cut off
      // the date to keep it short. From a day upwards the full date is used.
      ticks.push_back(
          {hour, step < kHoursPerDay ? date.substr(5) + ' ' + format_hour(when.hour) : date});
    }
    return ticks;
  }
  // Months differ in length, so from here on the ticks are counted on the calendar and turned into
  // hour numbers one by one.
  const DateHour from = date_hour_of(first);
  const DateHour to = date_hour_of(last);
  const std::int64_t months = (to.year - from.year) * 12 + (to.month - from.month);
  for (std::int32_t step : {1, 2, 3, 6}) {
    if (months / step > kMostTicks) continue;
    // Months are numbered through as year * 12 + month, which lets the loop cross a new year
    // without a special case.
    for (std::int64_t k = std::int64_t{from.year} * 12 + from.month;
         k <= std::int64_t{to.year} * 12 + to.month; ++k) {
      // Month runs from 1 to 12, so 1 is taken off before dividing. December 2024 is 24300, and
      // 24299 / 12 gives 2024 with remainder 11, month 12; without the 1 it would come out as
      // month 0 of 2025.
      const auto year = static_cast<std::int32_t>((k - 1) / 12);
      const auto month = static_cast<std::int32_t>((k - 1) % 12 + 1);
      // Counts from January, so step 3 gives January, April, July and October whatever month the
      // data begin in.
      if ((month - 1) % step != 0) continue;
      const std::int64_t hour = day_number(year, month, 1) * kHoursPerDay;
      // The month that holds `first` usually starts before it, and that tick would lie left of the
      // axis.
      if (hour < first || hour > last) continue;
      ticks.push_back({hour, format_date({year, month, 1, 0}).substr(0, 7)});
    }
    return ticks;
  }
  std::int32_t step = 1;
  // Keeps the last candidate when none is coarse enough, so the step is never 0.
  for (std::int32_t candidate : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000}) {
    step = candidate;
    // For 30 years, step 1 gives 30 and step 2 gives 15, both too many; step 5 gives 6 and ends
    // the search.
    if ((to.year - from.year) / step <= kMostTicks) break;
  }
  // Rounds up to a multiple of the step, so 2013 with step 5 starts at 2015.
  for (std::int32_t year = (from.year + step - 1) / step * step; year <= to.year; year += step) {
    const std::int64_t hour = day_number(year, 1, 1) * kHoursPerDay;
    if (hour >= first && hour <= last) ticks.push_back({hour, std::to_string(year)});
  }
  return ticks;
}

// ---- shares ----

const ShareClass& share_class(std::int64_t valid, std::int64_t expected) {
  // A count above the expected hours is cut to it and reads as full. With nothing expected the
  // share is 0, which also avoids dividing by zero. 22 of 24 hours give 916 and the class from 90
  // %.
  const std::int64_t permille = expected > 0 ? std::min(valid, expected) * 1000 / expected : 0;
  for (const ShareClass& share : kShareClasses) {
    if (permille >= share.lowest_permille) return share;
  }
  // Zero is the lowest limit, so a count of 0 or more has found its row in the loop; this return
  // gives the function a value on the remaining path.
  return kShareClasses.back();
}

// The class of the verdict's badge: "verdict verdict-fail".
std::string verdict_class(Verdict verdict) {
  std::string name = verdict_name(verdict);
  // tolower() is undefined for negative values, and char may be signed, so each character passes
  // through unsigned char first.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return "verdict verdict-" + name;
}

// English and its Traditional Chinese, one under the other.
void both_languages(HtmlWriter& w, std::string_view english, std::string_view chinese) {
  // The lang attribute tells browsers and screen readers that this part is Traditional Chinese,
  // which affects the choice of glyphs and voice.
  w.text(english).element("<br><span class=\"zh\" lang=\"zh-Hant\">", chinese, "</span>");
}

void write_header(HtmlWriter& w, const CheckResult& result, const Assessment& assessment) {
  w.raw("<header><h1>korvadelin-qa: quality report <span class=\"zh\">品質報告</span></h1>");
  w.element("<p class=\"files\">Surface file 地面檔: <code>", result.surface_file,
            "</code><br>Upper-air file 探空檔: <code>")
      .text(result.upper_air_file)
      .raw("</code></p>");
  // Provenance is optional: a null pointer leaves out the whole paragraph with program, time,
  // release, sizes and hashes.
  if (const Provenance* p = result.provenance; p != nullptr) {
    w.element("<p class=\"provenance\">", p->program, ", ")
        .text(p->checked_at)
        .raw("; AERMET ")
        .text(release_name(result.release))
        .raw("<br>Surface file 地面檔: ")
        .text(std::to_string(p->surface.bytes))
        .element(" bytes, SHA-256 <code>", p->surface.sha256, "</code><br>Upper-air file 探空檔: ")
        .text(std::to_string(p->upper_air.bytes))
        .element(" bytes, SHA-256 <code>", p->upper_air.sha256, "</code></p>");
  }
  w.raw("<p>Result 結果: <span id=\"verdict\"")
      .attribute("class", verdict_class(assessment.verdict))
      .element(">", verdict_name(assessment.verdict), "</span></p>");
  // Without a reason the list is left out, so the page has no empty ul element.
  if (!assessment.reasons.empty()) {
    w.raw("<ul class=\"reasons\">");
    for (const Reason& reason : assessment.reasons) {
      w.element("<li><span class=\"code\">", severity_name(reason.severity()), " ")
          .text(reason.code())
          .raw("</span> ");
      // The reason is expanded twice from the same facts, so both languages carry the same
      // numbers.
      both_languages(w, reason_text(reason, Language::kEnglish),
                     reason_text(reason, Language::kChinese));
      w.raw("</li>");
    }
    w.raw("</ul>");
  }
  w.raw("</header>\n");
}

void write_notes(HtmlWriter& w, const CheckResult& result) {
  w.raw(
      "<section id=\"notes\"><h2>Downstream notes <span class=\"zh\">下游注意事項</span></h2><ul>");
  for (const Note& note : downstream_notes(result)) {
    w.raw("<li>");
    both_languages(w, note.english, note.chinese);
    w.raw("</li>");
  }
  w.raw("</ul></section>\n");
}

void write_summary_table(HtmlWriter& w, const CheckResult& result) {
  w.raw(
      "<section id=\"summary\"><h2>Summary <span class=\"zh\">摘要</span></h2>"
      "<table><thead><tr><th>Fact <span class=\"zh\">項目</span></th><th>Value <span "
      "class=\"zh\">數值</span></th></tr></thead><tbody>");
  for (const Fact& fact : summary_facts(result)) {
    w.element("<tr><td>", fact.key, "</td><td>").text(fact.value).raw("</td></tr>");
  }
  w.raw("</tbody></table></section>\n");
}

// Works in two passes: the first finds the busiest sector to set the scale of the rings, the
// second stacks the speed classes of each sector outwards from the calm circle.
void write_wind_rose(HtmlWriter& w, const WindRose& rose) {
  constexpr int kSize = 560;
  constexpr Point kCentre{280.0, 285.0};
  // Shares start at this radius and not at the centre, which leaves room for the calm figure. The
  // length of a spoke shows its share; its area does not.
  constexpr double kCalmRadius = 24.0;
  constexpr double kOuterRadius = 210.0;
  constexpr double kSectorSpan = 360.0 / static_cast<double>(kRoseSectors);
  constexpr double kWedgeShare = 0.86;  // of the sector's angle, leaving a gap between wedges

  const std::int64_t total = rose.total();
  w.raw(
       "<figure class=\"chart\" id=\"wind-rose\"><figcaption>Wind rose <span "
       "class=\"zh\">風花圖</span>: ")
      .text(std::to_string(total))
      .raw(
          " hours with a valid wind or a calm <span "
          "class=\"zh\">有效風或靜風的小時數</span></figcaption>");
  open_svg(w, "wind-rose", kSize, kSize, "Wind rose");
  // The percentages below divide by the total, so an empty rose ends here, with the svg and figure
  // closed first.
  if (total == 0) {
    text_at(w, kCentre.x, kCentre.y, "No valid wind hours 無有效風資料", "text-anchor=\"middle\"");
    w.raw("</svg></figure>\n");
    return;
  }
  // The sum over all speed classes of a sector is the length of its spoke, so the largest sum
  // decides how far the rings must reach.
  std::int64_t busiest = 0;
  for (const auto& sector : rose.counts) {
    std::int64_t sum = 0;
    for (std::int64_t n : sector) sum += n;
    busiest = std::max(busiest, sum);
  }
  const double busiest_percent = 100.0 * static_cast<double>(busiest) / static_cast<double>(total);
  // At least 1 % is asked for, because a rose of calms alone has a busiest share of 0 and the axis
  // would have no extent.
  const Axis rings = nice_axis(0.0, std::max(busiest_percent, 1.0), 4);
  // Puts 0 % on the edge of the calm circle and the axis end on the outer radius. With rings from
  // 0 to 20, a share of 10 % falls at 24 + 186 / 2 = 117.
  const auto radius_of = [&](double percent) {
    return rings.map(percent, kCalmRadius, kOuterRadius);
  };
  for (double ring : rings.ticks()) {
    // The ring for 0 % would coincide with the outline of the calm circle.
    if (ring <= 0.0) continue;
    w.raw("<circle class=\"grid\" fill=\"none\" cx=\"" + number(kCentre.x) + "\" cy=\"" +
          number(kCentre.y) + "\" r=\"" + number(radius_of(ring)) + "\"/>");
    const Point label = polar(kCentre, radius_of(ring), 157.5);
    text_at(w, label.x + 3, label.y, number(ring, rings.decimals()) + " %");
  }
  for (std::size_t s = 0; s < kRoseSectors; ++s) {
    const double centre_angle = static_cast<double>(s) * kSectorSpan;
    // Each wedge is centred on its direction, so north runs from -9.675° to 9.675°. The negative
    // angle needs no wrapping, as polar() only takes its sine and cosine.
    const double from = centre_angle - kSectorSpan * kWedgeShare / 2.0;
    const double to = centre_angle + kSectorSpan * kWedgeShare / 2.0;
    double cumulative = 0.0;
    for (std::size_t c = 0; c < kSpeedClasses; ++c) {
      if (rose.counts[s][c] == 0) continue;
      // Each class starts where the one before it ended: shares of 2 % and 3 % cover 0 to 2 and 2
      // to 5. The spoke's end is then the share of the whole sector.
      const double next =
          cumulative + 100.0 * static_cast<double>(rose.counts[s][c]) / static_cast<double>(total);
      wedge(w, kCentre, radius_of(cumulative), radius_of(next), from, to, kSpeedColours[c]);
      cumulative = next;
    }
    const Point label = polar(kCentre, kOuterRadius + 22.0, centre_angle);
    text_at(w, label.x, label.y + 4, kSectorNames[s], "text-anchor=\"middle\"");
  }
  const double calm_percent = 100.0 * static_cast<double>(rose.calms) / static_cast<double>(total);
  // Drawn after the wedges so that its outline covers their inner edges.
  w.raw("<circle class=\"calm\" fill=\"#fff\" stroke=\"#333\" cx=\"" + number(kCentre.x) +
        "\" cy=\"" + number(kCentre.y) + "\" r=\"" + number(kCalmRadius) + "\"/>");
  text_at(w, kCentre.x, kCentre.y - 2, "Calm 靜風", "text-anchor=\"middle\" font-size=\"9\"");
  text_at(w, kCentre.x, kCentre.y + 10, number(calm_percent) + " %",
          "text-anchor=\"middle\" font-size=\"10\"");
  text_at(w, 8, 18, "Ring: share of hours 環：小時百分比 (%)");
  w.raw("</svg><p class=\"legend\">Wind speed 風速 (m/s):");
  for (std::size_t c = 0; c < kSpeedClasses; ++c) {
    w.raw("<span class=\"swatch\" style=\"background:")
        .raw(kSpeedColours[c])
        .raw("\"></span>")
        .raw(kSpeedLabels[c]);
  }
  w.raw(
      "</p><p class=\"legend\">Direction the wind blows from, 16 sectors of 22.5°; calms "
      "(speed read as 0.0) counted in the centre. 風向為風的來向，16 個方位各 "
      "22.5°；靜風計於中心。</p>");
  w.raw("</figure>\n");
}

// Where the hours and values of one series chart fall.
struct SeriesFrame {
  // The drawing is 1100 by 280, and the margins leave a plot from x 80 to 1080 and y 20 to 218.
  // The wider left and bottom margins hold the tick labels and axis titles.
  static constexpr int kWidth = 1100;
  static constexpr int kHeight = 280;
  static constexpr double kLeft = 80.0;
  static constexpr double kRight = kWidth - 20.0;
  static constexpr double kTop = 20.0;
  static constexpr double kBottom = kHeight - 62.0;

  std::int64_t origin;
  std::int64_t width;  // hours per bucket
  // x_of_hour() divides by this, so positions may be asked for only when there is at least one
  // bucket.
  std::int64_t span;   // hours on the axis
  Axis values;

  // An hour halfway through the span lands at 80 + 0.5 * 1000 = 580.
  double x_of_hour(double hour) const {
    return kLeft +
           (hour - static_cast<double>(origin)) / static_cast<double>(span) * (kRight - kLeft);
  }
  // `within` is the place inside the bucket, from 0 for its start to 1 for its end. With 6 hours
  // per bucket, bucket 3 at 0.5 is 21 hours after the origin. A bucket index one past the last is
  // allowed and gives the right edge of the plot.
  double x_of_bucket(std::size_t bucket, double within) const {
    return x_of_hour(static_cast<double>(origin) +
                     (static_cast<double>(bucket) + within) * static_cast<double>(width));
  }
  // Bottom is passed before top, so larger values come out higher on the page.
  double y_of(double value) const { return values.map(value, kBottom, kTop); }
};

// Runs of consecutive buckets for which `in_run` holds: calls `draw(first, end)` for each.
template <class Test, class Draw>
void for_each_run(std::span<const SeriesBucket> buckets, Test in_run, Draw draw) {
  // `end` is one past the run. For yes, yes, no, yes the calls are draw(0, 2) and draw(3, 4); an
  // empty span gives none.
  std::size_t b = 0;
  while (b < buckets.size()) {
    if (!in_run(buckets[b])) {
      ++b;
      continue;
    }
    std::size_t end = b;
    while (end < buckets.size() && in_run(buckets[end])) ++end;
    draw(b, end);
    // Goes on after the run, so runs are as long as possible and do not overlap.
    b = end;
  }
}

// Buckets without any hour: the missing hours, shaded.
void shade_missing(HtmlWriter& w, const SeriesFrame& frame, std::span<const SeriesBucket> buckets) {
  for_each_run(
      buckets, [](const SeriesBucket& bucket) { return bucket.hours == 0; },
      [&](std::size_t first, std::size_t end) {
        const double x1 = frame.x_of_bucket(first, 0.0);
        // `end` lies just past the gap, so its start is the gap's right edge, even for a gap that
        // reaches the end of the data.
        const double x2 = frame.x_of_bucket(end, 0.0);
        // At least one unit wide, or short gaps would fade out in long series: one bucket of 5000
        // covers only 0.2 units.
        w.raw("<rect class=\"missing\" fill=\"#e6e6e6\" x=\"" + number(x1) + "\" y=\"" +
              number(SeriesFrame::kTop) + "\" width=\"" + number(std::max(x2 - x1, 1.0)) +
              "\" height=\"" + number(SeriesFrame::kBottom - SeriesFrame::kTop) +
              "\"><title>missing hours 缺測小時</title></rect>");
      });
}

void series_axes(HtmlWriter& w, const SeriesFrame& frame, const SeriesStyle& style) {
  constexpr double kRoom = 40.0;  // labels this close to an end are anchored inside the chart
  for (double tick : frame.values.ticks()) {
    const double y = frame.y_of(tick);
    line_at(w, SeriesFrame::kLeft, y, SeriesFrame::kRight, y, "grid");
    text_at(w, SeriesFrame::kLeft - 6, y + 4, number(tick, frame.values.decimals()),
            "text-anchor=\"end\"");
  }
  for (const TimeTick& tick : time_ticks(frame.origin, frame.origin + frame.span)) {
    const double x = frame.x_of_hour(static_cast<double>(tick.hour));
    line_at(w, x, SeriesFrame::kBottom, x, SeriesFrame::kBottom + 5, "axis");
    // A centred label would stick out past the plot near its ends, so beyond x 1040 it ends at the
    // tick and before x 120 it starts there.
    const std::string_view anchor = x > SeriesFrame::kRight - kRoom  ? "text-anchor=\"end\""
                                    : x < SeriesFrame::kLeft + kRoom ? "text-anchor=\"start\""
                                                                     : "text-anchor=\"middle\"";
    text_at(w, x, SeriesFrame::kBottom + 18, tick.label, anchor);
  }
  // The style sheet colours lines that are inside an element of class axis, so the two frame lines
  // need this group.
  w.raw("<g class=\"axis\">");
  line_at(w, SeriesFrame::kLeft, SeriesFrame::kTop, SeriesFrame::kLeft, SeriesFrame::kBottom,
          "axis");
  line_at(w, SeriesFrame::kLeft, SeriesFrame::kBottom, SeriesFrame::kRight, SeriesFrame::kBottom,
          "axis");
  w.raw("</g>");
  text_at(w, (SeriesFrame::kLeft + SeriesFrame::kRight) / 2.0, SeriesFrame::kHeight - 12.0,
          "Time 時間 (date and hour 日期與時)", "text-anchor=\"middle\"");
  const double middle = (SeriesFrame::kTop + SeriesFrame::kBottom) / 2.0;
  // The rotation is about the label's own point, so the text turns upright without moving away
  // from the middle of the axis.
  text_at(w, 18, middle, std::string(style.axis) + " (" + std::string(style.unit) + ")",
          "text-anchor=\"middle\" transform=\"rotate(-90 18 " + number(middle) + ")\"");
}

// The values: the mean of each bucket as a line that breaks wherever a bucket has no valid value
// (a dot where a run is one bucket long), and, when buckets hold more than one hour, a band from
// their lowest to their highest value.
void trace_series(HtmlWriter& w, const SeriesFrame& frame, std::span<const SeriesBucket> buckets,
                  std::size_t channel) {
  // The three strings gather the pieces of all runs, so the chart gets one band path and one line
  // path however often the data break off.
  std::string band;
  std::string line;
  std::string dots;
  for_each_run(
      buckets, [channel](const SeriesBucket& bucket) { return bucket.cells[channel].count != 0; },
      [&](std::size_t first, std::size_t end) {
        // The low edge is collected from left to right but needed from right to left, to close the
        // outline of the band.
        std::vector<std::string> lows;
        for (std::size_t k = first; k < end; ++k) {
          const SeriesCell& cell = buckets[k].cells[channel];
          const std::string x = number(frame.x_of_bucket(k, 0.5));
          // A new "M" lifts the pen at the start of each run, which makes the break; within a run
          // " L" joins on to the point before.
          const char* move = k == first ? "M" : " L";
          // The run holds only buckets with a count above 0, so the mean can be divided out.
          line += move + x + ' ' + number(frame.y_of(cell.sum / cell.count));
          band += move + x + ' ' + number(frame.y_of(cell.high));
          lows.push_back(" L" + x + ' ' + number(frame.y_of(cell.low)));
        }
        // Goes back along the lows, from the last bucket to the first, and closes the shape. In
        // highs order the outline would cross itself.
        for (auto low = lows.rbegin(); low != lows.rend(); ++low) band += *low;
        band += " Z ";
        // A path with a single point and no segment draws nothing, so a lone value needs a dot to
        // be seen.
        if (end - first == 1) {
          const SeriesCell& cell = buckets[first].cells[channel];
          dots += "<circle fill=\"#1f4e79\" cx=\"" + number(frame.x_of_bucket(first, 0.5)) +
                  "\" cy=\"" + number(frame.y_of(cell.sum / cell.count)) + "\" r=\"2\"/>";
        }
      });
  // Path data and circles of numbers only.
  if (frame.width > 1 && !band.empty()) {
    w.raw("<path class=\"band\" fill=\"#9ecae1\" fill-opacity=\"0.6\" stroke=\"none\" d=\"" + band +
          "\"/>");
  }
  if (!line.empty()) {
    w.raw("<path class=\"line\" fill=\"none\" stroke=\"#1f4e79\" stroke-width=\"1.5\" d=\"" + line +
          "\"/>");
  }
  w.raw(dots);
}

// The range of a channel's values, or nullopt when it has none.
std::optional<std::pair<double, double>> value_range(std::span<const SeriesBucket> buckets,
                                                     std::size_t channel) {
  // Uses the lows and highs and not the means, so that the band fits on the axis as well as the
  // line. Starting from nullopt keeps an invented 0 out of the range.
  std::optional<std::pair<double, double>> range;
  for (const SeriesBucket& bucket : buckets) {
    const SeriesCell& cell = bucket.cells[channel];
    if (cell.count == 0) continue;
    range = range ? std::pair{std::min(range->first, cell.low), std::max(range->second, cell.high)}
                  : std::pair{cell.low, cell.high};
  }
  return range;
}

// Calm hours on the wind-speed chart: an open ring at 0 on each bucket that holds any.
void mark_calms(HtmlWriter& w, const SeriesFrame& frame, std::span<const SeriesBucket> buckets) {
  // A bucket gets one ring however many calms it holds; the number is in its tooltip.
  for (std::size_t k = 0; k < buckets.size(); ++k) {
    const std::uint32_t calms = buckets[k].calms;
    if (calms == 0) continue;
    w.raw("<circle class=\"calm\" fill=\"#fff\" stroke=\"#b35900\" stroke-width=\"1.5\" cx=\"" +
          number(frame.x_of_bucket(k, 0.5)) + "\" cy=\"" + number(frame.y_of(0.0)) +
          "\" r=\"3.5\">")
        .element("<title>", std::to_string(calms) + (calms == 1 ? " calm hour" : " calm hours"),
                 " 靜風</title></circle>");
  }
}

// `channel` picks both the row of kSeriesStyles and the cell of each bucket, and must be below
// kSeriesChannels.
void write_series(HtmlWriter& w, const HourlySeries& series, std::size_t channel) {
  const SeriesStyle& style = kSeriesStyles[channel];
  const std::string title = std::string(style.title) + " (" + std::string(style.unit) + ")";
  w.raw("<figure class=\"chart series\"")
      .attribute("id", style.id)
      .element("><figcaption>", title, "</figcaption>");
  open_svg(w, "series", SeriesFrame::kWidth, SeriesFrame::kHeight, title);
  const std::span<const SeriesBucket> buckets = series.buckets();
  const std::optional<std::pair<double, double>> range = value_range(buckets, channel);
  // The span is whole buckets, so the last one is drawn in full width. Without a valid value the
  // scale runs from 0 to 1, which still allows the axes and the shaded gaps to be drawn.
  const SeriesFrame frame{series.origin(), series.width(),
                          static_cast<std::int64_t>(buckets.size()) * series.width(),
                          nice_axis(range ? range->first : 0.0, range ? range->second : 1.0, 5)};
  // An empty series has a span of 0, by which the positions would be divided, so nothing is
  // plotted. The order inside goes from back to front: shading, grid, values, then calm rings.
  if (!buckets.empty()) {
    shade_missing(w, frame, buckets);
    series_axes(w, frame, style);
    trace_series(w, frame, buckets, channel);
    if (channel == kSpeedChannel) mark_calms(w, frame, buckets);
  }
  // Also covers a series that has hours but no usable value in this channel; the message then lies
  // over the axes.
  if (!range) {
    text_at(w, SeriesFrame::kWidth / 2.0, SeriesFrame::kHeight / 2.0, "No valid values 無有效值",
            "text-anchor=\"middle\"");
  }
  const std::string width = std::to_string(series.width());
  w.raw("</svg><p class=\"legend\">");
  // With one hour per bucket there is no mean or band to explain.
  if (series.width() > 1) {
    w.element("Each point is the mean of ", width,
              " hours; the band spans their lowest and highest value. 每點為 ")
        .element("", width, " 小時的平均，色帶為其最低至最高值。 ");
  }
  if (channel == kSpeedChannel) {
    w.raw(
        "<span class=\"calm-key\">Open rings: calm hours (speed read as 0.0), plotted as 0 m/s; "
        "the converter writes the previous hour's speed for them. "
        "空心圓：靜風小時（風速為 0.0），以 0 m/s 繪出；轉換程式為其寫入前一小時的風速。</span> ");
  }
  w.raw(
      "Grey: hours missing from the file 灰色：檔案中缺少的小時. Breaks: no valid value "
      "斷線：無有效值.</p>");
  w.raw("</figure>\n");
}

// The share classes of the calendar, as swatches with their labels.
void calendar_legend(HtmlWriter& w) {
  for (const ShareClass& share : kShareClasses) {
    w.raw("<span class=\"swatch\" style=\"background:")
        .raw(share.colour)
        .raw("\"></span>")
        .raw(share.label);
  }
  // The closing tag ends the paragraph opened in write_calendar(), so the two have to be changed
  // together.
  w.raw("<span class=\"swatch\" style=\"background:")
      .raw(kOutsideColour)
      .raw("\"></span>outside the period 期間外</p>");
}

// Draws a grid for each year that has data, with months as rows and days as columns. Uses its own
// writer and passes parts to the sink itself, so the caller must have handed over all earlier
// text.
void write_calendar(const SurfaceStats& surface, const ReportSink& sink) {
  constexpr double kCell = 16.0;
  constexpr double kPitch = 18.0;
  constexpr double kLeft = 74.0;
  constexpr double kTop = 38.0;
  // Sized for 31 columns and 12 rows at a pitch of 18, which gives 648 by 284.
  constexpr int kWidth = static_cast<int>(kLeft + 31 * kPitch + 16);
  constexpr int kHeight = static_cast<int>(kTop + 12 * kPitch + 30);

  HtmlWriter w;
  w.raw(
      "<section id=\"calendar\"><h2>Completeness calendar <span "
      "class=\"zh\">資料完整度日曆</span></h2>"
      "<p class=\"legend\">One cell per day, coloured by the share of its hours (within the "
      "period of the file) with a valid temperature, wind speed and wind direction. A day holds "
      "its hours 01 to 24: hour 24 belongs to the day it ends, and an hour written as 00 is hour "
      "24 of the day before; the quarters count them the same way. "
      "每格一日，顏色表示該日溫度、風速、風向皆有效的小時比例。每日含 01 至 24 時：第 24 "
      "時屬於它結束的那一日，寫成 00 時的小時即前一日的第 24 時；各季的統計也如此計算。</p>"
      "<p class=\"legend\">");
  calendar_legend(w);
  // The set puts the years in order and drops repeats. A year without any counted day gets no
  // grid, even between two that have one.
  std::set<std::int32_t> years;
  for (const DayCounts& counts : surface.days) years.insert(date_of_day(counts.day).year);
  for (std::int32_t year : years) {
    // Hands over what has been written so far, first the introduction and later the year before,
    // so that no more than one year's cells pile up in memory.
    sink(w.take());
    w.element("<figure class=\"chart calendar\"><figcaption>", std::to_string(year),
              "</figcaption>");
    open_svg(w, "calendar", kWidth, kHeight, "Completeness calendar " + std::to_string(year));
    for (int day = 1; day <= 31; ++day) {
      // Labels day 1 and then the multiples of 5 up to 30.
      if (day != 1 && day % 5 != 0) continue;
      text_at(w, kLeft + (day - 1) * kPitch + kCell / 2.0, kTop - 6, std::to_string(day),
              "text-anchor=\"middle\"");
    }
    text_at(w, kLeft + 15.5 * kPitch, 14, "Day of the month 日", "text-anchor=\"middle\"");
    for (std::int32_t month = 1; month <= 12; ++month) {
      const double y = kTop + (month - 1) * kPitch;
      text_at(w, kLeft - 6, y + 12, kMonthLabels[static_cast<std::size_t>(month - 1)],
              "text-anchor=\"end\"");
      for (std::int32_t day = 1; day <= 31; ++day) {
        // Dates such as 30 February leave a hole in the grid, which keeps each day number in its
        // own column.
        if (!is_valid({year, month, day, 0})) continue;
        const std::int64_t number_of_day = day_number(year, month, day);
        // Counts the hours of the period that end in this day, up to but not including the first
        // that ends in the next. The first and last day may expect fewer than 24: data that begin
        // with hour 13 expect 12.
        const std::int64_t expected = hours_within_period(
            surface, first_hour_ending_in(number_of_day), first_hour_ending_in(number_of_day + 1));
        // No entry means no hour was counted for the day. Inside the period it is then shown as 0
        // %, while a day with no expected hours keeps the outside colour.
        const DayCounts* found = find_day(surface.days, number_of_day);
        const std::int64_t valid = found == nullptr ? 0 : found->all;
        std::string_view colour = kOutsideColour;
        std::string tip = format_date({year, month, day, 0});
        if (expected > 0) {
          colour = share_class(valid, expected).colour;
          // Cut in the same way as in share_class(), so the tip agrees with the colour and cannot
          // read "25 of 24".
          tip += ": " + std::to_string(std::min(valid, expected)) + " of " +
                 std::to_string(expected) + " hours valid";
        }
        w.raw("<rect x=\"" + number(kLeft + (day - 1) * kPitch) + "\" y=\"" + number(y) +
              "\" width=\"" + number(kCell) + "\" height=\"" + number(kCell) + "\" fill=\"")
            .raw(colour)
            .element("\" stroke=\"#ccc\"><title>", tip, "</title></rect>");
      }
    }
    text_at(w, kLeft + 15.5 * kPitch, kHeight - 8, "Rows: month 列：月", "text-anchor=\"middle\"");
    w.raw("</svg></figure>\n");
  }
  // Without a dated hour the loop has drawn nothing, and this sentence takes the place of the
  // grids.
  if (years.empty()) w.raw("<p>No hour with a valid date 沒有日期有效的小時。</p>");
  w.raw("</section>\n");
  sink(w.take());
}

// Goes through the levels once to find the scales and then once for each curve, because the axes
// must be known before a point can be placed.
void write_profile(HtmlWriter& w, const SoundingProfile& profile) {
  constexpr int kWidth = 380;
  constexpr int kHeight = 440;
  constexpr double kLeft = 70.0;
  constexpr double kRight = 16.0;
  constexpr double kTop = 16.0;
  constexpr double kBottom = 64.0;
  const double right = kWidth - kRight;
  const double bottom = kHeight - kBottom;

  bool any = false;
  double low = 0.0;
  double high = 0.0;
  // Starts at 1 so that the height axis has an extent even when no level has a height.
  std::int32_t top = 1;
  // The first value sets both ends of the range. Starting from 0 would stretch the axis for an
  // ascent that stays well below freezing. Values come in tenths of a degree: 215 is 21.5 °C.
  const auto widen = [&](std::int32_t tenths) {
    const double value = tenths / 10.0;
    low = any ? std::min(low, value) : value;
    high = any ? std::max(high, value) : value;
    any = true;
  };
  for (const Level& level : profile.levels) {
    // A level without a height cannot be placed on the chart, so its temperature must not widen
    // the scale.
    if (level.height == kInvalidLevelValue) continue;
    top = std::max(top, level.height);
    if (level.temperature != kInvalidLevelValue) widen(level.temperature);
    widen(level.dew_point);
  }
  const Axis temperatures = nice_axis(low, high, 5);
  const Axis heights = nice_axis(0.0, top, 5);
  const auto x_of = [&](double t) { return temperatures.map(t, kLeft, right); };
  // Bottom before top, so that height grows upwards.
  const auto y_of = [&](double h) { return heights.map(h, bottom, kTop); };

  std::string caption =
      format_date_hour(profile.date) + ", " + std::to_string(profile.levels.size()) + " levels";
  // The input line is named only when it is known, that is above 0.
  if (profile.line > 0) caption += ", from line " + std::to_string(profile.line);
  w.element("<figure class=\"chart profile\"><figcaption>", caption, "</figcaption>");
  open_svg(w, "profile", kWidth, kHeight, "Sounding " + caption);
  for (double tick : heights.ticks()) {
    line_at(w, kLeft, y_of(tick), right, y_of(tick), "grid");
    text_at(w, kLeft - 6, y_of(tick) + 4, number(tick, heights.decimals()), "text-anchor=\"end\"");
  }
  for (double tick : temperatures.ticks()) {
    line_at(w, x_of(tick), kTop, x_of(tick), bottom, "grid");
    text_at(w, x_of(tick), bottom + 16, number(tick, temperatures.decimals()),
            "text-anchor=\"middle\"");
  }
  // Path data and circles of numbers only.
  const auto trace = [&](bool dew, std::string_view colour) {
    std::string path;
    std::string marks;
    for (const Level& level : profile.levels) {
      const std::int32_t t = dew ? level.dew_point : level.temperature;
      if (level.height == kInvalidLevelValue || t == kInvalidLevelValue) continue;
      const double x = x_of(t / 10.0);
      const double y = y_of(level.height);
      path += (path.empty() ? "M" : " L") + number(x) + ' ' + number(y);
      marks += "<circle fill=\"" + std::string(colour) + "\" cx=\"" + number(x) + "\" cy=\"" +
               number(y) + "\" r=\"2.5\"/>";
    }
    // A curve without any point is left out, as an empty path has nothing to draw.
    if (path.empty()) return;
    w.raw("<path class=\"" + std::string(dew ? "dew-point" : "temperature") +
          "\" fill=\"none\" stroke=\"" + std::string(colour) + "\" stroke-width=\"1.5\" d=\"" +
          path + "\"/>" + marks);
  };
  // The two colours are repeated in the key at the foot of the chart and have to be changed there
  // too.
  trace(false, "#c0392b");
  trace(true, "#1f77b4");
  w.raw("<g class=\"axis\">");
  line_at(w, kLeft, kTop, kLeft, bottom, "axis");
  line_at(w, kLeft, bottom, right, bottom, "axis");
  w.raw("</g>");
  text_at(w, (kLeft + right) / 2.0, bottom + 34, "Temperature 溫度 (°C)", "text-anchor=\"middle\"");
  text_at(
      w, 16, (kTop + bottom) / 2.0, "Height 高度 (m)",
      "text-anchor=\"middle\" transform=\"rotate(-90 16 " + number((kTop + bottom) / 2.0) + ")\"");
  w.raw("<text x=\"" + number(kLeft) + "\" y=\"" + number(kHeight - 8) +
        "\"><tspan fill=\"#c0392b\">● Temperature 溫度</tspan>  <tspan fill=\"#1f77b4\">● "
        "Dew point 露點</tspan></text>");
  w.raw("</svg></figure>\n");
}

}  // namespace

// The parts reach the sink in page order, and only all of them together make a complete document,
// as the first opens the body and the last closes it.
void write_report(const CheckResult& result, const ReportSink& sink) {
  // Assessed once, before anything is written, since the verdict and its reasons stand at the top
  // of the page.
  const Assessment assessment = assess(result);
  HtmlWriter w;
  w.raw(
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>korvadelin-qa report 品質報告</title>\n<style>");
  w.raw(kStyle);
  w.raw("</style>\n</head>\n<body>\n");
  write_header(w, result, assessment);
  write_notes(w, result);
  w.raw("<section id=\"wind\"><h2>Wind <span class=\"zh\">風</span></h2>");
  write_wind_rose(w, result.surface.rose);
  w.raw(
      "</section>\n<section id=\"series\"><h2>Time series <span class=\"zh\">時間序列</span></h2>");
  for (std::size_t channel = 0; channel < kSeriesChannels; ++channel) {
    write_series(w, result.surface.series, channel);
  }
  w.raw("</section>\n");
  // Must come before write_calendar(), which sends its text straight to the sink; anything still
  // held here would otherwise land after the calendar.
  sink(w.take());
  write_calendar(result.surface, sink);
  w.raw(
      "<section id=\"soundings\"><h2>First soundings <span class=\"zh\">前幾筆探空</span></h2>"
      "<p class=\"legend\">Temperature and dew point of each written level against its height. "
      "各層溫度與露點對高度。</p><div class=\"profiles\">");
  // The profiles are drawn in the order in which they are stored, side by side in a flex box that
  // wraps.
  for (const SoundingProfile& profile : result.upper_air.profiles) write_profile(w, profile);
  if (result.upper_air.profiles.empty()) w.raw("<p>No sounding written 沒有寫出探空。</p>");
  w.raw("</div></section>\n");
  write_summary_table(w, result);
  w.raw("</body>\n</html>\n");
  sink(w.take());
}

std::string render_report(const CheckResult& result) {
  std::string page;
  // Each part is copied into the page as it arrives, so the sink keeps no view of the writer's
  // text.
  write_report(result, [&page](std::string_view part) { page += part; });
  return page;
}

}  // namespace korvadelin::qa
