// The time series charts of the report: one channel of an HourlySeries (temperature, pressure or
// wind speed) as an SVG figure with the bucket means as a line, their range as a band, the missing
// hours shaded and, on the wind-speed chart, the calm hours marked.
#pragma once

#include <cstddef>

#include "qa/html_writer.h"
#include "qa/series.h"

namespace korvadelin::qa {

// `channel` is below kSeriesChannels.
void write_series_chart(HtmlWriter& w, const HourlySeries& series, std::size_t channel);

}  // namespace korvadelin::qa
