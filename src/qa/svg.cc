/*
 * Turns chart values into SVG text. nice_axis() widens a data range to round bounds, the Axis it
 * returns yields tick values and maps values to positions, and text_at() and line_at() pass each
 * coordinate through number() before appending to the caller's HtmlWriter. The writers keep no
 * state, and open_svg() leaves its element open for the caller to close.
 */
#include "qa/svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace korvadelin::qa {

std::string number(double value, int decimals) {
  if (!std::isfinite(value)) return "0";
  char text[64];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  // Fixed notation of a huge value such as 1e70 needs more than 64 characters and also ends as
  // "0".
  if (error != std::errc{}) return "0";
  std::string out(text, end);
  // A value that rounds to zero is written without its sign.
  if (out.front() == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
  return out;
}

std::vector<double> Axis::ticks() const {
  std::vector<double> values;
  // Rounding the quotient keeps the last tick: 0.3 / 0.1 comes out just under 3 and would lose it
  // if truncated.
  const auto count = static_cast<int>(std::lround((high - low) / step));
  for (int k = 0; k <= count; ++k) values.push_back(low + step * k);
  return values;
}

double Axis::map(double value, double from, double to) const {
  if (high <= low) return from;
  return from + (value - low) / (high - low) * (to - from);
}

int Axis::decimals() const {
  int digits = 0;
  double scaled = step;
  // A step of 0.25 becomes 2.5, then 25, so it needs two digits; the tolerance absorbs binary
  // rounding.
  while (digits < 6 && std::fabs(scaled - std::round(scaled)) > 1e-9) {
    scaled *= 10.0;
    ++digits;
  }
  return digits;
}

Axis nice_axis(double low, double high, int ticks) {
  if (!(high > low)) {
    const double pad = std::max(1.0, std::fabs(low) * 0.1);
    low -= pad;
    high += pad;
  }
  const double rough = (high - low) / std::max(ticks, 1);
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = power * 10.0;
  // From 0 to 37 with 5 ticks, rough is 7.4 and power 1: the factors 1, 2 and 5 are too small, so
  // the step stays 10 and the axis ends at 40.
  for (double factor : {1.0, 2.0, 5.0}) {
    if (power * factor >= rough) {
      step = power * factor;
      break;
    }
  }
  return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

void text_at(HtmlWriter& w, double x, double y, std::string_view text, std::string_view extra) {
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

void open_svg(HtmlWriter& w, std::string_view cls, int width, int height, std::string_view label,
              std::string_view chart) {
  const std::string width_text = std::to_string(width);
  const std::string height_text = std::to_string(height);
  w.raw("<svg class=\"")
      .raw(cls)
      .raw("\" viewBox=\"0 0 " + width_text + ' ' + height_text + "\" width=\"" + width_text +
           "\" height=\"" + height_text + "\" role=\"img\"");
  if (!chart.empty()) w.attribute("data-chart", chart);
  w.attribute("aria-label", label).raw(">");
}

}  // namespace korvadelin::qa
