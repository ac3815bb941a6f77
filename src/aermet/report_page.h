// The reviewer's page, report.html: the data set AERMOD will read, described, pictured and
// verified in one self-contained page (inline CSS and SVG, no script), English and Traditional
// Chinese side by side, in seven sections: station and provenance, the site characteristics
// applied, the screening, completeness, wind, boundary layer and verification. Every number comes
// from the facts the console and completeness.csv are written from.
#pragma once

#include <string>

#include "aermet/report_inputs.h"
#include "qa/html_report.h"

namespace korvadelin::aermet {

// The name of the page in the run folder.
inline constexpr const char* kReportFile = "report.html";

// Hands the page to `sink` section by section.
void write_aermet_report(const ReportInputs& inputs, const qa::ReportSink& sink);
std::string render_aermet_report(const ReportInputs& inputs);

// Writes DIR/report.html through a fresh temporary file renamed over it, never through a link,
// and says so on the console. Throws AermetError when it cannot be written.
void write_report_file(const ReportInputs& inputs);

}  // namespace korvadelin::aermet
