/*
 * Carries one command line through to an exit status: it is parsed, then either a run folder is
 * checked or the whole preparation is done. The preparation passes a plan and a set of figures
 * from step to step, first filled while the station files are written, then read when the fills
 * are listed or the outcome is judged. Failures travel as exceptions to the entry function, which
 * prints them and returns the error status.
 */
#include "aermet/aermet_run.h"

#include <string>

#include "aermet/console_lines.h"
#include "aermet/control_files.h"
#include "aermet/control_writing.h"
#include "aermet/folder_check.h"
#include "aermet/interruption.h"
#include "aermet/options.h"
#include "aermet/output_files.h"
#include "aermet/private_files.h"
#include "aermet/run_folder.h"
#include "aermet/run_outcome.h"
#include "aermet/stage_judging.h"
#include "aermet/station_plan.h"
#include "aermet/substitutions.h"
#include "run/console.h"
#include "run/failure.h"
#include "run/files.h"

namespace korvadelin::aermet {
namespace {

constexpr std::string_view kProgram = "korvadelin-aermet: ";
// The run's private scratch folder in the output folder, a dot name with random letters.
constexpr const char* kScratchPrefix = ".korvadelin-aermet.scratch.";

// The run in order: the output folder made ready, the station files and control files written,
// then either the commands for the user or the stages run and the outcome judged.
int prepare_and_run(const AermetOptions& given) {
  // The later steps use this copy and not `given`, so that the route, the files and the reports
  // agree on one release.
  const AermetOptions options = with_program_release(given);
  const Route route = route_for(options.release);
  const SiteTable site = site_table_of(options);
  UnitFile surface(kSurfaceInputUnit, path_from_argument(options.surface_path), true, {});
  // The surface file has to be opened first, because its identity goes into the opening of the
  // upper-air file.
  const FileIdentity first[] = {surface.identity()};
  UnitFile upper_air(kUpperAirInputUnit, path_from_argument(options.upper_air_path), true, first);
  make_output_dir(options.output_dir);
  // Taken once the folder exists and held until the function returns, so it spans the stages and
  // their judging. The scratch folder, declared later, is destroyed before it.
  const FolderLock lock(options.output_dir, false);
  prepare_run_folder(options, route, surface, upper_air);
  const ScratchFolder scratch(options.output_dir, kScratchPrefix, qa::LineCode::kScratchForRun);

  say(qa::LineCode::kPreparing,
      {{"release", std::string(release_name(options.release))}, {"dir", options.output_dir}});
  RunFiles files(options.output_dir);
  InputFigures figures;
  figures.scratch_dir = scratch.path();
  figures.fills_path = scratch.path() + '/' + kFillsScratchFile;
  FillLog fills(figures.fills_path);
  RunPlan plan = write_station_files(options, route, surface, upper_air, files, fills, figures);
  fills.close();
  plan.site = site;
  write_control_files(plan, route, files);
  // Reached only when the station files and the control files have both been written; an exception
  // from either skips it.
  files.keep();
  if (options.aermet_path.empty()) {
    list_fills(options, plan, figures);
    print_commands(options, route);
    return kExitSuccess;
  }
  return run_outcome(options, plan, route, run_stages(options, route), figures);
}

int run_or_check(const AermetOptions& options) {
  if (!options.check_dir.empty()) return check_run_folder(options.check_dir);
  return prepare_and_run(options);
}

}  // namespace

int run_aermet(int argc, const char* const* argv) {
  const InterruptHandling interrupts;
  const ParsedCommandLine parsed = parse_command_line(argc, argv);
  write_unchecked(kStdout, parsed.out);
  write_unchecked(kStderr, parsed.err);
  // Without options the parser has already settled the status, and its texts are printed above.
  if (!parsed.options) return parsed.status;
  try {
    return run_or_check(*parsed.options);
  } catch (const RunFailure& failure) {
    write_unchecked(kStderr, failure.location_line() + "\n" + failure.error_line() + "\n");
  } catch (const AermetError& error) {
    write_unchecked(kStderr, std::string(kProgram) + error.text + "\n");
  }
  return kExitError;
}

}  // namespace korvadelin::aermet
