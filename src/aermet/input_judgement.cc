#include "aermet/input_judgement.h"

#include <vector>

#include "aermet/console_lines.h"
#include "aermet/output_files.h"
#include "qa/input_checks.h"
#include "qa/wording.h"
#include "run/console.h"

namespace korvadelin::aermet {
namespace {

std::string reason_lines(const std::vector<qa::Reason>& reasons, qa::Severity severity) {
  std::string text;
  for (const qa::Reason& reason : reasons) {
    if (reason.severity() != severity) continue;
    text += "  " + std::string(qa::severity_name(severity)) + ' ' + std::string(reason.code()) +
            ": " + qa::reason_text(reason, qa::Language::kEnglish) + "\n    " +
            qa::reason_text(reason, qa::Language::kChinese) + '\n';
  }
  return text;
}

// `ignored`: the FAIL reasons the run goes on despite, for the verdict to repeat.
void judge_inputs(const AermetOptions& options, const qa::Assessment& assessment,
                  std::string& ignored) {
  if (assessment.verdict != qa::Verdict::kFail) {
    say(qa::LineCode::kInputChecks,
        {{"verdict", std::string(qa::verdict_name(assessment.verdict))}});
    write_unchecked(kStdout, reason_lines(assessment.reasons, qa::Severity::kWarn));
    return;
  }
  if (!options.ignore_checks) {
    throw AermetError{both_languages(qa::LineCode::kInputsFailRefused) + "\n" +
                      reason_lines(assessment.reasons, qa::Severity::kFail)};
  }
  say(qa::LineCode::kInputChecksIgnored);
  write_unchecked(kStdout, reason_lines(assessment.reasons, qa::Severity::kFail));
  ignored = reason_lines(assessment.reasons, qa::Severity::kFail);
}

// The reasons of korvadelin-qa that judge only the converter's own soundings, which this run does
// not write: named, so that a modeller who runs korvadelin-qa as well knows why they differ.
void say_left_aside(const std::vector<qa::Reason>& left_aside) {
  if (left_aside.empty()) return;
  std::string codes;
  for (const qa::Reason& reason : left_aside) {
    codes += (codes.empty() ? "" : ", ") + std::string(qa::severity_name(reason.severity())) + ' ' +
             std::string(reason.code());
  }
  say(qa::LineCode::kLeftAside, {{"codes", codes}});
}

}  // namespace

std::string judge_checked_inputs(const AermetOptions& options, qa::InputChecks& checks,
                                 qa::Assessment& judged) {
  std::string ignored;
  std::vector<qa::Reason> left_aside;
  judged = qa::without_converter_assembly(checks.assess(), left_aside);
  judge_inputs(options, judged, ignored);
  say_left_aside(left_aside);
  return ignored;
}

}  // namespace korvadelin::aermet
