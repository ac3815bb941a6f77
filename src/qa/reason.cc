/*
 * Turns the words of a catalogue entry into the text shown to a reader. reason_text takes the
 * words for the language and hands them to fill_words, which copies plain text and passes the
 * inside of each outermost brace pair to fill_placeholder. That looks the fact up by name and may
 * call fill_words again for a chosen alternative, so placeholders can nest. What cannot be filled
 * raises no error but stays in the text as written.
 */
#include "qa/reason.h"

#include <algorithm>
#include <optional>

#include "qa/wording.h"

namespace korvadelin::qa {
namespace {

const FactValue* find_fact(std::span<const ReasonFact> facts, std::string_view name) {
  const auto found = std::find_if(facts.begin(), facts.end(),
                                  [name](const ReasonFact& fact) { return fact.name == name; });
  return found == facts.end() ? nullptr : &found->value;
}

std::string fact_text(const FactValue& value, Language language) {
  struct Text {
    Language in;
    std::string operator()(std::int64_t n) const { return std::to_string(n); }
    std::string operator()(Tenths t) const { return tenths(t.value); }
    std::string operator()(const DateHour& when) const { return format_date_hour(when); }
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(const Bilingual& text) const {
      return in == Language::kEnglish ? text.english : text.chinese;
    }
  };
  return std::visit(Text{language}, value);
}

// The position of the brace that closes the one at `open`.
std::size_t closing_brace(std::string_view words, std::size_t open) {
  // Returns npos when the brace is never closed, and also when `open` is npos, since the loop then
  // does not start; fill_words relies on this by calling before it checks.
  int depth = 0;
  for (std::size_t k = open; k < words.size(); ++k) {
    depth += words[k] == '{' ? 1 : words[k] == '}' ? -1 : 0;
    if (depth == 0) return k;
  }
  return std::string_view::npos;
}

// The alternatives of a placeholder, split at the '|' outside nested braces.
std::vector<std::string_view> alternatives(std::string_view text) {
  std::vector<std::string_view> parts;
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t k = 0; k < text.size(); ++k) {
    depth += text[k] == '{' ? 1 : text[k] == '}' ? -1 : 0;
    if (depth == 0 && text[k] == '|') {
      parts.push_back(text.substr(start, k - start));
      start = k + 1;
    }
  }
  parts.push_back(text.substr(start));
  return parts;
}

// One placeholder, without its braces; nullopt when its fact is missing or not a number where
// one is needed.
std::optional<std::string> fill_placeholder(std::string_view inside,
                                            std::span<const ReasonFact> facts, Language language) {
  // A bare name shows the fact itself, while '#' and ':' need an integer. With n = 3,
  // "n#hour|hours" gives "3 hours"; with n = 5, "n:none|one|many" is clamped to index 2 and gives
  // "many".
  const std::size_t mark = inside.find_first_of("#:");
  const FactValue* value = find_fact(facts, inside.substr(0, mark));
  if (value == nullptr) return std::nullopt;
  if (mark == std::string_view::npos) return fact_text(*value, language);
  const std::int64_t* n = std::get_if<std::int64_t>(value);
  if (n == nullptr) return std::nullopt;
  const std::vector<std::string_view> forms = alternatives(inside.substr(mark + 1));
  if (inside[mark] == '#') {
    const std::string_view noun = *n == 1 || forms.size() < 2 ? forms.front() : forms[1];
    return std::to_string(*n) + ' ' + std::string(noun);
  }
  // alternatives() returns at least one part, so the upper bound is never below 0, and a negative
  // number picks the first form.
  const auto pick = static_cast<std::size_t>(
      std::clamp<std::int64_t>(*n, 0, static_cast<std::int64_t>(forms.size()) - 1));
  return fill_words(forms[pick], facts, language);
}

}  // namespace

std::string fill_words(std::string_view words, std::span<const ReasonFact> facts,
                       Language language) {
  std::string out;
  while (!words.empty()) {
    const std::size_t open = words.find('{');
    const std::size_t close = closing_brace(words, open);
    if (open == std::string_view::npos || close == std::string_view::npos) break;
    out += words.substr(0, open);
    const std::optional<std::string> filled =
        fill_placeholder(words.substr(open + 1, close - open - 1), facts, language);
    // Filled text goes to the output and is not scanned again, so braces inside a fact, such as a
    // quoted input line, are kept.
    out += filled ? *filled : std::string(words.substr(open, close - open + 1));
    words.remove_prefix(close + 1);
  }
  return out += words;
}

std::string reason_text(const Reason& reason, Language language) {
  return fill_words(reason.entry->words(language), reason.facts, language);
}

}  // namespace korvadelin::qa
