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
std::string existing_text(const AermetOptions& options, const std::vector<std::string>& names) {
  const std::vector<std::string> found = existing_names(options.output_dir, names);
  return found.empty() ? std::string("AERMET wrote neither ") + joined(names)
                       : "see " + joined(found);
}

// Why a stage that AERMET ended did not finish cleanly, or "" when it did. Its exit status, its
// report and its message file all count: a signal, a status other than 0, a missing report or
// success line, or an E message is a failure.
std::string stage_fault(const StageExit& exit, bool report_written, bool finished,
                        std::int64_t new_errors) {
  if (exit.signal != 0) return "AERMET was ended by signal " + std::to_string(exit.signal);
  if (exit.status != 0) return "AERMET exited with status " + std::to_string(exit.status);
  if (!report_written) return "AERMET wrote no report";
  if (!finished) return "AERMET wrote no success line";
  if (new_errors > 0) return std::to_string(new_errors) + " E messages";
  return "";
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
    throw AermetError{exit.error + "\n  無法執行或等待 AERMET：" + options.aermet_path};
  }
  return exit;
}

// Runs one stage; returns false when the run cannot go on.
bool run_one_stage(const AermetOptions& options, const Route& route, const Stage& stage,
                   RunVerdict& verdict) {
  say("Running " + stage.title + "...", "執行" + stage.title_zh + "……");
  const StageExit exit = start_stage(options, route, stage);
  const std::string dir = options.output_dir + '/';
  const std::int64_t errors_before = verdict.messages.errors;
  count_messages(file_text(dir + stage.messages), verdict.messages);
  const std::optional<std::string> report = read_whole_file(dir + stage.report);
  const bool finished = (report && finished_successfully(*report)) ||
                        finished_successfully(file_text(dir + stage.console_log));
  const std::string fault =
      stage_fault(exit, report.has_value(), finished, verdict.messages.errors - errors_before);
  if (fault.empty()) return true;
  verdict.all_finished = false;
  verdict.stopped = stage.title + ": " + fault + " (" +
                    existing_text(options, {stage.report, stage.messages, stage.console_log}) + ")";
  verdict.stopped_zh = stage.title_zh + "未順利完成，請查看報告、訊息與主控台記錄檔";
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
