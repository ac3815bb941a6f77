#include "aermet/stage_runner.h"

#include <string>

// The Windows build prepares AERMET's input and prints the commands of a run; it does not start
// AERMET itself yet, so that a run is refused with a line saying so rather than half made.

namespace korvadelin::aermet {

StageExit run_stage(const std::string& executable, const std::vector<std::string>&,
                    const std::string&, const std::string&, const StageBound&) {
  StageExit result;
  result.error = "cannot run '" + executable +
                 "': this Windows build does not start AERMET; leave out --run and run the "
                 "printed commands in a Command Prompt";
  return result;
}

}  // namespace korvadelin::aermet
