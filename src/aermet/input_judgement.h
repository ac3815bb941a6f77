// The inputs judged as korvadelin-qa judges them, on the console: a FAIL stops the run unless
// --ignore-checks goes on despite it, WARN reasons are shown and the run goes on.
#pragma once

#include <string>

#include "aermet/options.h"

namespace korvadelin::qa {
class InputChecks;
struct Assessment;
}  // namespace korvadelin::qa

namespace korvadelin::aermet {

// Judges what `checks` saw, leaving aside the reasons about the converter's own soundings (named
// on the console). Returns the FAIL reasons the run goes on despite, for the verdict to repeat,
// or "" when there are none; `judged` receives the judgement, for the reviewer's page.
std::string judge_checked_inputs(const AermetOptions& options, qa::InputChecks& checks,
                                 qa::Assessment& judged);

}  // namespace korvadelin::aermet
