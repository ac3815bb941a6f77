// The korvadelin-qa run: the command line as qa_options parses it, the two inputs opened and read
// exactly as the converter opens and reads them, the summary on standard output, the optional
// audit log and HTML report, and the exit status.
#pragma once

#include "qa/qa_options.h"
#include "run/program.h"

namespace korvadelin::qa {

// The korvadelin-qa run under the program entry, which ignores SIGPIPE and reports memory
// exhaustion that leaves it with kExitError.
int run_qa(int argc, const char* const* argv);

inline constexpr Program kQaProgram{run_qa, kExitError};

}  // namespace korvadelin::qa
