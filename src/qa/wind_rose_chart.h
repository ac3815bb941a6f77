// The wind rose of the report: the counts of a WindRose as an SVG figure of 16 sectors stacked by
// speed class, the calms in the centre, with its caption and colour key.
#pragma once

#include "qa/html_writer.h"
#include "qa/series.h"

namespace korvadelin::qa {

// How a rose is named on its page: the figure's id, the svg's data-chart marker (none when
// empty), and the caption's words before the hour count (markup; when empty, the catalogue's
// words for a wind rose).
struct RoseFigure {
  std::string_view id = "wind-rose";
  std::string_view chart;
  std::string_view caption;
};

void write_wind_rose(HtmlWriter& w, const WindRose& rose, const RoseFigure& figure = {});

}  // namespace korvadelin::qa
