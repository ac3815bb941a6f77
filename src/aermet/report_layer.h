// The reviewer's page's boundary-layer section: mixing heights, stability, heat flux and u* by
// hour of day, and temperature and wind speed by month and hour.
#pragma once

#include "aermet/report_inputs.h"
#include "qa/html_writer.h"

namespace korvadelin::aermet::page {

void write_layer_section(qa::HtmlWriter& w, const ReportInputs& in);

}  // namespace korvadelin::aermet::page
