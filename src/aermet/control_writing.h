// The control files written into the output folder from the run plan, and, for a run that leaves
// AERMET to the user, the commands that run them.
#pragma once

#include "aermet/control_files.h"
#include "aermet/options.h"
#include "aermet/output_files.h"

namespace korvadelin::aermet {

// Writes each stage's control file and names them on the console.
void write_control_files(const RunPlan& plan, const Route& route, RunFiles& files);

// The commands that run AERMET's stages in the output folder, on the console.
void print_commands(const AermetOptions& options, const Route& route);

}  // namespace korvadelin::aermet
