// The reviewer's page's completeness section: each quarter against the bound, as AERMOD counts it
// and as observed before substitution, the hours missing to AERMOD by cause, and the month-by-year
// grid of the hours AERMOD reads.
#pragma once

#include "aermet/report_inputs.h"
#include "qa/html_writer.h"

namespace korvadelin::aermet::page {

void write_completeness_section(qa::HtmlWriter& w, const ReportInputs& in);

}  // namespace korvadelin::aermet::page
