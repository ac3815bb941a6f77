// The reviewer's page's verification section: AERMET's message counts, AERMOD's reading rule
// applied to the .SFC and .PFL, and the size, SHA-256 and hours of every file of the data set.
#pragma once

#include "aermet/report_inputs.h"
#include "qa/html_writer.h"

namespace korvadelin::aermet::page {

void write_verification_section(qa::HtmlWriter& w, const ReportInputs& in);

}  // namespace korvadelin::aermet::page
