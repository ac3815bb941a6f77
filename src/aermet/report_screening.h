// The reviewer's page's screening section: korvadelin-qa's verdict and reasons on the inputs, and
// what was substituted on the way to AERMOD.
#pragma once

#include "aermet/report_inputs.h"
#include "qa/html_writer.h"

namespace korvadelin::aermet::page {

void write_screening_section(qa::HtmlWriter& w, const ReportInputs& in);

}  // namespace korvadelin::aermet::page
