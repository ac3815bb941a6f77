#include "aermet/folder_check.h"

#include <cctype>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "aermet/aermet_rules.h"
#include "aermet/completeness.h"
#include "aermet/completeness_outcome.h"
#include "aermet/completeness_report.h"
#include "aermet/console_lines.h"
#include "aermet/control_files.h"
#include "aermet/interruption.h"
#include "aermet/output_files.h"
#include "aermet/private_files.h"
#include "aermet/report_facts.h"
#include "aermet/report_page.h"
#include "aermet/substitutions.h"
#include "run/console.h"

namespace korvadelin::aermet {
namespace {

// The one .SFC and one .PFL among the folder's files, whatever their names.
std::pair<std::string, std::string> sole_outputs_in(const std::string& dir) {
  std::vector<std::string> found[2];
  std::error_code error;
  // The folder's name and its files' names are UTF-8 on every system: as char8_t, never through
  // Windows' code page.
  const std::filesystem::path folder(std::u8string(dir.begin(), dir.end()));
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::u8string utf8 = entry.path().filename().u8string();
    std::string name(utf8.begin(), utf8.end());
    std::string lower = name;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lower.ends_with(".sfc")) found[0].push_back(name);
    if (lower.ends_with(".pfl")) found[1].push_back(name);
  }
  if (error) {
    throw AermetError{both_languages(qa::LineCode::kCannotReadFolder,
                                     {{"dir", dir}, {"error", error.message()}})};
  }
  if (found[0].size() != 1 || found[1].size() != 1) {
    throw AermetError{both_languages(qa::LineCode::kNotOneSfcPfl,
                                     {{"dir", dir},
                                      {"sfc", static_cast<std::int64_t>(found[0].size())},
                                      {"pfl", static_cast<std::int64_t>(found[1].size())}})};
  }
  return {found[0][0], found[1][0]};
}

// The .SFC and .PFL of a run folder: the names korvadelin-aermet's runs give them, or else the one
// file of each kind that the folder holds, whatever its name.
std::pair<std::string, std::string> outputs_in(const std::string& dir) {
  for (const Release release : {Release::k24142, Release::k16216}) {
    const Route route = route_for(release);
    const std::vector<std::string> names{route.surface_output, route.profile_output};
    if (existing_names(dir, names).size() == names.size()) return {names[0], names[1]};
  }
  return sole_outputs_in(dir);
}

void say_flagged(const SubstitutionCount& count) {
  say(qa::LineCode::kFlaggedSubstitutions, {{"hours", count_text(count.hours)},
                                            {"values", count_text(count.values())},
                                            {"file", std::string(kSubstitutionsFile)}});
}

CompletenessMessages check_messages(const std::string& sfc, const std::string& pfl) {
  const qa::ReasonFact bound{"bound", std::int64_t{kCompletenessPercent}};
  return {
      qa::phrase(qa::LineCode::kCheckUnsound, {{"sfc", sfc}, {"pfl", pfl}}),
      qa::phrase(qa::LineCode::kCheckIncomplete, {bound}),
      qa::phrase(qa::LineCode::kCheckComplete, {bound}),
  };
}

// Writes completeness.csv; on failure returns the reason, for after the verdict, which the
// console gives all the same.
std::optional<std::string> write_completeness(const std::string& path, const Completeness& c) {
  remove_on_interrupt(path);
  std::optional<std::string> failure;
  try {
    write_whole_file(path, completeness_csv(c));
  } catch (const AermetError& error) {
    failure = error.text;
  }
  forget_on_interrupt(path);
  return failure;
}

}  // namespace

int check_run_folder(const std::string& dir) {
  if (dir.empty()) throw AermetError{both_languages(qa::LineCode::kCheckNoFolder)};
  // A folder that cannot be read is named as such before a lock is tried in it.
  const auto [sfc, pfl] = outputs_in(dir);
  const FolderLock lock(dir, true);
  // A FIFO, device or folder under the name, or a link to one, is refused before it is read.
  require_readable(dir + '/' + sfc);
  require_readable(dir + '/' + pfl);
  // Without the input and the run's messages, only the .SFC's own flags are known; the release
  // decides no count.
  SubstitutionList flags(Release::k24142, "", {}, nullptr);
  ClimateTally climate;
  std::optional<Completeness> c = check_completeness(
      dir + '/' + sfc, dir + '/' + pfl, std::nullopt, std::nullopt,
      [&flags, &climate](const DateHour& at, const std::vector<std::string_view>& words) {
        flags.sfc_hour(at, words);
        climate.hour(at, words);
      });
  if (!c) {
    throw AermetError{both_languages(qa::LineCode::kCannotReadOutputs,
                                     {{"sfc", dir + '/' + sfc}, {"pfl", dir + '/' + pfl}})};
  }
  const SubstitutionCount count = flags.finish();
  add_input_figures(*c, count, nullptr);
  const std::optional<std::string> unwritten =
      write_completeness(dir + '/' + kCompletenessFile, *c);
  write_unchecked(kStdout, completeness_report(*c, sfc, pfl));
  say_flagged(count);
  std::optional<std::string> unwritten_report;
  try {
    write_report_file({dir,
                       sfc,
                       pfl,
                       &*c,
                       &climate.facts(),
                       &count,
                       RunFacts{},
                       {{FileRole::kOutput, file_facts(dir + '/' + sfc, sfc, c->sfc_hours)},
                        {FileRole::kOutput, file_facts(dir + '/' + pfl, pfl, c->pfl_hours)}}});
  } catch (const AermetError& error) {
    unwritten_report = error.text;
  }
  const int status = say_completeness_verdict(*c, check_messages(sfc, pfl));
  if (!unwritten && !unwritten_report) return status;
  // The verdict stands; the files it could not write are named after it.
  if (unwritten) {
    write_unchecked(kStderr, "korvadelin-aermet: " + std::string(kCompletenessFile) +
                                 " could not be written: " + *unwritten + "\n");
  }
  if (unwritten_report) write_unchecked(kStderr, "korvadelin-aermet: " + *unwritten_report + "\n");
  return kExitError;
}

}  // namespace korvadelin::aermet
