#include "aermet/stage_judging.h"

#include <cstdint>
#include <optional>

#include "aermet/console_lines.h"
#include "aermet/output_files.h"
#include "aermet/stage_runner.h"
#include "aermet/substitutions.h"
#include "run/platform.h"

namespace korvadelin::aermet {
namespace {

// AERMET's lines are short; a longer one is cut, so that a log of any size is read in bounded
// memory.
constexpr std::size_t kLongestLine = 4096;
constexpr int kAliveSeconds = 30;  // how often a running stage says it is alive

// What a stage's report, message file or console log says, each read as a stream of lines.
struct StageTexts {
  bool report_written = false;
  bool finished = false;
  std::string write_failure;  // the system's text for a write AERMET could not do, or ""
};

void read_log(const std::string& path, StageTexts& texts, bool& exists) {
  exists = for_each_line(
      path,
      [&texts](std::string_view line) {
        if (finished_successfully(line)) texts.finished = true;
        if (texts.write_failure.empty()) texts.write_failure = write_failure_in(line);
      },
      kLongestLine);
}

// The sum of the sizes of the files that a stage writes: it changes while the stage works.
std::uint64_t folder_growth(const std::string& dir, const Route& route, const Stage& stage) {
  std::uint64_t sum = 0;
  for (const std::string* name :
       {&stage.report, &stage.messages, &stage.console_log, &route.surface_output,
        &route.profile_output, &route.upper_air_extract, &route.upper_air_qa, &route.surface_qa,
        &route.merged}) {
    platform::FileStatus st;
    if (!name->empty() && platform::status_of_link(dir + '/' + *name, st) == 0) {
      sum += st.size + static_cast<std::uint64_t>(st.modified);
    }
  }
  return sum;
}

// The files among `names` that exist in the output folder, for a pointer to where to look.
qa::Bilingual existing_text(const AermetOptions& options, const std::vector<std::string>& names) {
  const std::vector<std::string> found = existing_names(options.output_dir, names);
  return found.empty() ? qa::phrase(qa::LineCode::kWroteNeither, {{"listed", joined(names)}})
                       : qa::phrase(qa::LineCode::kSeeFiles, {{"listed", joined(found)}});
}

// Why a stage that AERMET ended did not finish cleanly, or nothing when it did. Its exit status,
// its report and its message file all count: a signal, a status other than 0, a missing report or
// success line, or an E message is a failure.
std::optional<qa::Bilingual> stage_fault(const StageExit& exit, const StageTexts& texts,
                                         std::int64_t new_errors, int timeout) {
  using enum qa::LineCode;
  if (exit.timed_out) return qa::phrase(kFaultTimedOut, {{"seconds", std::int64_t{timeout}}});
  if (!texts.write_failure.empty()) {
    return qa::phrase(kFaultCannotWrite, {{"error", texts.write_failure}});
  }
  if (exit.signal != 0) return qa::phrase(kFaultSignal, {{"signal", std::int64_t{exit.signal}}});
  if (exit.status != 0) return qa::phrase(kFaultStatus, {{"status", std::int64_t{exit.status}}});
  if (!texts.report_written) return qa::phrase(kFaultNoReport);
  if (!texts.finished) return qa::phrase(kFaultNoSuccessLine);
  if (new_errors > 0) return qa::phrase(kFaultErrorMessages, {{"n", new_errors}});
  return std::nullopt;
}

// Starts AERMET on one stage, with its control file as the argument or copied to the one name
// the release reads.
StageExit start_stage(const AermetOptions& options, const Route& route, const Stage& stage) {
  std::vector<std::string> arguments;
  if (route.control_file_argument) {
    arguments.push_back(stage.control_file);
  } else {
    FileWriter copy(options.output_dir + '/' + route.control_copy);
    copy.append_file(options.output_dir + '/' + stage.control_file);
    copy.close();
  }
  StageBound bound;
  bound.seconds = options.stage_timeout;
  bound.progress = [&] { return folder_growth(options.output_dir, route, stage); };
  bound.alive_seconds = kAliveSeconds;
  bound.alive = [&stage](int seconds) {
    say(qa::LineCode::kStageStillRunning,
        {{"stage", qa::phrase(stage.title)}, {"elapsed", std::int64_t{seconds}}});
  };
  const StageExit exit =
      run_stage(options.aermet_path, arguments, options.output_dir, stage.console_log, bound);
  if (!exit.started || !exit.error.empty()) {
    throw AermetError{cannot_run_text(exit, options.aermet_path)};
  }
  return exit;
}

// Runs one stage; returns false when the run cannot go on.
bool run_one_stage(const AermetOptions& options, const Route& route, const Stage& stage,
                   RunVerdict& verdict) {
  const qa::Bilingual title = qa::phrase(stage.title);
  say(qa::LineCode::kRunningStage, {{"stage", title}});
  const StageExit exit = start_stage(options, route, stage);
  const std::string dir = options.output_dir + '/';
  const std::int64_t errors_before = verdict.messages.errors;
  StageTexts texts;
  bool exists = false;
  for_each_line(
      dir + stage.messages,
      [&](std::string_view line) {
        count_message_line(line, verdict.messages);
        if (texts.write_failure.empty()) texts.write_failure = write_failure_in(line);
      },
      kLongestLine);
  read_log(dir + stage.report, texts, texts.report_written);
  read_log(dir + stage.console_log, texts, exists);
  const std::optional<qa::Bilingual> fault =
      stage_fault(exit, texts, verdict.messages.errors - errors_before, options.stage_timeout);
  if (!fault) return true;
  verdict.all_finished = false;
  verdict.stopped = qa::phrase(
      qa::LineCode::kStageStopped,
      {{"stage", title},
       {"fault", *fault},
       {"files", existing_text(options, {stage.report, stage.messages, stage.console_log})}});
  return false;
}

}  // namespace

RunVerdict run_stages(const AermetOptions& options, const Route& route) {
  RunVerdict verdict;
  for (const Stage& stage : route.stages) {
    if (!run_one_stage(options, route, stage, verdict)) break;
  }
  return verdict;
}

std::vector<int> swapped_days_of(const AermetOptions& options, const Route& route) {
  std::vector<int> days;
  for (const Stage& stage : route.stages) {
    for_each_line(
        options.output_dir + '/' + stage.messages,
        [&days](std::string_view line) {
          const std::vector<int> more = swapped_days(line);
          days.insert(days.end(), more.begin(), more.end());
        },
        kLongestLine);
  }
  return days;
}

}  // namespace korvadelin::aermet
