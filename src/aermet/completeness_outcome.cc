/*
 * Turns the verdict on a Completeness into one console message and the matching exit status.
 */
#include "aermet/completeness_outcome.h"

#include "aermet/completeness_report.h"
#include "aermet/console_lines.h"
#include "aermet/options.h"

namespace korvadelin::aermet {

int say_completeness_verdict(const Completeness& completeness,
                             const CompletenessMessages& messages) {
  switch (completeness_verdict(completeness)) {
    case CompletenessVerdict::kUnsound:
      say(messages.unsound.english, messages.unsound.chinese);
      return kExitAermetFailed;
    case CompletenessVerdict::kIncomplete:
      say(messages.incomplete.english, messages.incomplete.chinese);
      return kExitIncomplete;
    // The complete case leaves the switch and is reported below it, while the other two return as
    // soon as their line is said.
    case CompletenessVerdict::kComplete:
      break;
  }
  say(messages.complete.english, messages.complete.chinese);
  return kExitSuccess;
}

}  // namespace korvadelin::aermet
