// The charts of the reviewer's page that korvadelin-qa's report has no unit for: a grid of cells
// coloured by value (months by year, hours by month), lines by hour of day, and the share of
// stable and convective hours by hour of day. Each is an inline SVG marked data-chart.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "aermet/report_facts.h"
#include "qa/html_writer.h"

namespace korvadelin::aermet {

// What every chart of the page is called: its data-chart marker and its caption, in English
// and Chinese.
struct ChartName {
  std::string_view chart;
  std::string english;
  std::string chinese;
  std::string axis;  // the words under a chart by hour of day
};

// Rows by columns of values, row-major; a cell without a value is left grey. Colours run from
// `low` to `high` (clamped).
struct HeatGrid {
  std::vector<std::string> rows;
  std::vector<std::string> columns;
  std::vector<std::optional<double>> values;
  double low = 0.0;
  double high = 1.0;
  int decimals = 1;
  bool reversed = false;  // high values red rather than blue
};
void write_heat_grid(qa::HtmlWriter& w, const ChartName& name, const HeatGrid& grid);

// Lines over hours 1 to 24, one per series, each with its legend words; a chart of one line has
// no legend, its caption naming the line.
struct HourLine {
  std::string english;
  std::string chinese;
  std::array<std::optional<double>, kHoursOfDay> values;
};
void write_hour_lines(qa::HtmlWriter& w, const ChartName& name, const std::vector<HourLine>& lines);

// Stacked bars of the stable, convective and unknown hours of each hour of day, as shares.
struct StabilityWords {
  std::string stable;
  std::string convective;
  std::string unknown;
};
void write_stability_bars(qa::HtmlWriter& w, const ChartName& name,
                          const std::array<HourOfDay, kHoursOfDay>& by_hour,
                          const StabilityWords& words);

}  // namespace korvadelin::aermet
