/*
 * Draws one channel of an HourlySeries as an HTML figure holding an inline SVG chart.
 * write_series_chart finds the channel's value range and builds a SeriesFrame from it and from the
 * bucket count; the drawing helpers turn buckets and values into positions through that frame.
 * They append to the same writer, so their call order is also the stacking order. Gaps, values and
 * calm hours are all read from the same buckets, and the legend below the drawing explains them.
 */
#include "qa/series_chart.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qa/line_renderers.h"
#include "qa/surface_check.h"
#include "qa/svg.h"
#include "qa/time_axis.h"

namespace korvadelin::qa {
namespace {

struct SeriesStyle {
  std::string_view id;
  LineCode title;
  LineCode axis;  // the same, short enough for the vertical axis
  std::string_view unit;
};
// Indexed by channel number, so the order must match the order in which values are put into a
// bucket's cells.
constexpr std::array<SeriesStyle, kSeriesChannels> kSeriesStyles{{
    {"series-temperature", LineCode::kDryBulbTemperature, LineCode::kTemperature, "°C"},
    {"series-pressure", LineCode::kStationPressure, LineCode::kPressure, "hPa"},
    {"series-wind-speed", LineCode::kWindSpeed, LineCode::kWindSpeed, "m/s"},
}};

// Where the hours and values of one series chart fall.
struct SeriesFrame {
  static constexpr int kWidth = 1100;
  static constexpr int kHeight = 280;
  static constexpr double kLeft = 80.0;
  static constexpr double kRight = kWidth - 20.0;
  static constexpr double kTop = 20.0;
  static constexpr double kBottom = kHeight - 62.0;

  std::int64_t origin;
  std::int64_t width;  // hours per bucket
  std::int64_t span;   // hours on the axis
  Axis values;

  // The plot is 1000 units wide: with origin 100 and span 200, hour 150 falls at 80 + 50 / 200 *
  // 1000 = 330. The span must not be 0.
  double x_of_hour(double hour) const {
    return kLeft +
           (hour - static_cast<double>(origin)) / static_cast<double>(span) * (kRight - kLeft);
  }
  // `within` is the place inside the bucket, 0 for its left edge and 0.5 for its middle; with
  // two-hour buckets, bucket 3 at 0.5 lies 7 hours after the origin.
  double x_of_bucket(std::size_t bucket, double within) const {
    return x_of_hour(static_cast<double>(origin) +
                     (static_cast<double>(bucket) + within) * static_cast<double>(width));
  }
  // SVG's y grows downwards, hence the bottom edge is passed before the top one.
  double y_of(double value) const { return values.map(value, kBottom, kTop); }
};

// Runs of consecutive buckets for which `in_run` holds: calls `draw(first, end)` for each.
template <class Test, class Draw>
void for_each_run(std::span<const SeriesBucket> buckets, Test in_run, Draw draw) {
  std::size_t b = 0;
  while (b < buckets.size()) {
    if (!in_run(buckets[b])) {
      ++b;
      continue;
    }
    // The bucket at b has passed the test, so end moves past it at least once: a run is never
    // empty and the outer loop always advances.
    std::size_t end = b;
    while (end < buckets.size() && in_run(buckets[end])) ++end;
    draw(b, end);
    b = end;
  }
}

// Buckets without any hour: the missing hours, shaded.
void shade_missing(HtmlWriter& w, const SeriesFrame& frame, std::span<const SeriesBucket> buckets) {
  for_each_run(
      buckets, [](const SeriesBucket& bucket) { return bucket.hours == 0; },
      [&](std::size_t first, std::size_t end) {
        const double x1 = frame.x_of_bucket(first, 0.0);
        const double x2 = frame.x_of_bucket(end, 0.0);
        // With 1024 buckets on 1000 units, one bucket is about 0.98 wide; the lower limit of 1
        // keeps a lone gap visible.
        w.raw("<rect class=\"missing\" fill=\"#e6e6e6\" x=\"" + number(x1) + "\" y=\"" +
              number(SeriesFrame::kTop) + "\" width=\"" + number(std::max(x2 - x1, 1.0)) +
              "\" height=\"" + number(SeriesFrame::kBottom - SeriesFrame::kTop) + "\"><title>" +
              side_by_side(LineCode::kSeriesMissingHours) + "</title></rect>");
      });
}

void series_axes(HtmlWriter& w, const SeriesFrame& frame, const SeriesStyle& style) {
  constexpr double kRoom = 40.0;  // labels this close to an end are anchored inside the chart
  for (double tick : frame.values.ticks()) {
    const double y = frame.y_of(tick);
    line_at(w, SeriesFrame::kLeft, y, SeriesFrame::kRight, y, "grid");
    // SVG places text by its baseline, so the 4 units down roughly centre the digits on the grid
    // line.
    text_at(w, SeriesFrame::kLeft - 6, y + 4, number(tick, frame.values.decimals()),
            "text-anchor=\"end\"");
  }
  for (const TimeTick& tick : time_ticks(frame.origin, frame.origin + frame.span)) {
    const double x = frame.x_of_hour(static_cast<double>(tick.hour));
    line_at(w, x, SeriesFrame::kBottom, x, SeriesFrame::kBottom + 5, "axis");
    const std::string_view anchor = x > SeriesFrame::kRight - kRoom  ? "text-anchor=\"end\""
                                    : x < SeriesFrame::kLeft + kRoom ? "text-anchor=\"start\""
                                                                     : "text-anchor=\"middle\"";
    text_at(w, x, SeriesFrame::kBottom + 18, tick.label, anchor);
  }
  w.raw("<g class=\"axis\">");
  line_at(w, SeriesFrame::kLeft, SeriesFrame::kTop, SeriesFrame::kLeft, SeriesFrame::kBottom,
          "axis");
  line_at(w, SeriesFrame::kLeft, SeriesFrame::kBottom, SeriesFrame::kRight, SeriesFrame::kBottom,
          "axis");
  w.raw("</g>");
  text_at(
      w, (SeriesFrame::kLeft + SeriesFrame::kRight) / 2.0, SeriesFrame::kHeight - 12.0,
      side_by_side(LineCode::kSeriesTime) + " (" + side_by_side(LineCode::kSeriesDateAndHour) + ")",
      "text-anchor=\"middle\"");
  const double middle = (SeriesFrame::kTop + SeriesFrame::kBottom) / 2.0;
  // Rotating about the text's own anchor point, (18, middle), turns it in place; about the default
  // origin it would swing away.
  text_at(w, 18, middle, side_by_side(style.axis) + " (" + std::string(style.unit) + ")",
          "text-anchor=\"middle\" transform=\"rotate(-90 18 " + number(middle) + ")\"");
}

// The values: the mean of each bucket as a line that breaks wherever a bucket has no valid value
// (a dot where a run is one bucket long), and, when buckets hold more than one hour, a band from
// their lowest to their highest value.
void trace_series(HtmlWriter& w, const SeriesFrame& frame, std::span<const SeriesBucket> buckets,
                  std::size_t channel) {
  std::string band;
  std::string line;
  std::string dots;
  // The test keeps empty cells out, so the divisions by count below are never by zero.
  for_each_run(
      buckets, [channel](const SeriesBucket& bucket) { return bucket.cells[channel].count != 0; },
      [&](std::size_t first, std::size_t end) {
        // The band's outline runs along the highs from left to right, back along the lows from
        // right to left, and closes: three buckets give H0 H1 H2 L2 L1 L0 Z. The lows therefore
        // wait here until the run's highs are written.
        std::vector<std::string> lows;
        for (std::size_t k = first; k < end; ++k) {
          const SeriesCell& cell = buckets[k].cells[channel];
          const std::string x = number(frame.x_of_bucket(k, 0.5));
          // Each run starts with its own M, which lifts the pen and leaves the gap between runs.
          const char* move = k == first ? "M" : " L";
          line += move + x + ' ' + number(frame.y_of(cell.sum / cell.count));
          band += move + x + ' ' + number(frame.y_of(cell.high));
          lows.push_back(" L" + x + ' ' + number(frame.y_of(cell.low)));
        }
        for (auto low = lows.rbegin(); low != lows.rend(); ++low) band += *low;
        band += " Z ";
        // A path with a single M and no segment draws nothing, so a lone bucket would be invisible
        // without its dot.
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
  // Written after the band so that the line is painted over it.
  if (!line.empty()) {
    w.raw("<path class=\"line\" fill=\"none\" stroke=\"#1f4e79\" stroke-width=\"1.5\" d=\"" + line +
          "\"/>");
  }
  w.raw(dots);
}

// The range of a channel's values, or nullopt when it has none.
std::optional<std::pair<double, double>> value_range(std::span<const SeriesBucket> buckets,
                                                     std::size_t channel) {
  std::optional<std::pair<double, double>> range;
  for (const SeriesBucket& bucket : buckets) {
    const SeriesCell& cell = bucket.cells[channel];
    // An empty cell still has low and high at 0.0; counting it would stretch a pressure axis near
    // 1013 hPa down to 0.
    if (cell.count == 0) continue;
    range = range ? std::pair{std::min(range->first, cell.low), std::max(range->second, cell.high)}
                  : std::pair{cell.low, cell.high};
  }
  return range;
}

// Calm hours on the wind-speed chart: an open ring at 0 on each bucket that holds any.
void mark_calms(HtmlWriter& w, const SeriesFrame& frame, std::span<const SeriesBucket> buckets) {
  for (std::size_t k = 0; k < buckets.size(); ++k) {
    const std::uint32_t calms = buckets[k].calms;
    if (calms == 0) continue;
    // A calm hour carries 0 as its wind speed, which brings 0 into the value range, so the ring
    // falls inside the plot.
    w.raw("<circle class=\"calm\" fill=\"#fff\" stroke=\"#b35900\" stroke-width=\"1.5\" cx=\"" +
          number(frame.x_of_bucket(k, 0.5)) + "\" cy=\"" + number(frame.y_of(0.0)) +
          "\" r=\"3.5\">")
        .element("<title>", side_by_side(LineCode::kSeriesCalmHours, {{"n", std::int64_t{calms}}}),
                 "</title></circle>");
  }
}

}  // namespace

void write_series_chart(HtmlWriter& w, const HourlySeries& series, std::size_t channel) {
  const SeriesStyle& style = kSeriesStyles[channel];
  const std::string title = side_by_side(style.title) + " (" + std::string(style.unit) + ")";
  w.raw("<figure class=\"chart series\"")
      .attribute("id", style.id)
      .element("><figcaption>", title, "</figcaption>");
  open_svg(w, "series", SeriesFrame::kWidth, SeriesFrame::kHeight, title);
  const std::span<const SeriesBucket> buckets = series.buckets();
  const std::optional<std::pair<double, double>> range = value_range(buckets, channel);
  // With 500 buckets of 2 hours the axis spans 1000 hours. The 0 to 1 fallback gives a channel
  // without values a usable axis, for the gaps and time labels that are still drawn.
  const SeriesFrame frame{series.origin(), series.width(),
                          static_cast<std::int64_t>(buckets.size()) * series.width(),
                          nice_axis(range ? range->first : 0.0, range ? range->second : 1.0, 5)};
  // An empty series has span 0, which x_of_hour would divide by.
  if (!buckets.empty()) {
    shade_missing(w, frame, buckets);
    series_axes(w, frame, style);
    trace_series(w, frame, buckets, channel);
    if (channel == kSpeedChannel) mark_calms(w, frame, buckets);
  }
  if (!range) {
    text_at(w, SeriesFrame::kWidth / 2.0, SeriesFrame::kHeight / 2.0,
            side_by_side(LineCode::kSeriesNoValues), "text-anchor=\"middle\"");
  }
  const std::string width = std::to_string(series.width());
  w.raw("</svg><p class=\"legend\">");
  // With one hour per bucket there is no mean over several hours to explain.
  if (series.width() > 1) {
    w.text(side_by_side(LineCode::kSeriesMeanOfHours, {{"width", width}})).raw(" ");
  }
  if (channel == kSpeedChannel) {
    w.raw("<span class=\"calm-key\">" + side_by_side(LineCode::kSeriesCalmKey) + "</span> ");
  }
  w.raw(side_by_side(LineCode::kSeriesGrey) + ". " + side_by_side(LineCode::kSeriesBreaks) +
        ".</p>");
  w.raw("</figure>\n");
}

}  // namespace korvadelin::qa
