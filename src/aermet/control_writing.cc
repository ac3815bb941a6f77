#include "aermet/control_writing.h"

#include <string>
#include <vector>

#include "aermet/console_lines.h"
#include "run/console.h"

namespace korvadelin::aermet {

void write_control_files(const RunPlan& plan, const Route& route, RunFiles& files) {
  const std::vector<std::string> texts = control_texts(plan, route);
  for (std::size_t n = 0; n < texts.size(); ++n) {
    write_whole_file(files.path(route.stages[n].control_file), texts[n]);
  }
  std::string names;
  for (const Stage& stage : route.stages) names += ' ' + stage.control_file;
  say("Control files:" + names, "控制檔：" + names.substr(1));
}

void print_commands(const AermetOptions& options, const Route& route) {
  say("To run AERMET " + std::string(release_name(options.release)) + ", in " + options.output_dir +
          ":",
      "執行 AERMET " + std::string(release_name(options.release)) + "，於 " + options.output_dir +
          "：");
  for (const Stage& stage : route.stages) {
    const std::string command = route.control_file_argument ? "  aermet " + stage.control_file
                                                            : "  cp " + stage.control_file + " " +
                                                                  route.control_copy + " && aermet";
    write_unchecked(kStdout, command + "\n");
  }
  say("or give --run AERMET_EXECUTABLE to run them and judge the run.",
      "或加上 --run AERMET執行檔，由本程式執行並判讀結果。");
}

}  // namespace korvadelin::aermet
