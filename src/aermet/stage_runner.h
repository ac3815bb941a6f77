// Runs one AERMET stage: the executable started with posix_spawn and an argument vector in the
// output folder, as the leader of a process group of its own, its console output going to a log
// file there, and waited for within a bound of time. On Windows (stage_runner_windows.cc) it is
// started with CreateProcessW in a job object that stands for the process group.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "aermet/console_lines.h"

namespace korvadelin::aermet {

struct StageExit {
  bool started = false;
  std::string error;       // the system's words for why it could not be started or waited for
  bool waiting = false;    // the error came while waiting for it, after it started
  int status = -1;         // exit status, when it exited
  int signal = 0;          // the signal that ended it, or 0
  bool timed_out = false;  // ended by this program when its bound of time ran out
};

// How long a stage may take. With `progress`, the bound is on time without any change of what
// it returns (the sizes of the files AERMET writes), so that a long stage that works goes on;
// without it, on the whole run. `alive` is called every `alive_seconds` while the stage runs.
struct StageBound {
  int seconds = 0;  // 0: no bound
  std::function<std::uint64_t()> progress;
  int alive_seconds = 0;  // 0: never
  std::function<void(int elapsed_seconds)> alive;
};

// Keeps a running stage to its bound: each look at the stage notes its progress, says it is alive
// when due, and tells whether the bound has run out. The same for every system's runner.
class StageWatch {
 public:
  explicit StageWatch(const StageBound& bound)
      : bound_(bound),
        start_(Clock::now()),
        last_change_(start_),
        last_progress_(bound.progress ? bound.progress() : 0) {}

  // Whether the stage has gone without change for the whole bound.
  bool expired() {
    const Clock::time_point now = Clock::now();
    if (bound_.progress) {
      const std::uint64_t progress = bound_.progress();
      if (progress != last_progress_) {
        last_progress_ = progress;
        last_change_ = now;
      }
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - start_).count();
    if (bound_.alive && bound_.alive_seconds > 0 && elapsed / bound_.alive_seconds > alive_said_) {
      alive_said_ = elapsed / bound_.alive_seconds;
      bound_.alive(static_cast<int>(elapsed));
    }
    return bound_.seconds > 0 && now - last_change_ >= std::chrono::seconds(bound_.seconds);
  }

 private:
  using Clock = std::chrono::steady_clock;
  const StageBound& bound_;
  Clock::time_point start_;
  Clock::time_point last_change_;
  std::uint64_t last_progress_;
  std::int64_t alive_said_ = 0;
};

// Runs `executable` with `arguments` (argument 0 excluded) in `dir`, standard input from
// /dev/null, standard output and error to `log_path`. When the bound runs out, the process group
// is ended (SIGTERM, then SIGKILL) and the exit says it timed out.
StageExit run_stage(const std::string& executable, const std::vector<std::string>& arguments,
                    const std::string& dir, const std::string& log_path,
                    const StageBound& bound = {});

// The refusal for `exit` of `executable` when it could not be started or waited for.
inline std::string cannot_run_text(const StageExit& exit, const std::string& executable) {
  return both_languages(
      qa::LineCode::kCannotRunAermet,
      {{"waiting", std::int64_t{exit.waiting}}, {"path", executable}, {"error", exit.error}});
}

}  // namespace korvadelin::aermet
