// What the completeness of a .SFC and .PFL comes to: one console line for the verdict, in the
// caller's words, and the exit status it gives.
#pragma once

#include <string>

#include "aermet/completeness.h"
#include "qa/reason.h"

namespace korvadelin::aermet {

// One console message: the English line and its Traditional Chinese line.
using Message = qa::Bilingual;

// The line for each verdict of completeness_verdict.
struct CompletenessMessages {
  Message unsound;
  Message incomplete;
  Message complete;
};

// Says the line for `completeness`'s verdict and returns its exit status: kExitAermetFailed when
// AERMOD cannot read the files whole, kExitIncomplete for a quarter under the bound, else
// kExitSuccess.
int say_completeness_verdict(const Completeness& completeness,
                             const CompletenessMessages& messages);

}  // namespace korvadelin::aermet
