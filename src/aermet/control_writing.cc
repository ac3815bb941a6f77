/*
 * Writes the stage control files and tells the user about them, walking route.stages in order both
 * times.
 */
#include "aermet/control_writing.h"

#include <string>
#include <vector>

#include "aermet/console_lines.h"
#include "run/console.h"

namespace korvadelin::aermet {

void write_control_files(const RunPlan& plan, const Route& route, RunFiles& files) {
  const std::vector<std::string> texts = control_texts(plan, route);
  for (std::size_t n = 0; n < texts.size(); ++n) {
    // Texts and stages are paired by index, so control_texts must not return more texts than the
    // route has stages.
    write_whole_file(files.path(route.stages[n].control_file), texts[n]);
  }
  std::string names;
  for (const Stage& stage : route.stages) names += ' ' + stage.control_file;
  // Drops the leading space; substr(1) would throw on an empty string, so the route needs at least
  // one stage.
  say(qa::LineCode::kControlFiles, {{"listed", names.substr(1)}});
}

void print_commands(const AermetOptions& options, const Route& route) {
  say(qa::LineCode::kToRunAermet,
      {{"release", std::string(release_name(options.release))}, {"dir", options.output_dir}});
  for (const Stage& stage : route.stages) {
    // Without a control file argument, each stage's file is first copied over the one name AERMET
    // reads, as in "cp STAGE1.INP AERMET.INP && aermet"; the && keeps a failed copy from rerunning
    // the previous stage.
    const std::string command = route.control_file_argument ? "  aermet " + stage.control_file
                                                            : "  cp " + stage.control_file + " " +
                                                                  route.control_copy + " && aermet";
    write_unchecked(kStdout, command + "\n");
  }
  say(qa::LineCode::kOrGiveRun);
}

}  // namespace korvadelin::aermet
