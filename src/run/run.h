// Run sequence (on top of every phase): the program's whole run.
// The run sequence: command line, station position, echo lines, the four opens, the upper-air
// phase, the surface phase, progress lines and the process end. Returns the exit status.
#pragma once

#include "run/program.h"

namespace korvadelin {

inline constexpr int kExitNormal = 0;
inline constexpr int kExitMemory = 1;
inline constexpr int kExitFailure = 2;

// The converter's run under the program entry, which ignores SIGPIPE and reports memory
// exhaustion that leaves it.
int run(int argc, const char* const* argv);

inline constexpr Program kConverterProgram{run, kExitMemory};

}  // namespace korvadelin
