/*
 * Draws the counts of a wind rose as an SVG figure with its caption and colour key. The counts
 * become percentages of the rose's total, an axis fitted to the busiest sector turns those into
 * radii, and each nonempty speed class becomes a ring segment stacked on the one before it. SVG
 * paints later shapes over earlier ones, so the order matters: rings first, then wedges, then the
 * calm disc with its words. A rose with a total of zero gets a message in place of the chart.
 */
#include "qa/wind_rose_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>

#include "qa/line_renderers.h"
#include "qa/svg.h"

namespace korvadelin::qa {
namespace {

constexpr std::array<std::string_view, kSpeedClasses> kSpeedColours{
    "#c6dbef", "#9ecae1", "#6baed6", "#4292c6", "#2171b5", "#084594"};
// In the same class order as the colours. These are already markup, with their entities written
// out, so they go through raw.
constexpr std::array<std::string_view, kSpeedClasses> kSpeedLabels{
    "&lt; 2.1",      "2.1&#8211;3.6",  "3.6&#8211;5.7",
    "5.7&#8211;8.8", "8.8&#8211;11.1", "&#8805; 11.1"};

// The name of sector `s` (0 north, clockwise): its English letters, then its Chinese name where it
// has one (the four cardinal points).
std::string sector_name(std::size_t s) {
  const Facts facts = {{"sector", static_cast<std::int64_t>(s)}};
  const std::string chinese = line_text(LineCode::kRoseSector, Language::kChinese, facts);
  const std::string english = line_text(LineCode::kRoseSector, Language::kEnglish, facts);
  return chinese.empty() ? english : english + ' ' + chinese;
}

struct Point {
  double x;
  double y;
};

// Degrees run clockwise from north, and SVG's y grows downwards, hence sine for x and a subtracted
// cosine for y. From centre (280, 285), radius 100 at 90 degrees gives (380, 285), due east.
Point polar(Point centre, double radius, double degrees) {
  const double angle = degrees * std::numbers::pi / 180.0;
  return {centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle)};
}

// The path goes out along `from`, clockwise on the outer arc (sweep flag 1), in along `to` and
// back on the inner arc (sweep flag 0). The large-arc flag is fixed at 0, so the span must stay
// below 180 degrees.
void wedge(HtmlWriter& w, Point centre, double inner, double outer, double from, double to,
           std::string_view colour) {
  const Point a = polar(centre, inner, from);
  const Point b = polar(centre, outer, from);
  const Point c = polar(centre, outer, to);
  const Point d = polar(centre, inner, to);
  w.raw("<path class=\"sector\" fill=\"")
      .raw(colour)
      .raw("\" stroke=\"#fff\" d=\"M" + number(a.x) + ' ' + number(a.y) + " L" + number(b.x) + ' ' +
           number(b.y) + " A" + number(outer) + ' ' + number(outer) + " 0 0 1 " + number(c.x) +
           ' ' + number(c.y) + " L" + number(d.x) + ' ' + number(d.y) + " A" + number(inner) + ' ' +
           number(inner) + " 0 0 0 " + number(a.x) + ' ' + number(a.y) + " Z\"/>");
}

}  // namespace

void write_wind_rose(HtmlWriter& w, const WindRose& rose, const RoseFigure& figure) {
  constexpr int kSize = 560;
  constexpr Point kCentre{280.0, 285.0};
  constexpr double kCalmRadius = 24.0;
  constexpr double kOuterRadius = 210.0;
  constexpr double kSectorSpan = 360.0 / static_cast<double>(kRoseSectors);
  constexpr double kWedgeShare = 0.86;  // of the sector's angle, leaving a gap between wedges

  const std::int64_t total = rose.total();
  w.raw("<figure class=\"chart\"").attribute("id", figure.id).raw("><figcaption>");
  if (figure.caption.empty()) {
    heading_words(w, LineCode::kRoseCaption);
  } else {
    w.raw(figure.caption);
  }
  w.raw(": ").text(std::to_string(total)).raw(" ");
  heading_words(w, LineCode::kRoseHours);
  w.raw("</figcaption>");
  open_svg(w, "wind-rose", kSize, kSize, "Wind rose", figure.chart);
  // Returning here keeps the divisions by `total` below from meeting zero; the open svg and figure
  // have to be closed first.
  if (total == 0) {
    text_at(w, kCentre.x, kCentre.y, side_by_side(LineCode::kRoseNoWind), "text-anchor=\"middle\"");
    w.raw("</svg></figure>\n");
    return;
  }
  std::int64_t busiest = 0;
  for (const auto& sector : rose.counts) {
    std::int64_t sum = 0;
    for (std::int64_t n : sector) sum += n;
    busiest = std::max(busiest, sum);
  }
  const double busiest_percent = 100.0 * static_cast<double>(busiest) / static_cast<double>(total);
  // The floor of 1 percent gives the axis a range even when no sector has a count.
  const Axis rings = nice_axis(0.0, std::max(busiest_percent, 1.0), 4);
  const auto radius_of = [&](double percent) {
    // Radii start at the edge of the calm disc, not at the centre, which leaves the middle free
    // for the calm share.
    return rings.map(percent, kCalmRadius, kOuterRadius);
  };
  for (double ring : rings.ticks()) {
    if (ring <= 0.0) continue;
    w.raw("<circle class=\"grid\" fill=\"none\" cx=\"" + number(kCentre.x) + "\" cy=\"" +
          number(kCentre.y) + "\" r=\"" + number(radius_of(ring)) + "\"/>");
    // With 16 sectors, 157.5 degrees is the middle of sector 7, so a long wedge there can cover
    // the ring labels.
    const Point label = polar(kCentre, radius_of(ring), 157.5);
    text_at(w, label.x + 3, label.y, number(ring, rings.decimals()) + " %");
  }
  for (std::size_t s = 0; s < kRoseSectors; ++s) {
    // Sector 0 is centred on north, so its wedge starts at a negative angle: 22.5 * 0.86 = 19.35
    // degrees wide, from -9.675 to 9.675.
    const double centre_angle = static_cast<double>(s) * kSectorSpan;
    const double from = centre_angle - kSectorSpan * kWedgeShare / 2.0;
    const double to = centre_angle + kSectorSpan * kWedgeShare / 2.0;
    double cumulative = 0.0;
    for (std::size_t c = 0; c < kSpeedClasses; ++c) {
      if (rose.counts[s][c] == 0) continue;
      // With a total of 200, counts of 10 and 20 in the first two classes give wedges from 0 to 5
      // and from 5 to 15 percent.
      const double next =
          cumulative + 100.0 * static_cast<double>(rose.counts[s][c]) / static_cast<double>(total);
      wedge(w, kCentre, radius_of(cumulative), radius_of(next), from, to, kSpeedColours[c]);
      cumulative = next;
    }
    const Point label = polar(kCentre, kOuterRadius + 22.0, centre_angle);
    text_at(w, label.x, label.y + 4, sector_name(s), "text-anchor=\"middle\"");
  }
  // The disc has a fixed radius, so only the printed number tells how large the calm share is.
  const double calm_percent = 100.0 * static_cast<double>(rose.calms) / static_cast<double>(total);
  w.raw("<circle class=\"calm\" fill=\"#fff\" stroke=\"#333\" cx=\"" + number(kCentre.x) +
        "\" cy=\"" + number(kCentre.y) + "\" r=\"" + number(kCalmRadius) + "\"/>");
  text_at(w, kCentre.x, kCentre.y - 2, side_by_side(LineCode::kRoseCalm),
          "text-anchor=\"middle\" font-size=\"9\"");
  text_at(w, kCentre.x, kCentre.y + 10, number(calm_percent) + " %",
          "text-anchor=\"middle\" font-size=\"10\"");
  text_at(w, 8, 18, side_by_side(LineCode::kRoseRing) + " (%)");
  w.raw("</svg><p class=\"legend\">" + side_by_side(LineCode::kWindSpeed) + " (m/s):");
  for (std::size_t c = 0; c < kSpeedClasses; ++c) {
    w.raw("<span class=\"swatch\" style=\"background:")
        .raw(kSpeedColours[c])
        .raw("\"></span>")
        .raw(kSpeedLabels[c]);
  }
  w.raw("</p><p class=\"legend\">" + side_by_side(LineCode::kRoseLegend) + "</p>");
  w.raw("</figure>\n");
}

}  // namespace korvadelin::qa
