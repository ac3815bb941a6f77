#include "aermet/stage_judging.h"

#include <cstdint>
#include <optional>

#include "aermet/console_lines.h"
#include "aermet/output_files.h"
#include "aermet/stage_runner.h"
#include "aermet/substitutions.h"

namespace korvadelin::aermet {
namespace {

std::string file_text(const std::string& path) { return read_whole_file(path).value_or(""); }

// The files among `names` that exist in the output folder, for a pointer to where to look.
qa::Bilingual existing_text(const AermetOptions& options, const std::vector<std::string>& names) {
  const std::vector<std::string> found = existing_names(options.output_dir, names);
  return found.empty() ? qa::phrase(qa::LineCode::kWroteNeither, {{"listed", joined(names)}})
                       : qa::phrase(qa::LineCode::kSeeFiles, {{"listed", joined(found)}});
}

// Why a stage that AERMET ended did not finish cleanly, or "" when it did. Its exit status, its
// report and its message file all count: a signal, a status other than 0, a missing report or
// success line, or an E message is a failure.
std::optional<qa::Bilingual> stage_fault(const StageExit& exit, bool report_written, bool finished,
                                         std::int64_t new_errors) {
  using enum qa::LineCode;
  if (exit.signal != 0) return qa::phrase(kFaultSignal, {{"signal", std::int64_t{exit.signal}}});
  if (exit.status != 0) return qa::phrase(kFaultStatus, {{"status", std::int64_t{exit.status}}});
  if (!report_written) return qa::phrase(kFaultNoReport);
  if (!finished) return qa::phrase(kFaultNoSuccessLine);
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
    write_whole_file(options.output_dir + '/' + route.control_copy,
                     file_text(options.output_dir + '/' + stage.control_file));
  }
  const StageExit exit =
      run_stage(options.aermet_path, arguments, options.output_dir, stage.console_log);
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
  count_messages(file_text(dir + stage.messages), verdict.messages);
  const std::optional<std::string> report = read_whole_file(dir + stage.report);
  const bool finished = (report && finished_successfully(*report)) ||
                        finished_successfully(file_text(dir + stage.console_log));
  const std::optional<qa::Bilingual> fault =
      stage_fault(exit, report.has_value(), finished, verdict.messages.errors - errors_before);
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
    const std::vector<int> more =
        swapped_days(file_text(options.output_dir + '/' + stage.messages));
    days.insert(days.end(), more.begin(), more.end());
  }
  return days;
}

}  // namespace korvadelin::aermet
