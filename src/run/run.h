// Run sequence (on top of every phase): the program's whole run.
// The run sequence: command line, station position, echo lines, the four opens, the upper-air
// phase, the surface phase, progress lines and the process end. Returns the exit status.
#pragma once

namespace korvadelin {

inline constexpr int kExitNormal = 0;
inline constexpr int kExitMemory = 1;
inline constexpr int kExitFailure = 2;

int run(int argc, const char* const* argv);

}  // namespace korvadelin
