// The reviewer's page's wind section: the rose of the whole period from the .SFC's wind, the
// hours by speed class, and a rose per season as AERMET maps months to seasons for the hemisphere.
#pragma once

#include "aermet/report_inputs.h"
#include "qa/html_writer.h"

namespace korvadelin::aermet::page {

void write_wind_section(qa::HtmlWriter& w, const ReportInputs& in);

// Whether the station is south of the equator: by the run's position, else by the .SFC's header.
bool southern_station(const ReportInputs& in);

}  // namespace korvadelin::aermet::page
