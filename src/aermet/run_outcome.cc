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

std::string optional_count(const std::optional<std::int64_t>& n, bool chinese = false) {
  return n ? std::to_string(*n) : chinese ? "未報告" : "not reported";
}

void say_substitutions(const SubstitutionCount& count) {
  say("Substituted: " + count_text(count.hours) + " hours (" + count_text(count.values()) +
          " values): " + count_text(count.aermet_values) + " by AERMET, " +
          count_text(count.own_values) + " by korvadelin-aermet; see " + kSubstitutionsFile,
      "替補：" + count_text(count.hours) + " 小時（" + count_text(count.values()) +
          " 個數值）：AERMET " + count_text(count.aermet_values) + " 個，korvadelin-aermet " +
          count_text(count.own_values) + " 個；見 " + kSubstitutionsFile);
}

// The .SFC's and .PFL's hours.
void say_written(const Completeness& c, const Route& route) {
  const std::string hours = std::to_string(c.sfc_hours);
  const std::string profile_hours = std::to_string(c.pfl_hours);
  say("Written: " + route.surface_output + " (" + hours + " hours), " + route.profile_output +
          " (" + profile_hours + " hours)",
      "已寫出：" + route.surface_output + "（" + hours + " 小時）、" + route.profile_output + "（" +
          profile_hours + " 小時）");
}

// The quarters' completeness, the calm hours and the substitutions.
void say_counts(const Completeness& c, const RunPlan& plan, const Route& route,
                const SubstitutionCount& substitutions) {
  write_unchecked(kStdout, completeness_report(c, route.surface_output, route.profile_output));
  say("Calm hours: " + count_text(c.whole.calm) + " in the .SFC, " + count_text(plan.input_calms) +
          " in the surface input; quarters in " + kCompletenessFile,
      "靜風小時：.SFC 中 " + count_text(c.whole.calm) + " 小時，地面輸入中 " +
          count_text(plan.input_calms) + " 小時；各季完整度見 " + kCompletenessFile);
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
  say("Soundings extracted: " + optional_count(m.soundings_extracted) +
          "; surface hours read: " + optional_count(m.hours_read),
      "擷取探空：" + optional_count(m.soundings_extracted, true) + "；讀入地面小時：" +
          optional_count(m.hours_read, true));
  say("Messages: " + std::to_string(m.errors) + " E, " + std::to_string(m.warnings) + " W",
      "訊息：錯誤 (E) " + std::to_string(m.errors) + " 則，警告 (W) " + std::to_string(m.warnings) +
          " 則");
  for (const std::string& line : m.first_errors) write_unchecked(kStdout, "  " + line + "\n");
  for (const std::string& line : m.first_warnings) write_unchecked(kStdout, "  " + line + "\n");
}

// What the verdict repeats of the preparation: an assumed anemometer height, and the FAIL reasons
// the run went on despite.
void say_reminders(const RunPlan& plan) {
  if (!plan.anemometer_height_given) {
    say("Anemometer height: assumed " + number_text(plan.anemometer_height) + " m, not given",
        "風速計高度：假設為 " + number_text(plan.anemometer_height) + " 公尺，未指定");
  }
  if (!plan.ignored_failures.empty()) {
    say("The inputs FAIL the checks of korvadelin-qa (run with --ignore-checks):",
        "輸入檔未通過 korvadelin-qa 的檢查（以 --ignore-checks 執行）：");
    write_unchecked(kStdout, plan.ignored_failures);
  }
}

void say_unclean(const RunVerdict& verdict, const Route& route) {
  say("AERMET did not finish cleanly: " +
          (verdict.stopped.empty()
               ? "it wrote no " + route.surface_output + " and " + route.profile_output
               : verdict.stopped),
      "AERMET 未順利完成：" +
          (verdict.stopped_zh.empty() ? "沒有寫出 .SFC 與 .PFL 檔" : verdict.stopped_zh));
}

CompletenessMessages run_messages() {
  const std::string bound = std::to_string(kCompletenessPercent);
  return {
      {"AERMET finished, but AERMOD cannot read its output whole (see the FAIL lines above).",
       "AERMET 執行完畢，但 AERMOD 無法完整讀取其輸出（見上方 FAIL）。"},
      {"AERMET finished successfully, but a quarter is under " + bound +
           " % complete, as AERMOD counts it or as observed before substitution.",
       "AERMET 執行成功，但有一季的完整度（AERMOD 的算法或替補前的觀測）低於 " + bound + " %。"},
      {"AERMET finished successfully.", "AERMET 執行成功。"},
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
  say("Filled by korvadelin-aermet: " + count_text(count.own_values) + " values in " +
          count_text(count.hours) + " hours; see " + kSubstitutionsFile,
      "korvadelin-aermet 補值：" + count_text(count.hours) + " 小時共 " +
          count_text(count.own_values) + " 個數值；見 " + kSubstitutionsFile);
}

}  // namespace korvadelin::aermet
