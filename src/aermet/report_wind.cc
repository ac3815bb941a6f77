/*
 * Draws the wind rose of the whole period, tabulates its hours by speed class, and adds a smaller
 * rose for each season. The whole rose is fetched once and serves both chart and table, so the two
 * agree. The hemisphere is settled before the season roses are drawn, because it decides which
 * months make up a season.
 */
#include "aermet/report_wind.h"

#include <array>

#include "aermet/report_markup.h"
#include "qa/svg.h"
#include "qa/wind_rose_chart.h"

namespace korvadelin::aermet::page {
namespace {

using W = qa::LineCode;

// The whole period's hours by speed class, calms first, with their shares of the rose's hours.
void write_speed_classes(qa::HtmlWriter& w, const qa::WindRose& rose) {
  // The labels must follow the order and bounds of the rose's own speed classes, as they are
  // paired by index alone.
  constexpr std::array<std::string_view, qa::kSpeedClasses> kClasses{
      "< 2.1", "2.1–3.6", "3.6–5.7", "5.7–8.8", "8.8–11.1", "≥ 11.1"};
  std::array<std::int64_t, qa::kSpeedClasses> hours{};
  for (const auto& sector : rose.counts) {
    // Adds up the sectors, so that direction drops out and only the class remains.
    for (std::size_t c = 0; c < qa::kSpeedClasses; ++c) hours[c] += sector[c];
  }
  const std::int64_t total = rose.total();
  const auto share = [total](std::int64_t n) {
    // A rose without hours shows a dash, which avoids dividing by zero. Otherwise 438 hours of
    // 8760 give 5 %.
    return total > 0 ? qa::number(100.0 * static_cast<double>(n) / static_cast<double>(total))
                     : std::string("–");
  };
  w.raw("<table data-table=\"wind-classes\"><thead><tr><th>");
  both(w, W::kPageSpeedClass);
  w.raw("</th><th class=\"number\">");
  both(w, W::kPageHours);
  w.raw("</th><th class=\"number\">");
  both(w, W::kPageShare);
  w.raw("</th></tr></thead><tbody><tr><td>");
  both(w, W::kPageCalm);
  w.element("</td><td class=\"number\">", std::to_string(rose.calms), "</td><td class=\"number\">")
      .text(share(rose.calms))
      .raw("</td></tr>");
  for (std::size_t c = 0; c < qa::kSpeedClasses; ++c) {
    w.element("<tr><td>", kClasses[c], "</td><td class=\"number\">")
        .text(std::to_string(hours[c]))
        .element("</td><td class=\"number\">", share(hours[c]), "</td></tr>");
  }
  w.raw("</tbody></table>");
}

}  // namespace

// A latitude of exactly 0 counts as northern. Without a plan, the header's text decides by its
// last letter, so "33.9S" is southern; with no header either, the answer is false.
bool southern_station(const ReportInputs& in) {
  if (in.run.plan != nullptr) return in.run.plan->surface.latitude < 0.0;
  return in.completeness->header && in.completeness->header->latitude.ends_with('S');
}

void write_wind_section(qa::HtmlWriter& w, const ReportInputs& in) {
  open_section(w, "wind", W::kPageWindSection);
  w.raw("<p class=\"legend\">");
  both(w, W::kPageWindNote);
  w.raw("</p>");
  const std::string whole = caption_of(qa::phrase(W::kPageWindWhole));
  const qa::WindRose rose = in.climate->whole_rose();
  qa::write_wind_rose(w, rose, {"wind-rose", "wind-rose", whole});
  write_speed_classes(w, rose);
  w.raw("<div class=\"roses\">");
  // Season 1 is winter: the loop passes the index plus one, so names and ids must both stay in
  // this order.
  constexpr std::array<W, kSeasons> kNames{W::kPageSeasonWinter, W::kPageSeasonSpring,
                                           W::kPageSeasonSummer, W::kPageSeasonAutumn};
  constexpr std::array<std::string_view, kSeasons> kIds{"wind-rose-winter", "wind-rose-spring",
                                                        "wind-rose-summer", "wind-rose-autumn"};
  const bool southern = southern_station(in);
  for (std::size_t s = 0; s < kSeasons; ++s) {
    const std::string caption = caption_of(qa::phrase(kNames[s]));
    qa::write_wind_rose(w, in.climate->season_rose(static_cast<int>(s) + 1, southern),
                        {kIds[s], "wind-rose-season", caption});
  }
  w.raw("</div></section>\n");
}

}  // namespace korvadelin::aermet::page
