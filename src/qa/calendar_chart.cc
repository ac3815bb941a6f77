/*
 * Draws the completeness calendar as SVG inside the report's HTML. calendar_years gives the years
 * to draw, and each year's figure is a grid of 12 month rows by 31 day columns. A cell compares
 * the valid hours of its day with the hours that the surface period expects of that day. Legend
 * and cells take their colours from the same table, so a change there reaches both.
 */
#include "qa/calendar_chart.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <string_view>

#include "qa/line_renderers.h"
#include "qa/summary.h"
#include "qa/svg.h"
#include "run/calendar.h"

namespace korvadelin::qa {
namespace {

// Completeness classes of the calendar, from full to empty.
struct ShareClass {
  std::int64_t lowest_permille;
  std::string_view colour;
  std::string_view label;
};
// Ordered from the highest bound down, since share_class takes the first row whose bound is
// reached. The labels are already HTML-escaped because they are written raw.
constexpr std::array<ShareClass, 6> kShareClasses{{
    {1000, "#1a9850", "100 %"},
    {900, "#91cf60", "&#8805; 90 %"},
    {750, "#fee08b", "&#8805; 75 %"},
    {500, "#fc8d59", "&#8805; 50 %"},
    {1, "#d73027", "&gt; 0 %"},
    {0, "#67001f", "0 %"},
}};
constexpr std::string_view kOutsideColour = "#f7f7f7";

const ShareClass& share_class(std::int64_t valid, std::int64_t expected) {
  // Integer division rounds down, so full marks need every expected hour: 23 of 24 gives 958, the
  // 90 % class. The cap holds a day with more valid than expected hours at 1000.
  const std::int64_t permille = expected > 0 ? std::min(valid, expected) * 1000 / expected : 0;
  for (const ShareClass& share : kShareClasses) {
    if (permille >= share.lowest_permille) return share;
  }
  return kShareClasses.back();
}

}  // namespace

std::vector<std::int32_t> calendar_years(const SurfaceStats& surface) {
  // The set drops repeated years and sorts them.
  std::set<std::int32_t> years;
  for (const DayCounts& counts : surface.days) years.insert(date_of_day(counts.day).year);
  return {years.begin(), years.end()};
}

void write_calendar_legend(HtmlWriter& w) {
  w.raw("<p class=\"legend\">" + side_by_side(LineCode::kCalendarLegend) +
        "</p><p class=\"legend\">");
  for (const ShareClass& share : kShareClasses) {
    w.raw("<span class=\"swatch\" style=\"background:")
        .raw(share.colour)
        .raw("\"></span>")
        .raw(share.label);
  }
  w.raw("<span class=\"swatch\" style=\"background:")
      .raw(kOutsideColour)
      .raw("\"></span>" + side_by_side(LineCode::kCalendarOutside) + "</p>");
}

void write_calendar_year(HtmlWriter& w, const SurfaceStats& surface, std::int32_t year) {
  constexpr double kCell = 16.0;
  constexpr double kPitch = 18.0;
  constexpr double kLeft = 74.0;
  constexpr double kTop = 38.0;
  // 74 + 31 * 18 + 16 = 648 units wide.
  constexpr int kWidth = static_cast<int>(kLeft + 31 * kPitch + 16);
  constexpr int kHeight = static_cast<int>(kTop + 12 * kPitch + 30);

  w.element("<figure class=\"chart calendar\"><figcaption>", std::to_string(year), "</figcaption>");
  open_svg(w, "calendar", kWidth, kHeight, "Completeness calendar " + std::to_string(year));
  for (int day = 1; day <= 31; ++day) {
    if (day != 1 && day % 5 != 0) continue;
    text_at(w, kLeft + (day - 1) * kPitch + kCell / 2.0, kTop - 6, std::to_string(day),
            "text-anchor=\"middle\"");
  }
  text_at(w, kLeft + 15.5 * kPitch, 14, side_by_side(LineCode::kCalendarDayOfMonth),
          "text-anchor=\"middle\"");
  for (std::int32_t month = 1; month <= 12; ++month) {
    const double y = kTop + (month - 1) * kPitch;
    text_at(w, kLeft - 6, y + 12,
            side_by_side(LineCode::kCalendarMonth, {{"month", std::int64_t{month}}}),
            "text-anchor=\"end\"");
    for (std::int32_t day = 1; day <= 31; ++day) {
      // Dates such as 30 February get no cell, which leaves a gap in the month's row.
      if (!is_valid({year, month, day, 0})) continue;
      const std::int64_t number_of_day = day_number(year, month, day);
      // A day at the edge of the period can expect fewer than 24 hours and is judged by those
      // alone.
      const std::int64_t expected = hours_within_period(
          surface, first_hour_ending_in(number_of_day), first_hour_ending_in(number_of_day + 1));
      const DayCounts* found = find_day(surface.days, number_of_day);
      const std::int64_t valid = found == nullptr ? 0 : found->all;
      std::string_view colour = kOutsideColour;
      std::string tip = format_date({year, month, day, 0});
      // A day outside the period keeps the outside colour and a tip with just its date; a day
      // inside it without valid hours is drawn as 0 %.
      if (expected > 0) {
        colour = share_class(valid, expected).colour;
        tip += ": " + std::to_string(std::min(valid, expected)) + " of " +
               std::to_string(expected) + " hours valid";
      }
      w.raw("<rect x=\"" + number(kLeft + (day - 1) * kPitch) + "\" y=\"" + number(y) +
            "\" width=\"" + number(kCell) + "\" height=\"" + number(kCell) + "\" fill=\"")
          .raw(colour)
          .element("\" stroke=\"#ccc\"><title>", tip, "</title></rect>");
    }
  }
  text_at(w, kLeft + 15.5 * kPitch, kHeight - 8, side_by_side(LineCode::kCalendarRows),
          "text-anchor=\"middle\"");
  w.raw("</svg></figure>\n");
}

}  // namespace korvadelin::qa
