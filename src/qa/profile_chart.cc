/*
 * Draws one sounding as an SVG figure in two passes over its levels. The first pass finds the
 * temperature range and the greatest height, from which the two axes are made; the second turns
 * levels into curve points through those axes, so the axes must exist before anything is drawn.
 * The output is written in painting order: grid and tick labels first, then the curves, then the
 * axis lines, titles and legend. Later elements cover earlier ones, so moving a block changes what
 * lies on top.
 */
#include "qa/profile_chart.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "qa/line_renderers.h"
#include "qa/svg.h"

namespace korvadelin::qa {

// The margins leave a plot area from x 70 to 364 and from y 16 to 376 in a figure of 380 by 440;
// the tick labels, axis titles and legend go in the margins, so a change to one margin must leave
// room for its texts.
void write_sounding_profile(HtmlWriter& w, const SoundingProfile& profile) {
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
  // Starting at 1 rather than 0 gives the height axis a range above zero even when no level has a
  // height or the greatest height is 0.
  std::int32_t top = 1;
  // The first value sets both ends of the range instead of being compared with the initial zeros.
  // Values of -200 and -50 tenths thus give -20.0 to -5.0, not a range stretched up to 0.
  const auto widen = [&](std::int32_t tenths) {
    const double value = tenths / 10.0;
    low = any ? std::min(low, value) : value;
    high = any ? std::max(high, value) : value;
    any = true;
  };
  for (const Level& level : profile.levels) {
    // A level without a height has no place on the vertical axis, so its temperatures must not
    // widen the horizontal one either.
    if (level.height == kInvalidLevelValue) continue;
    top = std::max(top, level.height);
    if (level.temperature != kInvalidLevelValue) widen(level.temperature);
    widen(level.dew_point);
  }
  const Axis temperatures = nice_axis(low, high, 5);
  const Axis heights = nice_axis(0.0, top, 5);
  const auto x_of = [&](double t) { return temperatures.map(t, kLeft, right); };
  // The pixel bounds are passed bottom first because SVG y grows downwards: greater heights must
  // get smaller y values.
  const auto y_of = [&](double h) { return heights.map(h, bottom, kTop); };

  // The count covers all levels of the profile, including those that give no point on either
  // curve.
  std::string caption =
      format_date_hour(profile.date) + ", " + std::to_string(profile.levels.size()) + " levels";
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
    // Path and marks grow together, so an empty path means there are no circles to write either.
    if (path.empty()) return;
    w.raw("<path class=\"" + std::string(dew ? "dew-point" : "temperature") +
          "\" fill=\"none\" stroke=\"" + std::string(colour) + "\" stroke-width=\"1.5\" d=\"" +
          path + "\"/>" + marks);
  };
  // The dew point comes second, so it covers the temperature curve where the two coincide, as in
  // saturated air. Both colours are written out again in the legend below and must be changed
  // there too.
  trace(false, "#c0392b");
  trace(true, "#1f77b4");
  w.raw("<g class=\"axis\">");
  line_at(w, kLeft, kTop, kLeft, bottom, "axis");
  line_at(w, kLeft, bottom, right, bottom, "axis");
  w.raw("</g>");
  text_at(w, (kLeft + right) / 2.0, bottom + 34, side_by_side(LineCode::kTemperature) + " (°C)",
          "text-anchor=\"middle\"");
  // The title is rotated about its own anchor point, (16, 196), so it turns in place; the centre
  // given to rotate must follow the text's x and y.
  text_at(
      w, 16, (kTop + bottom) / 2.0, side_by_side(LineCode::kHeight) + " (m)",
      "text-anchor=\"middle\" transform=\"rotate(-90 16 " + number((kTop + bottom) / 2.0) + ")\"");
  w.raw("<text x=\"" + number(kLeft) + "\" y=\"" + number(kHeight - 8) +
        "\"><tspan fill=\"#c0392b\">● " + side_by_side(LineCode::kTemperature) +
        "</tspan>  <tspan fill=\"#1f77b4\">● " + side_by_side(LineCode::kDewPoint) +
        "</tspan></text>");
  w.raw("</svg></figure>\n");
}

}  // namespace korvadelin::qa
