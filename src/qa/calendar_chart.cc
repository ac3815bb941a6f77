#include "qa/calendar_chart.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <string_view>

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
constexpr std::array<ShareClass, 6> kShareClasses{{
    {1000, "#1a9850", "100 %"},
    {900, "#91cf60", "&#8805; 90 %"},
    {750, "#fee08b", "&#8805; 75 %"},
    {500, "#fc8d59", "&#8805; 50 %"},
    {1, "#d73027", "&gt; 0 %"},
    {0, "#67001f", "0 %"},
}};
constexpr std::string_view kOutsideColour = "#f7f7f7";

constexpr std::array<std::string_view, 12> kMonthLabels{
    "Jan 1月", "Feb 2月", "Mar 3月", "Apr 4月",  "May 5月",  "Jun 6月",
    "Jul 7月", "Aug 8月", "Sep 9月", "Oct 10月", "Nov 11月", "Dec 12月"};

const ShareClass& share_class(std::int64_t valid, std::int64_t expected) {
  const std::int64_t permille = expected > 0 ? std::min(valid, expected) * 1000 / expected : 0;
  for (const ShareClass& share : kShareClasses) {
    if (permille >= share.lowest_permille) return share;
  }
  return kShareClasses.back();
}

}  // namespace

std::vector<std::int32_t> calendar_years(const SurfaceStats& surface) {
  std::set<std::int32_t> years;
  for (const DayCounts& counts : surface.days) years.insert(date_of_day(counts.day).year);
  return {years.begin(), years.end()};
}

void write_calendar_legend(HtmlWriter& w) {
  w.raw(
      "<p class=\"legend\">One cell per day, coloured by the share of its hours (within the "
      "period of the file) with a valid temperature, wind speed and wind direction. A day holds "
      "its hours 01 to 24: hour 24 belongs to the day it ends, and an hour written as 00 is hour "
      "24 of the day before; the quarters count them the same way. "
      "每格一日，顏色表示該日溫度、風速、風向皆有效的小時比例。每日含 01 至 24 時：第 24 "
      "時屬於它結束的那一日，寫成 00 時的小時即前一日的第 24 時；各季的統計也如此計算。</p>"
      "<p class=\"legend\">");
  for (const ShareClass& share : kShareClasses) {
    w.raw("<span class=\"swatch\" style=\"background:")
        .raw(share.colour)
        .raw("\"></span>")
        .raw(share.label);
  }
  w.raw("<span class=\"swatch\" style=\"background:")
      .raw(kOutsideColour)
      .raw("\"></span>outside the period 期間外</p>");
}

void write_calendar_year(HtmlWriter& w, const SurfaceStats& surface, std::int32_t year) {
  constexpr double kCell = 16.0;
  constexpr double kPitch = 18.0;
  constexpr double kLeft = 74.0;
  constexpr double kTop = 38.0;
  constexpr int kWidth = static_cast<int>(kLeft + 31 * kPitch + 16);
  constexpr int kHeight = static_cast<int>(kTop + 12 * kPitch + 30);

  w.element("<figure class=\"chart calendar\"><figcaption>", std::to_string(year), "</figcaption>");
  open_svg(w, "calendar", kWidth, kHeight, "Completeness calendar " + std::to_string(year));
  for (int day = 1; day <= 31; ++day) {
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
      if (!is_valid({year, month, day, 0})) continue;
      const std::int64_t number_of_day = day_number(year, month, day);
      const std::int64_t expected = hours_within_period(
          surface, first_hour_ending_in(number_of_day), first_hour_ending_in(number_of_day + 1));
      const DayCounts* found = find_day(surface.days, number_of_day);
      const std::int64_t valid = found == nullptr ? 0 : found->all;
      std::string_view colour = kOutsideColour;
      std::string tip = format_date({year, month, day, 0});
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
  text_at(w, kLeft + 15.5 * kPitch, kHeight - 8, "Rows: month 列：月", "text-anchor=\"middle\"");
  w.raw("</svg></figure>\n");
}

}  // namespace korvadelin::qa
