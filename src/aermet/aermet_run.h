// The korvadelin-aermet run in sequence: the command line, then either the preparation (the
// station files converted by the converter's rules into AERMET's inputs for the chosen release,
// and the control files), with --run the stages run and the outcome judged, or with --check the
// check of a run folder. Console lines are in English, each with a Traditional Chinese line.
#pragma once

#include "aermet/options.h"
#include "run/program.h"

namespace korvadelin::aermet {

// The run under the program entry, which ignores SIGPIPE and reports memory exhaustion that
// leaves it with kExitError.
int run_aermet(int argc, const char* const* argv);

inline constexpr Program kAermetProgram{run_aermet, kExitError};

}  // namespace korvadelin::aermet
