#include "aermet/run_outcome.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "aermet/aermet_rules.h"
#include "aermet/completeness.h"
#include "aermet/completeness_outcome.h"
#include "aermet/completeness_report.h"
#include "aermet/console_lines.h"
#include "aermet/output_files.h"
#include "aermet/report_facts.h"
#include "aermet/report_page.h"
#include "aermet/substitutions.h"
#include "run/console.h"

namespace korvadelin::aermet {
namespace {

constexpr int kLastHour = 24;

void say_substitutions(const SubstitutionCount& count) {
  say(qa::LineCode::kSubstituted, {{"hours", count.hours},
                                   {"values", count.values()},
                                   {"aermet", count.aermet_values},
                                   {"own", count.own_values},
                                   {"file", std::string(kSubstitutionsFile)}});
}

// The .SFC's and .PFL's hours.
void say_written(const Completeness& c, const Route& route) {
  say(qa::LineCode::kWritten, {{"sfc", route.surface_output},
                               {"sfc_hours", c.sfc_hours},
                               {"pfl", route.profile_output},
                               {"pfl_hours", c.pfl_hours}});
}

// The quarters' completeness, the calm hours and the substitutions.
void say_counts(const Completeness& c, const RunPlan& plan, const Route& route,
                const SubstitutionCount& substitutions) {
  write_unchecked(kStdout, completeness_report(c, route.surface_output, route.profile_output));
  say(qa::LineCode::kCalmHours, {{"sfc", c.whole.calm},
                                 {"input", plan.input_calms},
                                 {"file", std::string(kCompletenessFile)}});
  say_substitutions(substitutions);
}

// The files the reviewer's page verifies: the two station files, as the conversion read them,
// then those written for AERMET, the control files and the .SFC and .PFL, each read once here
// after AERMET ran, so that the digests are of the bytes left in the run folder.
std::vector<VerifiedFile> verified_files(const AermetOptions& options, const RunPlan& plan,
                                         const Route& route, const Completeness& c) {
  const std::string dir = options.output_dir + '/';
  std::vector<VerifiedFile> files{
      {FileRole::kSurfaceInput,
       input_file_facts(options.surface_path, plan.surface_input, plan.input_hours)},
      {FileRole::kUpperAirInput,
       input_file_facts(options.upper_air_path, plan.upper_air_input, plan.soundings)},
      {FileRole::kAermetData, file_facts(dir + route.upper_air_file, route.upper_air_file)},
      {FileRole::kAermetData, file_facts(dir + route.surface_file, route.surface_file)}};
  for (const Stage& stage : route.stages) {
    files.push_back({FileRole::kControl, file_facts(dir + stage.control_file, stage.control_file)});
  }
  files.push_back({FileRole::kOutput,
                   file_facts(dir + route.surface_output, route.surface_output, c.sfc_hours)});
  files.push_back({FileRole::kOutput,
                   file_facts(dir + route.profile_output, route.profile_output, c.pfl_hours)});
  return files;
}

// AERMET's outputs read as AERMOD will read them: the quarters' completeness on the console and
// in completeness.csv, every substituted hour in substitutions.csv, and the calm hours against the
// input's. Returns nullopt when this run wrote no .SFC and .PFL (the outputs of an earlier run
// were removed before it).
std::optional<Completeness> judge_outputs(const AermetOptions& options, const RunPlan& plan,
                                          const Route& route, const InputFigures& figures,
                                          const RunVerdict& verdict) {
  const std::string dir = options.output_dir + '/';
  FileWriter out(dir + kSubstitutionsFile);
  SubstitutionList list(plan.release, figures.fills_path, swapped_days_of(options, route), &out);
  ClimateTally climate;
  std::optional<Completeness> c = check_completeness(
      dir + route.surface_output, dir + route.profile_output, plan.surface_first.year,
      std::pair{
          DateHour{plan.surface_first.year, plan.surface_first.month, plan.surface_first.day, 1},
          DateHour{plan.surface_last.year, plan.surface_last.month, plan.surface_last.day,
                   kLastHour}},
      [&list, &climate](const DateHour& at, const std::vector<std::string_view>& words) {
        list.sfc_hour(at, words);
        climate.hour(at, words);
      });
  const SubstitutionCount substitutions = list.finish();
  out.close();
  if (!c) return std::nullopt;
  add_input_figures(*c, substitutions, &figures.observed);
  // What a stage that did not finish left is no output of the run's.
  if (verdict.all_finished) say_written(*c, route);
  write_whole_file(dir + kCompletenessFile, completeness_csv(*c));
  say_counts(*c, plan, route, substitutions);
  write_report_file({options.output_dir, route.surface_output, route.profile_output, &*c,
                     &climate.facts(), &substitutions,
                     RunFacts{&plan, &route, &verdict.messages, &plan.screening},
                     verified_files(options, plan, route, *c)});
  return c;
}

void say_messages(const MessageCounts& m) {
  say(qa::LineCode::kExtractedAndRead,
      {{"has_soundings", std::int64_t{m.soundings_extracted.has_value()}},
       {"soundings", m.soundings_extracted.value_or(0)},
       {"has_hours", std::int64_t{m.hours_read.has_value()}},
       {"hours", m.hours_read.value_or(0)}});
  say(qa::LineCode::kMessageCounts,
      {{"errors", std::int64_t{m.errors}}, {"warnings", std::int64_t{m.warnings}}});
  for (const std::string& line : m.first_errors) write_unchecked(kStdout, "  " + line + "\n");
  for (const std::string& line : m.first_warnings) write_unchecked(kStdout, "  " + line + "\n");
}

// What the verdict repeats of the preparation: an assumed anemometer height, and the FAIL reasons
// the run went on despite.
void say_reminders(const RunPlan& plan) {
  if (!plan.anemometer_height_given) {
    say(qa::LineCode::kReminderAnemometer, {{"height", number_text(plan.anemometer_height)}});
  }
  if (!plan.ignored_failures.empty()) {
    say(qa::LineCode::kReminderIgnoredChecks);
    write_unchecked(kStdout, plan.ignored_failures);
  }
}

void say_unclean(const RunVerdict& verdict, const Route& route) {
  say(qa::LineCode::kUnclean, {{"known", std::int64_t{!verdict.stopped.english.empty()}},
                               {"stopped", verdict.stopped},
                               {"sfc", route.surface_output},
                               {"pfl", route.profile_output}});
}

CompletenessMessages run_messages() {
  return {
      qa::phrase(qa::LineCode::kRunUnsound),
      qa::phrase(qa::LineCode::kRunIncomplete, {{"bound", std::int64_t{kCompletenessPercent}}}),
      qa::phrase(qa::LineCode::kRunComplete),
  };
}

}  // namespace

int run_outcome(const AermetOptions& options, const RunPlan& plan, const Route& route,
                const RunVerdict& verdict, const InputFigures& figures) {
  say_messages(verdict.messages);
  const std::optional<Completeness> outputs = judge_outputs(options, plan, route, figures, verdict);
  say_reminders(plan);
  if (!verdict.all_finished || verdict.messages.errors > 0 || !outputs) {
    say_unclean(verdict, route);
    return kExitAermetFailed;
  }
  return say_completeness_verdict(*outputs, run_messages());
}

void list_fills(const AermetOptions& options, const RunPlan& plan, const InputFigures& figures) {
  FileWriter out(options.output_dir + '/' + kSubstitutionsFile);
  SubstitutionList list(plan.release, figures.fills_path, {}, &out);
  const SubstitutionCount count = list.finish();
  out.close();
  say(qa::LineCode::kFilledOwn, {{"own", count.own_values},
                                 {"hours", count.hours},
                                 {"file", std::string(kSubstitutionsFile)}});
}

}  // namespace korvadelin::aermet
