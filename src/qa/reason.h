// A reason of the quality verdict: its severity, a short code that stays the same from release to
// release (so that scripts and the audit log can refer to it), and its text in English and in
// Traditional Chinese. FAIL reasons are what stops AERMET or silently changes values it uses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvadelin::qa {

enum class Severity { kWarn, kFail };

struct Reason {
  Severity severity;
  std::string code;     // "SF-SHAPE-CSV"
  std::string english;  // "the surface file looks like a CSV export; ..."
  std::string chinese;  // the same in Traditional Chinese
};

// Reasons in the order they are found; the verdict lists FAIL reasons before WARN reasons.
class ReasonList {
 public:
  void fail(std::string_view code, std::string english, std::string chinese) {
    reasons_.push_back(
        {Severity::kFail, std::string(code), std::move(english), std::move(chinese)});
  }
  void warn(std::string_view code, std::string english, std::string chinese) {
    reasons_.push_back(
        {Severity::kWarn, std::string(code), std::move(english), std::move(chinese)});
  }
  void add(Reason reason) { reasons_.push_back(std::move(reason)); }
  const std::vector<Reason>& all() const { return reasons_; }
  std::vector<Reason> take() { return std::move(reasons_); }

 private:
  std::vector<Reason> reasons_;
};

}  // namespace korvadelin::qa
