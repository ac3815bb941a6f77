// The completeness calendar of the report: one SVG figure per year with a cell per day, coloured
// by the share of the day's hours (within the surface period) that have every value valid, and the
// legend that explains the cells.
#pragma once

#include <cstdint>
#include <vector>

#include "qa/html_writer.h"
#include "qa/surface_check.h"

namespace korvadelin::qa {

// The years that hold a day of the surface hours, in order.
std::vector<std::int32_t> calendar_years(const SurfaceStats& surface);

// The legend common to every year: what a cell counts, and the colour of each share class.
void write_calendar_legend(HtmlWriter& w);

// The figure of one year.
void write_calendar_year(HtmlWriter& w, const SurfaceStats& surface, std::int32_t year);

}  // namespace korvadelin::qa
