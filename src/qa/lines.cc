/*
 * Finds a line's entry by its code across several tables and fills its words with facts.
 */
#include "qa/lines.h"

#include <cstdlib>

#include "qa/lines_tables.h"

namespace korvadelin::qa {

std::vector<std::span<const LineEntry>> line_tables() {
  return {aermet_lines(), check_lines(), qa_lines(), report_lines()};
}

const LineEntry& line_entry(LineCode id) {
  const auto k = static_cast<std::size_t>(id);
  for (const std::span<const LineEntry> table : line_tables()) {
    const auto first = static_cast<std::size_t>(table.front().id);
    // Codes within a table run without gaps, so the distance from its first code is the index: in
    // a table of 5 starting at 18, code 20 is entry 2 and code 23 belongs elsewhere. Testing k >=
    // first keeps the unsigned subtraction from wrapping.
    if (k >= first && k - first < table.size()) return table[k - first];
  }
  // Every code has its entry (the tables are checked in code order and together complete).
  std::abort();
}

std::string line_text(LineCode id, Language language, std::span<const ReasonFact> facts) {
  return fill_words(line_entry(id).words(language), facts, language);
}

Bilingual phrase(LineCode id, Facts facts) {
  return {line_text(id, Language::kEnglish, facts), line_text(id, Language::kChinese, facts)};
}

}  // namespace korvadelin::qa
