// Runs one AERMET stage: the executable started with posix_spawn and an argument vector in the
// output folder, its console output going to a log file there, and waited for.
#pragma once

#include <string>
#include <vector>

namespace korvadelin::aermet {

struct StageExit {
  bool started = false;
  std::string error;     // the system's words for why it could not be started or waited for
  bool waiting = false;  // the error came while waiting for it, after it started
  int status = -1;       // exit status, when it exited
  int signal = 0;        // the signal that ended it, or 0
};

// Runs `executable` with `arguments` (argument 0 excluded) in `dir`, standard input from
// /dev/null, standard output and error to `log_path`.
StageExit run_stage(const std::string& executable, const std::vector<std::string>& arguments,
                    const std::string& dir, const std::string& log_path);

// The refusal for `exit` of `executable` when it could not be started or waited for.
std::string cannot_run_text(const StageExit& exit, const std::string& executable);

}  // namespace korvadelin::aermet
