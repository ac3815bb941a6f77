// AERMET's stages run one after the other in the output folder, each judged from its exit status,
// its report and its message file; the run stops at the first stage that did not finish cleanly.
#pragma once

#include <string>
#include <vector>

#include "aermet/control_files.h"
#include "aermet/message_counts.h"
#include "aermet/options.h"
#include "qa/reason.h"

namespace korvadelin::aermet {

struct RunVerdict {
  MessageCounts messages;
  bool all_finished = true;
  qa::Bilingual stopped;  // why the run stopped early
};

// Runs the route's stages with options.aermet_path. Throws AermetError when AERMET cannot be
// started or waited for.
RunVerdict run_stages(const AermetOptions& options, const Route& route);

// The days on which METPREP copied hour 23 into hour 24, from the message files of this run.
std::vector<int> swapped_days_of(const AermetOptions& options, const Route& route);

}  // namespace korvadelin::aermet
