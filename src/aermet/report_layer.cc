/*
 * Writes the boundary-layer section from the means and counts in ClimateFacts: lines and stacked
 * bars by hour of day, then two grids by month and hour. The helpers only reshape tallied values
 * into the types of report_charts, whose functions draw them. in.climate must be set.
 */
#include "aermet/report_layer.h"

#include <algorithm>

#include "aermet/report_charts.h"
#include "aermet/report_markup.h"

namespace korvadelin::aermet::page {
namespace {

using W = qa::LineCode;

// Every chart here takes its axis words from this function, the month grids included. `chart` is
// kept as a view and must outlive the result, as the literals passed here do.
ChartName chart_name(std::string_view chart, W word) {
  const qa::Bilingual words = qa::phrase(word);
  const qa::Bilingual axis = qa::phrase(W::kPageHourOfDay);
  return {chart, words.english, words.chinese, axis.english + ' ' + axis.chinese + " (1–24)"};
}

// One function serves every quantity, the member pointer naming the mean to read. Hours without
// values stay empty.
HourLine hour_line(W word, const std::array<HourOfDay, kHoursOfDay>& by_hour,
                   Mean HourOfDay::*member) {
  const qa::Bilingual words = qa::phrase(word);
  HourLine line{words.english, words.chinese, {}};
  for (std::size_t h = 0; h < kHoursOfDay; ++h) line.values[h] = (by_hour[h].*member).value();
  return line;
}

// Gives 12 rows of 24 cells, row-major, so month 2, hour 1 is at index 24. The pushing order of
// the loops is what keeps values matched to their labels.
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
      // A mean without values keeps its cell but has no part in the colour range.
      if (!v) continue;
      // `any` lets the first mean set both ends, so the default 0 to 1 cannot stretch the range;
      // winter means of -8 to -2 would otherwise reach up to 1.
      grid.low = any ? std::min(grid.low, *v) : *v;
      grid.high = any ? std::max(grid.high, *v) : *v;
      any = true;
    }
  }
  // Equal means would leave a range of no width, so it is widened by 1.
  if (grid.high <= grid.low) grid.high = grid.low + 1.0;
  return grid;
}

}  // namespace

void write_layer_section(qa::HtmlWriter& w, const ReportInputs& in) {
  open_section(w, "boundary-layer", W::kPageLayerSection);
  const auto& by_hour = in.climate->by_hour;
  write_hour_lines(w, chart_name("mixing-height-hour", W::kPageMixingHeightHour),
                   {hour_line(W::kPageConvectiveHeight, by_hour, &HourOfDay::convective_height),
                    hour_line(W::kPageMechanicalHeight, by_hour, &HourOfDay::mechanical_height)});
  // Each legend entry is a single string, English first and then Chinese.
  const auto words = [](W word) {
    const qa::Bilingual both_words = qa::phrase(word);
    return both_words.english + ' ' + both_words.chinese;
  };
  write_stability_bars(
      w, chart_name("stability-hour", W::kPageStabilityHour), by_hour,
      {words(W::kPageStable), words(W::kPageConvective), words(W::kPageUnknownStability)});
  // The single line carries the same words as the caption.
  write_hour_lines(w, chart_name("heat-flux-hour", W::kPageHeatFluxHour),
                   {hour_line(W::kPageHeatFluxHour, by_hour, &HourOfDay::heat_flux)});
  write_hour_lines(w, chart_name("friction-velocity-hour", W::kPageFrictionHour),
                   {hour_line(W::kPageFrictionHour, by_hour, &HourOfDay::friction_velocity)});
  // The flag turns high temperatures red; the speed grid keeps the default direction.
  write_heat_grid(w, chart_name("temperature-month-hour", W::kPageTemperatureMonthHour),
                  month_hour_grid(in.climate->temperature, true));
  write_heat_grid(w, chart_name("wind-speed-month-hour", W::kPageSpeedMonthHour),
                  month_hour_grid(in.climate->speed, false));
  w.raw("</section>\n");
}

}  // namespace korvadelin::aermet::page
