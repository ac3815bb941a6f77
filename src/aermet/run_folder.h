// Before anything is written: the release that a --run program names itself, and the output
// folder made ready, with the refusals of an input that is one of the outputs and of the files
// of an earlier run.
#pragma once

#include "aermet/control_files.h"
#include "aermet/options.h"

namespace korvadelin {
class UnitFile;
}

namespace korvadelin::aermet {

// With --run, the release that the program names itself decides the route, and a --release that
// does not match it is refused.
AermetOptions with_program_release(const AermetOptions& given);

// In the output folder, made and locked by the caller: refuses an input that is also a file of
// the run, and the files of an earlier run unless --force removes them; then notes the run's
// files for removal should a signal stop the run.
void prepare_run_folder(const AermetOptions& options, const Route& route, const UnitFile& surface,
                        const UnitFile& upper_air);

}  // namespace korvadelin::aermet
