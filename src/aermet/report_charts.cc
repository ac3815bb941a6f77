/*
 * Writes three kinds of chart as SVG inside an HTML figure: a grid of coloured cells, lines over
 * the hours of the day, and stacked bars of stability shares. Each function starts with
 * open_figure, which leaves the figure element open, then draws from fixed margins and closes the
 * figure itself. Positions are in SVG units with y growing downward, so larger values have smaller
 * y. Missing values are left out or drawn grey, not plotted as zero.
 */
#include "aermet/report_charts.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "qa/svg.h"

namespace korvadelin::aermet {
namespace {

using qa::HtmlWriter;
using qa::number;

// Lines and legend swatches both index this by line number modulo its size, so they agree; a fifth
// line has the first colour again.
constexpr std::array<std::string_view, 4> kLineColours{"#b35900", "#2171b5", "#1a7f37", "#6a3d9a"};

// Writes the caption in both languages and leaves the figure open: the caller must write the
// closing tag on each way out.
void open_figure(HtmlWriter& w, const ChartName& name) {
  w.raw("<figure class=\"chart\">")
      .element("<figcaption>", name.english, " <span class=\"zh\" lang=\"zh-Hant\">")
      .text(name.chinese)
      .raw("</span></figcaption>");
}

// A colour between pale blue (share 0) and deep blue (1), or pale yellow to red reversed.
std::string shade(double share, bool reversed) {
  // Values beyond the grid's low and high take the end colours instead of leaving the range of the
  // mix.
  share = std::clamp(share, 0.0, 1.0);
  const auto mix = [share](double from, double to) {
    // Each channel moves in a straight line between its two ends. At share 0.5 the blue scale
    // gives 115, 152 and 198, the last rounded from 197.5.
    return std::to_string(static_cast<int>(std::lround(from + (to - from) * share)));
  };
  if (reversed) return "rgb(" + mix(255, 179) + ',' + mix(237, 38) + ',' + mix(160, 30) + ')';
  return "rgb(" + mix(222, 8) + ',' + mix(235, 69) + ',' + mix(247, 148) + ')';
}

}  // namespace

void write_heat_grid(HtmlWriter& w, const ChartName& name, const HeatGrid& grid) {
  constexpr double kLeft = 64.0;
  constexpr double kTop = 24.0;
  constexpr double kCellHeight = 22.0;
  // More than twelve columns get narrower cells: 24 columns make a chart 64 + 720 + 8 = 792 wide,
  // and 12 make one of 648.
  const double cell_width = grid.columns.size() > 12 ? 30.0 : 48.0;
  const int width =
      static_cast<int>(kLeft + cell_width * static_cast<double>(grid.columns.size()) + 8);
  const int height =
      static_cast<int>(kTop + kCellHeight * static_cast<double>(grid.rows.size()) + 8);
  open_figure(w, name);
  qa::open_svg(w, "heat-grid", width, height, name.english, name.chart);
  for (std::size_t c = 0; c < grid.columns.size(); ++c) {
    qa::text_at(w, kLeft + cell_width * (static_cast<double>(c) + 0.5), kTop - 8, grid.columns[c],
                "text-anchor=\"middle\"");
  }
  for (std::size_t r = 0; r < grid.rows.size(); ++r) {
    const double y = kTop + kCellHeight * static_cast<double>(r);
    qa::text_at(w, kLeft - 6, y + 15, grid.rows[r], "text-anchor=\"end\"");
    for (std::size_t c = 0; c < grid.columns.size(); ++c) {
      // Values are stored row after row. With 12 columns, row 2 and column 3, counted from 0, is
      // value 27.
      const std::size_t at = r * grid.columns.size() + c;
      const double x = kLeft + cell_width * static_cast<double>(c);
      // A list of values shorter than the grid is allowed: the cells past its end count as
      // unknown, like those that hold nothing.
      const bool known = at < grid.values.size() && grid.values[at].has_value();
      const double value = known ? grid.values[at].value_or(0.0) : 0.0;
      const double share = (value - grid.low) / (grid.high - grid.low);
      // Each rectangle is one unit smaller than its cell, which leaves a thin gap between
      // neighbours.
      w.raw("<rect x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" +
            number(cell_width - 1) + "\" height=\"" + number(kCellHeight - 1) + "\" fill=\"" +
            (known ? shade(share, grid.reversed) : std::string("#eee")) + "\"/>");
      // An unknown cell keeps its grey rectangle but shows no number, since the 0.0 set above is
      // only a placeholder.
      if (!known) continue;
      // The number turns white above a share of 0.6, where both colour scales are dark enough to
      // hide dark text.
      qa::text_at(w, x + cell_width / 2, y + 15, number(value, grid.decimals),
                  std::string("text-anchor=\"middle\" font-size=\"10\"") +
                      (share > 0.6 ? " style=\"fill:#fff\"" : ""));
    }
  }
  w.raw("</svg></figure>\n");
}

void write_hour_lines(HtmlWriter& w, const ChartName& name, const std::vector<HourLine>& lines) {
  constexpr int kWidth = 640;
  constexpr int kHeight = 260;
  constexpr double kLeft = 56.0;
  constexpr double kRight = 620.0;
  constexpr double kTop = 16.0;
  constexpr double kBottom = 220.0;
  double low = 0.0;
  double high = 0.0;
  bool any = false;
  for (const HourLine& line : lines) {
    for (const std::optional<double>& v : line.values) {
      if (!v) continue;
      // The first value is compared with zero and later ones with the running bounds, so the range
      // includes zero. Values 5 and 8 give 0 to 8; values -3 and -1 give -3 to 0.
      low = any ? std::min(low, *v) : std::min(0.0, *v);
      high = any ? std::max(high, *v) : std::max(0.0, *v);
      any = true;
    }
  }
  open_figure(w, name);
  qa::open_svg(w, "hour-lines", kWidth, kHeight, name.english, name.chart);
  // Without values, or with zeros alone, low and high are equal; the range is then made one unit
  // long so that the axis has an extent.
  const qa::Axis axis = qa::nice_axis(low, high > low ? high : low + 1.0, 5);
  const auto x_of = [](std::size_t hour) {
    // 24 hours have 23 gaps between them, so index 0 falls on the left edge at 56 and index 23 on
    // the right edge at 620.
    return kLeft + (kRight - kLeft) * static_cast<double>(hour) / 23.0;
  };
  for (double tick : axis.ticks()) {
    // The bottom is passed before the top because y grows downward; the lines below must use the
    // same order to fit the grid.
    const double y = axis.map(tick, kBottom, kTop);
    qa::line_at(w, kLeft, y, kRight, y, "grid");
    qa::text_at(w, kLeft - 6, y + 4, number(tick, axis.decimals()), "text-anchor=\"end\"");
  }
  // Every third hour is labelled, and the index from 0 is shown as an hour from 1: the labels run
  // 1, 4, 7 up to 22.
  for (std::size_t h = 0; h < kHoursOfDay; h += 3) {
    qa::text_at(w, x_of(h), kBottom + 16, std::to_string(h + 1), "text-anchor=\"middle\"");
  }
  qa::text_at(w, (kLeft + kRight) / 2, kBottom + 34, name.axis, "text-anchor=\"middle\"");
  for (std::size_t n = 0; n < lines.size(); ++n) {
    std::string points;
    for (std::size_t h = 0; h < kHoursOfDay; ++h) {
      // A missing hour adds no point, so the line runs straight from the hour before the gap to
      // the one after it.
      if (!lines[n].values[h]) continue;
      points += number(x_of(h)) + ',' + number(axis.map(*lines[n].values[h], kBottom, kTop)) + ' ';
    }
    w.raw("<polyline fill=\"none\" stroke-width=\"2\" stroke=\"")
        .raw(kLineColours[n % kLineColours.size()])
        .raw("\" points=\"" + points + "\"/>");
  }
  w.raw("</svg>");
  // A single line is named by the chart's caption.
  if (lines.size() < 2) {
    w.raw("</figure>\n");
    return;
  }
  w.raw("<p class=\"legend\">");
  for (std::size_t n = 0; n < lines.size(); ++n) {
    w.raw("<span class=\"swatch\" style=\"background:")
        .raw(kLineColours[n % kLineColours.size()])
        .raw("\"></span>")
        .text(lines[n].english)
        .raw(" <span class=\"zh\" lang=\"zh-Hant\">")
        .text(lines[n].chinese)
        .raw("</span>");
  }
  w.raw("</p></figure>\n");
}

void write_stability_bars(HtmlWriter& w, const ChartName& name,
                          const std::array<HourOfDay, kHoursOfDay>& by_hour,
                          const StabilityWords& words) {
  constexpr int kWidth = 640;
  constexpr int kHeight = 250;
  constexpr double kLeft = 56.0;
  constexpr double kTop = 16.0;
  constexpr double kBottom = 216.0;
  constexpr double kBar = 23.0;
  // The order is stable, convective, unknown. `parts` and `labels` below follow it by index, so
  // the three must change together.
  constexpr std::array<std::string_view, 3> kColours{"#2171b5", "#e6550d", "#bbb"};
  open_figure(w, name);
  qa::open_svg(w, "stability-bars", kWidth, kHeight, name.english, name.chart);
  for (int percent = 0; percent <= 100; percent += 25) {
    // 0 % lies at 216 and 100 % at 16, so 25 % falls at 166.
    const double y = kBottom - (kBottom - kTop) * percent / 100.0;
    qa::line_at(w, kLeft, y, kLeft + kBar * 24, y, "grid");
    qa::text_at(w, kLeft - 6, y + 4, std::to_string(percent) + " %", "text-anchor=\"end\"");
  }
  for (std::size_t h = 0; h < kHoursOfDay; ++h) {
    const HourOfDay& hour = by_hour[h];
    const std::int64_t total = hour.stable + hour.convective + hour.unknown;
    const double x = kLeft + kBar * static_cast<double>(h);
    if (h % 3 == 0) {
      qa::text_at(w, x + kBar / 2, kBottom + 16, std::to_string(h + 1), "text-anchor=\"middle\"");
    }
    // Leaves an hour without data blank and avoids dividing by zero. The label is written before
    // this test, so the hour axis stays complete.
    if (total == 0) continue;
    double y = kBottom;
    const std::array<std::int64_t, 3> parts{hour.stable, hour.convective, hour.unknown};
    for (std::size_t p = 0; p < parts.size(); ++p) {
      // Heights are shares of the hour's own total, so each bar drawn fills the full 200 units
      // however many hours it counts. Counts of 30, 50 and 20 give heights of 60, 100 and 40.
      const double height =
          (kBottom - kTop) * static_cast<double>(parts[p]) / static_cast<double>(total);
      if (height <= 0.0) continue;
      // Moved up before drawing, because a rectangle's y is its top edge. In the same example the
      // tops are at 156, 56 and 16.
      y -= height;
      w.raw("<rect x=\"" + number(x + 1) + "\" y=\"" + number(y) + "\" width=\"" +
            number(kBar - 2) + "\" height=\"" + number(height) + "\" fill=\"")
          .raw(kColours[p])
          .raw("\"/>");
    }
  }
  qa::text_at(w, kLeft + kBar * 12, kBottom + 32, name.axis, "text-anchor=\"middle\"");
  w.raw("</svg><p class=\"legend\">");
  // Pointers spare copying the words, which belong to the caller and outlive this call.
  const std::array<const std::string*, 3> labels{&words.stable, &words.convective, &words.unknown};
  for (std::size_t p = 0; p < labels.size(); ++p) {
    w.raw("<span class=\"swatch\" style=\"background:")
        .raw(kColours[p])
        .raw("\"></span>")
        .text(*labels[p]);
  }
  w.raw("</p></figure>\n");
}

}  // namespace korvadelin::aermet
