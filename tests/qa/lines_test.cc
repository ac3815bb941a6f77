// The catalogue of lines: every code has one entry, found by its code, and words in both languages
// that name the same facts and leave nothing unfilled.
#include "qa/lines.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "placeholders.h"

namespace korvadelin::qa {
namespace {

TEST(Lines, EveryCodeHasOneEntryFoundByItsCode) {
  std::set<std::size_t> seen;
  for (const std::span<const LineEntry> table : line_tables()) {
    for (const LineEntry& entry : table) {
      EXPECT_TRUE(seen.insert(static_cast<std::size_t>(entry.id)).second);
      EXPECT_EQ(&line_entry(entry.id), &entry);
    }
  }
  EXPECT_EQ(seen.size(), kLineCodeCount);
}

TEST(Lines, BothLanguagesNameTheSameFactsAndFillThemAll) {
  for (const std::span<const LineEntry> table : line_tables()) {
    for (const LineEntry& entry : table) {
      SCOPED_TRACE(entry.english);
      EXPECT_FALSE(entry.english.empty());
      EXPECT_FALSE(entry.chinese.empty());
      const std::set<std::string> names = placeholder_names(entry.english);
      EXPECT_EQ(placeholder_names(entry.chinese), names);
      for (const std::int64_t value : {0, 1, 2, 3}) {
        std::vector<ReasonFact> facts;
        for (const std::string& name : names) facts.push_back({name, value});
        for (const Language language : {Language::kEnglish, Language::kChinese}) {
          const std::string text = line_text(entry.id, language, facts);
          EXPECT_EQ(text.find_first_of("{}"), std::string::npos) << text;
        }
      }
    }
  }
}

// korvadelin-qa's report writes its labels and headings as markup, as they stand: none may hold
// a character that markup gives a meaning to. (The reviewer's page escapes its words.)
TEST(Lines, TheReportsWordsCarryNoMarkup) {
  for (const std::span<const LineEntry> table : line_tables()) {
    for (const LineEntry& entry : table) {
      if (entry.id < LineCode::kReportTitle || entry.id > LineCode::kDewPoint) continue;
      for (const std::string_view words : {entry.english, entry.chinese}) {
        EXPECT_EQ(words.find_first_of("<>&"), std::string_view::npos) << words;
      }
    }
  }
}

TEST(Lines, ABilingualFactGivesTheWordsOfTheLanguageFilled) {
  const Bilingual period =
      phrase(LineCode::kPeriodWords,
             {{"limit", std::int64_t{3}}, {"from", "2015-04-01"}, {"to", "2015-06-30"}});
  EXPECT_EQ(period.english, " from 2015-04-01 to 2015-06-30");
  EXPECT_EQ(period.chinese, "在 2015-04-01 至 2015-06-30 期間");
  const std::vector<ReasonFact> facts = {{"period", period}};
  EXPECT_EQ(fill_words("held{period}", facts, Language::kChinese),
            "held在 2015-04-01 至 2015-06-30 期間");
  EXPECT_EQ(fill_words("held{period}", facts), "held from 2015-04-01 to 2015-06-30");
}

}  // namespace
}  // namespace korvadelin::qa
