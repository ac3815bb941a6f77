// A reason of the quality verdict: its entry in the catalogue (code, severity, words) and the facts
// the check found, which the entry's words are filled with only where a reason is shown.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "qa/catalogue.h"
#include "run/calendar.h"

namespace korvadelin::qa {

// A value in tenths, shown as a decimal: 10135 is "1013.5".
struct Tenths {
  std::int64_t value = 0;
};

// A text given in both languages (a phrase of the catalogue filled once per language); a
// placeholder takes the one of the words it stands in.
struct Bilingual {
  std::string english;
  std::string chinese;
};

// A number, a value in tenths, a date and hour, a text that stands as it is (a line of the
// input, an argument as typed, a message of the converter or of AERMET), or a text in both
// languages.
using FactValue = std::variant<std::int64_t, Tenths, DateHour, std::string, Bilingual>;

struct ReasonFact {
  std::string_view name;
  FactValue value;
};

struct Reason {
  const CatalogueEntry* entry = nullptr;
  std::vector<ReasonFact> facts;

  Severity severity() const { return entry->severity; }
  std::string_view code() const { return entry->code; }
};

// The words of `reason` in `language`.
std::string reason_text(const Reason& reason, Language language);

// `words` with each placeholder filled from `facts` (see catalogue.h); a placeholder whose fact is
// missing stays as written, braces and all. A Bilingual fact gives its text in `language`.
std::string fill_words(std::string_view words, std::span<const ReasonFact> facts,
                       Language language = Language::kEnglish);

// Reasons in the order they are found; the verdict lists FAIL reasons before WARN reasons.
class ReasonList {
 public:
  void add(ReasonCode code, std::initializer_list<ReasonFact> facts = {}) {
    reasons_.push_back({&catalogue_entry(code), std::vector<ReasonFact>(facts)});
  }
  void add(Reason reason) { reasons_.push_back(std::move(reason)); }
  const std::vector<Reason>& all() const { return reasons_; }
  std::vector<Reason> take() { return std::move(reasons_); }

 private:
  std::vector<Reason> reasons_;
};

}  // namespace korvadelin::qa
