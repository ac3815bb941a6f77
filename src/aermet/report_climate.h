// The climate sections of the reviewer's page: the wind roses of the whole period and of each
// season with the hours by speed class, and the boundary layer by hour of the day and by month.
#pragma once

#include "aermet/report_page.h"
#include "qa/html_writer.h"

namespace korvadelin::aermet {

void write_wind(qa::HtmlWriter& w, const ReportInputs& in);
void write_layer(qa::HtmlWriter& w, const ReportInputs& in);

}  // namespace korvadelin::aermet
