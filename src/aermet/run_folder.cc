#include "aermet/run_folder.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "aermet/completeness.h"
#include "aermet/console_lines.h"
#include "aermet/interruption.h"
#include "aermet/output_files.h"
#include "aermet/release_probe.h"
#include "aermet/report_page.h"
#include "aermet/substitutions.h"
#include "run/console.h"
#include "run/files.h"
#include "run/output_file.h"

namespace korvadelin::aermet {
namespace {

// Every name this program or AERMET writes in the output folder.
std::vector<std::string> planned_names(const Route& route) {
  std::vector<std::string> names{route.upper_air_file, route.surface_file, route.surface_output,
                                 route.profile_output};
  if (!route.control_copy.empty()) names.push_back(route.control_copy);
  for (const Stage& stage : route.stages) {
    names.insert(names.end(),
                 {stage.control_file, stage.report, stage.messages, stage.console_log});
  }
  names.insert(names.end(), {route.upper_air_extract, route.upper_air_qa, route.surface_qa});
  if (!route.merged.empty()) names.push_back(route.merged);
  names.insert(names.end(),
               {kCompletenessFile, kSubstitutionsFile, kFillsScratchFile, kReportFile});
  return names;
}

// Files of an earlier run are refused, or with --force removed before anything is written, so
// that nothing left from that run can be read as this run's.
void clear_earlier_run(const AermetOptions& options, const Route& route) {
  const std::vector<std::string> found = existing_names(options.output_dir, planned_names(route));
  if (found.empty()) return;
  if (!options.force) {
    throw AermetError{both_languages(qa::LineCode::kEarlierRunFiles,
                                     {{"dir", options.output_dir}, {"listed", joined(found)}})};
  }
  remove_names(options.output_dir, found);
  say(qa::LineCode::kRemovedEarlier, {{"listed", joined(found)}});
}

// An input that is also one of the files to be written would be cut before it is read.
void refuse_input_as_output(const UnitFile& input, const AermetOptions& options,
                            const Route& route) {
  const FileIdentity identity[] = {input.identity()};
  for (const std::string& name : planned_names(route)) {
    const std::string path = options.output_dir + '/' + name;
    if (is_one_of(path, identity)) {
      throw AermetError{
          both_languages(qa::LineCode::kInputIsOutput, {{"input", input.path()}, {"path", path}})};
    }
  }
}

}  // namespace

AermetOptions with_program_release(const AermetOptions& given) {
  AermetOptions options = given;
  if (options.aermet_path.empty()) return options;
  const int bound = options.stage_timeout > 0 ? std::min(options.stage_timeout, kProbeSeconds) : 0;
  const ReleaseChoice choice =
      choose_release(probe_release(options.aermet_path, bound),
                     options.release_given ? std::optional(options.release) : std::nullopt);
  if (!choice.error.empty()) throw AermetError{choice.error};
  options.release = choice.release;
  write_unchecked(kStdout, choice.note + '\n');
  return options;
}

void prepare_run_folder(const AermetOptions& options, const Route& route, const UnitFile& surface,
                        const UnitFile& upper_air) {
  refuse_input_as_output(surface, options, route);
  refuse_input_as_output(upper_air, options, route);
  clear_earlier_run(options, route);
  // From here every file of the run's names is this run's: a signal removes them all.
  for (const std::string& name : planned_names(route)) {
    remove_on_interrupt(options.output_dir + '/' + name);
  }
}

}  // namespace korvadelin::aermet
