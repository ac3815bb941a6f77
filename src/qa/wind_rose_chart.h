// The wind rose of the report: the counts of a WindRose as an SVG figure of 16 sectors stacked by
// speed class, the calms in the centre, with its caption and colour key.
#pragma once

#include "qa/html_writer.h"
#include "qa/series.h"

namespace korvadelin::qa {

void write_wind_rose(HtmlWriter& w, const WindRose& rose);

}  // namespace korvadelin::qa
