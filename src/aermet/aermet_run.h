// The korvadelin-aermet run: the command line, the station files converted by the converter's
// rules into AERMET's inputs for the chosen release, the control files, and with --run the
// stages run and judged. Console lines are in English, each with a Traditional Chinese line.
#pragma once

#include "aermet/options.h"
#include "run/program.h"

namespace korvadelin::aermet {

// The run under the program entry, which ignores SIGPIPE and reports memory exhaustion that
// leaves it with kExitError.
int run_aermet(int argc, const char* const* argv);

inline constexpr Program kAermetProgram{run_aermet, kExitError};

}  // namespace korvadelin::aermet
