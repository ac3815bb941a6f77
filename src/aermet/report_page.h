// The reviewer's page, report.html: the data set AERMOD will read, described, pictured and
// verified in one self-contained page (inline CSS and SVG, no script), English and Traditional
// Chinese side by side, in seven sections: station and provenance, the site characteristics
// applied, the screening, completeness, wind, boundary layer and verification. Every number comes
// from the facts the console and completeness.csv are written from.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "aermet/completeness.h"
#include "aermet/control_files.h"
#include "aermet/message_counts.h"
#include "aermet/report_facts.h"
#include "aermet/substitutions.h"
#include "qa/html_report.h"
#include "qa/verdict.h"

namespace korvadelin::aermet {

// A file in the verification table and what it is for.
enum class FileRole { kSurfaceInput, kUpperAirInput, kAermetData, kControl, kOutput };
struct VerifiedFile {
  FileRole role;
  FileFacts facts;
};

// What a run adds to the outputs' facts; none for --check DIR.
struct RunFacts {
  const RunPlan* plan = nullptr;
  const Route* route = nullptr;
  const MessageCounts* messages = nullptr;
  const qa::Assessment* screening = nullptr;  // korvadelin-qa's judgement of the inputs
};

struct ReportInputs {
  std::string dir;
  std::string sfc_name;
  std::string pfl_name;
  const Completeness* completeness = nullptr;
  const ClimateFacts* climate = nullptr;
  const SubstitutionCount* substitutions = nullptr;
  RunFacts run;
  std::vector<VerifiedFile> files;
};

// The name of the page in the run folder.
inline constexpr const char* kReportFile = "report.html";

// Hands the page to `sink` section by section.
void write_aermet_report(const ReportInputs& inputs, const qa::ReportSink& sink);
std::string render_aermet_report(const ReportInputs& inputs);

// Writes DIR/report.html through a fresh temporary file renamed over it, never through a link,
// and says so on the console. Throws AermetError when it cannot be written.
void write_report_file(const ReportInputs& inputs);

}  // namespace korvadelin::aermet
