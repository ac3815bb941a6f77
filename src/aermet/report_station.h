// The reviewer's page's first two sections: the stations and the provenance of the data set, and
// the site characteristics as METPREP was given them.
#pragma once

#include "aermet/report_inputs.h"
#include "qa/html_writer.h"

namespace korvadelin::aermet::page {

void write_station_section(qa::HtmlWriter& w, const ReportInputs& in);
void write_site_section(qa::HtmlWriter& w, const ReportInputs& in);

}  // namespace korvadelin::aermet::page
