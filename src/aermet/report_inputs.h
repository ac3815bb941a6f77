// What the reviewer's page is written from: the facts of the .SFC and .PFL as AERMOD reads them,
// what a run adds to them (none for --check DIR), and the files the page verifies.
#pragma once

#include <string>
#include <vector>

#include "aermet/completeness.h"
#include "aermet/control_files.h"
#include "aermet/message_counts.h"
#include "aermet/report_facts.h"
#include "aermet/substitutions.h"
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

}  // namespace korvadelin::aermet
