/*
 * Turns the tallied ClimateFacts into two sections of the page: the wind, with its roses and
 * speed-class table, and the boundary layer, with its charts by hour of day and by month and hour.
 * The anonymous helpers shape phrases and means into the names, lines and grids that the chart
 * writers take. All markup is appended to one HtmlWriter in page order, so each section must be
 * closed by the function that opened it. Both entry points dereference in.climate, which must be
 * set.
 */
#include "aermet/report_climate.h"

#include <algorithm>
#include <array>

#include "aermet/report_cells.h"
#include "aermet/report_charts.h"
#include "qa/svg.h"
#include "qa/wind_rose_chart.h"

namespace korvadelin::aermet {
namespace {

using qa::HtmlWriter;
using W = qa::LineCode;

// A rose's caption as markup: its words escaped.
std::string caption_of(const qa::Bilingual& words) {
  HtmlWriter w;
  both(w, words);
  return w.take();
}

// The whole period's hours by speed class, calms first, with their shares of the rose's hours.
void write_speed_classes(HtmlWriter& w, const qa::WindRose& rose) {
  // The labels stand in the order of the class index of WindRose::counts; if the classes change,
  // these must change with them, as nothing here derives the bounds.
  constexpr std::array<std::string_view, qa::kSpeedClasses> kClasses{
      "< 2.1", "2.1–3.6", "3.6–5.7", "5.7–8.8", "8.8–11.1", "≥ 11.1"};
  // The rose counts by sector and then by class, so adding over the sectors leaves one sum per
  // class.
  std::array<std::int64_t, qa::kSpeedClasses> hours{};
  for (const auto& sector : rose.counts) {
    for (std::size_t c = 0; c < qa::kSpeedClasses; ++c) hours[c] += sector[c];
  }
  const std::int64_t total = rose.total();
  // A rose without hours gets a dash instead of a division by zero; 25 hours of 200 give 12.5.
  const auto share = [total](std::int64_t n) {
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

// Decides which hemisphere's seasons the roses use. A run's plan is asked first, by the sign of
// its latitude, the equator counting as north; without a plan the latitude text of the .SFC header
// decides by its final S. With no header either, the answer is north. Without a plan,
// in.completeness must be set.
bool southern(const ReportInputs& in) {
  if (in.run.plan != nullptr) return in.run.plan->surface.latitude < 0.0;
  return in.completeness->header && in.completeness->header->latitude.ends_with('S');
}

// The marker is held as a view, so `chart` must outlive the result; callers pass literals. The
// words are copied into strings of its own.
ChartName chart_name(std::string_view chart, W word) {
  const qa::Bilingual words = qa::phrase(word);
  const qa::Bilingual axis = qa::phrase(W::kPageHourOfDay);
  return {chart, words.english, words.chinese, axis.english + ' ' + axis.chinese + " (1–24)"};
}

// The member pointer picks which mean of the hour is drawn. Index 0 is hour 1, and an hour with no
// values added stays empty rather than becoming 0.
HourLine hour_line(W word, const std::array<HourOfDay, kHoursOfDay>& by_hour,
                   Mean HourOfDay::*member) {
  const qa::Bilingual words = qa::phrase(word);
  HourLine line{words.english, words.chinese, {}};
  for (std::size_t h = 0; h < kHoursOfDay; ++h) line.values[h] = (by_hour[h].*member).value();
  return line;
}

// Months are rows and hours columns, pushed month by month to keep the grid row-major: month 3,
// hour 5 lands at 2 * 24 + 4 = 52. The colour range is taken from the means themselves.
HeatGrid month_hour_grid(const std::array<std::array<Mean, kHoursOfDay>, kMonths>& means,
                         bool reversed) {
  HeatGrid grid;
  grid.reversed = reversed;
  for (std::size_t h = 1; h <= kHoursOfDay; ++h) grid.columns.push_back(std::to_string(h));
  bool any = false;
  for (std::size_t m = 0; m < kMonths; ++m) {
    grid.rows.push_back(std::to_string(m + 1));
    for (const Mean& mean : means[m]) {
      const std::optional<double> v = mean.value();
      grid.values.push_back(v);
      // The empty cell has already been pushed, so later cells keep their places, but it must not
      // touch the range.
      if (!v) continue;
      // The first mean replaces the default range of 0 to 1; otherwise means of 12 to 30 would
      // keep a low of 0.
      grid.low = any ? std::min(grid.low, *v) : *v;
      grid.high = any ? std::max(grid.high, *v) : *v;
      any = true;
    }
  }
  // Keeps the range from having no width: if every mean is 5.0, it runs from 5.0 to 6.0. With no
  // means at all the default 0 to 1 stands.
  if (grid.high <= grid.low) grid.high = grid.low + 1.0;
  return grid;
}

}  // namespace

void write_wind(HtmlWriter& w, const ReportInputs& in) {
  open_section(w, "wind", W::kPageWindSection);
  w.raw("<p class=\"legend\">");
  both(w, W::kPageWindNote);
  w.raw("</p>");
  const std::string whole = caption_of(qa::phrase(W::kPageWindWhole));
  const qa::WindRose rose = in.climate->whole_rose();
  qa::write_wind_rose(w, rose, {"wind-rose", "wind-rose", whole});
  write_speed_classes(w, rose);
  w.raw("<div class=\"roses\">");
  // Names and ids are in season order, index 0 being season 1, as season_rose numbers them.
  constexpr std::array<W, kSeasons> kNames{W::kPageSeasonWinter, W::kPageSeasonSpring,
                                           W::kPageSeasonSummer, W::kPageSeasonAutumn};
  constexpr std::array<std::string_view, kSeasons> kIds{"wind-rose-winter", "wind-rose-spring",
                                                        "wind-rose-summer", "wind-rose-autumn"};
  for (std::size_t s = 0; s < kSeasons; ++s) {
    const std::string caption = caption_of(qa::phrase(kNames[s]));
    qa::write_wind_rose(w, in.climate->season_rose(static_cast<int>(s) + 1, southern(in)),
                        {kIds[s], "wind-rose-season", caption});
  }
  w.raw("</div></section>\n");
}

void write_layer(HtmlWriter& w, const ReportInputs& in) {
  open_section(w, "boundary-layer", W::kPageLayerSection);
  const auto& by_hour = in.climate->by_hour;
  write_hour_lines(w, chart_name("mixing-height-hour", W::kPageMixingHeightHour),
                   {hour_line(W::kPageConvectiveHeight, by_hour, &HourOfDay::convective_height),
                    hour_line(W::kPageMechanicalHeight, by_hour, &HourOfDay::mechanical_height)});
  // StabilityWords holds one string per class, so both languages are joined into it.
  const auto words = [](W word) {
    const qa::Bilingual both_words = qa::phrase(word);
    return both_words.english + ' ' + both_words.chinese;
  };
  write_stability_bars(
      w, chart_name("stability-hour", W::kPageStabilityHour), by_hour,
      {words(W::kPageStable), words(W::kPageConvective), words(W::kPageUnknownStability)});
  write_hour_lines(w, chart_name("heat-flux-hour", W::kPageHeatFluxHour),
                   {hour_line(W::kPageHeatFluxHour, by_hour, &HourOfDay::heat_flux)});
  write_hour_lines(w, chart_name("friction-velocity-hour", W::kPageFrictionHour),
                   {hour_line(W::kPageFrictionHour, by_hour, &HourOfDay::friction_velocity)});
  // Temperature is drawn reversed, so that hot is red; wind speed below is not.
  write_heat_grid(w, chart_name("temperature-month-hour", W::kPageTemperatureMonthHour),
                  month_hour_grid(in.climate->temperature, true));
  write_heat_grid(w, chart_name("wind-speed-month-hour", W::kPageSpeedMonthHour),
                  month_hour_grid(in.climate->speed, false));
  w.raw("</section>\n");
}

}  // namespace korvadelin::aermet
