// The outcome of a run: AERMET's messages and outputs read as AERMOD will read them (the
// quarters' completeness, every substituted hour, the calm hours against the input's), the verdict
// on the console and the exit status; and, for a run that leaves AERMET to the user, the list of
// korvadelin-aermet's own fills.
#pragma once

#include "aermet/control_files.h"
#include "aermet/options.h"
#include "aermet/stage_judging.h"
#include "aermet/station_plan.h"

namespace korvadelin::aermet {

// Judges a run whose stages ended as `verdict` says and returns its exit status.
int run_outcome(const AermetOptions& options, const RunPlan& plan, const Route& route,
                const RunVerdict& verdict, const InputFigures& figures);

// korvadelin-aermet's fills alone in substitutions.csv, for a run that leaves AERMET to the user.
void list_fills(const AermetOptions& options, const RunPlan& plan, const InputFigures& figures);

}  // namespace korvadelin::aermet
