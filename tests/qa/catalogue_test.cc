// The catalogue of reasons: one entry for each code at each severity, and words whose every
// placeholder the facts fill, in both languages.
#include "qa/catalogue.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "placeholders.h"
#include "qa/reason.h"

namespace korvadelin::qa {
namespace {

TEST(Catalogue, HasOneEntryForEachCodeAndSeverity) {
  std::set<std::pair<std::string_view, Severity>> seen;
  for (const CatalogueEntry& entry : catalogue()) {
    EXPECT_TRUE(seen.emplace(entry.code, entry.severity).second) << entry.code;
    EXPECT_EQ(&catalogue_entry(entry.id), &entry) << entry.code;
    const std::string_view prefix = entry.code.substr(0, 3);
    EXPECT_TRUE(prefix == "SF-" || prefix == "UA-" || prefix == "XF-" || prefix == "ST-")
        << entry.code;
  }
  EXPECT_EQ(seen.size(), kReasonCodeCount);
}

TEST(Catalogue, FactsFillEveryPlaceholderInBothLanguages) {
  for (const CatalogueEntry& entry : catalogue()) {
    SCOPED_TRACE(entry.code);
    const std::set<std::string> names = placeholder_names(entry.english);
    EXPECT_EQ(placeholder_names(entry.chinese), names);
    // Every alternative of every choice is taken by one of these values.
    for (const std::int64_t value : {0, 1, 2, 3}) {
      std::vector<ReasonFact> facts;
      for (const std::string& name : names) facts.push_back({name, value});
      for (const Language language : {Language::kEnglish, Language::kChinese}) {
        const std::string text = fill_words(entry.words(language), facts);
        EXPECT_EQ(text.find_first_of("{}|"), std::string::npos) << text;
        EXPECT_FALSE(text.empty());
      }
    }
  }
}

TEST(FillWords, CountsChoicesAndMissingFacts) {
  const std::vector<ReasonFact> facts = {{"one", std::int64_t{1}},
                                         {"three", std::int64_t{3}},
                                         {"p", Tenths{-5}},
                                         {"when", DateHour{2015, 3, 2, 24}},
                                         {"text", std::string("a {b}")}};
  const std::pair<const char*, const char*> cases[] = {
      {"{one#line has|lines have}", "1 line has"},
      {"{three#line has|lines have}", "3 lines have"},
      {"{one:zero|one {p} hPa|two}", "one -0.5 hPa"},
      {"{three:zero|one}", "one"},  // beyond the last alternative: the last
      {"{when}, {text}", "2015-03-02 24, a {b}"},
      {"{missing} and {p#a|b}", "{missing} and {p#a|b}"},  // no such fact; not a count
  };
  for (const auto& [words, filled] : cases) EXPECT_EQ(fill_words(words, facts), filled) << words;
}

}  // namespace
}  // namespace korvadelin::qa
