// Memory exhaustion on demand, for the tests of the program entry: a replaced global operator new
// that fails every allocation past a limit, and a program's whole run made in this process under
// such a limit, its two streams captured.
#pragma once

#include <string>
#include <vector>

#include "run/program.h"
#include "support/scratch.h"

namespace korvadelin::testing {

// One in-process run of a program whose allocations were limited.
struct LimitedRun {
  RunResult result;
  bool limit_reached = false;  // an allocation was refused
};

// Runs `program` with `args` in `dir` through the program entry, standard output and standard
// error going to files, with `allowed` allocations and every one after them failing.
LimitedRun run_with_allocation_limit(const Program& program, const std::vector<std::string>& args,
                                     const std::string& dir, long allowed);

// The runs of `program` with no allocation allowed, then one more each time, up to the first run
// that needs no more than it is allowed, which comes last.
std::vector<LimitedRun> runs_under_every_limit(const Program& program,
                                               const std::vector<std::string>& args,
                                               const std::string& dir);

// Expects each of those runs but the last to end either as the last one did, or with the fixed
// exhaustion report and `program`'s memory status, what it wrote to standard error before the
// report being the start of what the last run wrote there; and expects some run to have run out.
void expect_exhaustion_reported(const Program& program, const std::vector<std::string>& args,
                                const std::string& dir);

}  // namespace korvadelin::testing
