// Small helpers for the inline SVG of the report's charts: numbers written without the locale,
// axes with round tick values, and the few elements every chart writes through the HtmlWriter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "qa/html_writer.h"

namespace korvadelin::qa {

// A number with `decimals` fraction digits ("12.5"), independent of the locale. -0 is written 0.
std::string number(double value, int decimals = 1);

// An axis from `low` to `high` in steps of `step`, covering the data with round tick values.
struct Axis {
  double low = 0.0;
  double high = 1.0;
  double step = 1.0;
  std::vector<double> ticks() const;
  // Where `value` falls between `from` (at low) and `to` (at high).
  double map(double value, double from, double to) const;
  // Fraction digits that the tick labels need.
  int decimals() const;
};

// Round ticks (steps of 1, 2 or 5 times a power of ten), about `ticks` of them.
Axis nice_axis(double low, double high, int ticks);

// `<text>` at (x, y), the text escaped; `extra` is further attribute markup.
void text_at(HtmlWriter& w, double x, double y, std::string_view text, std::string_view extra = "");
// `<line>` of class `cls` from (x1, y1) to (x2, y2).
void line_at(HtmlWriter& w, double x1, double y1, double x2, double y2, std::string_view cls);
// The opening `<svg>` of a chart `width` by `height`, its label escaped for screen readers, and
// marked `data-chart="..."` when `chart` is not empty.
void open_svg(HtmlWriter& w, std::string_view cls, int width, int height, std::string_view label,
              std::string_view chart = "");

}  // namespace korvadelin::qa
