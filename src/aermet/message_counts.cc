#include "aermet/message_counts.h"

#include <array>
#include <charconv>

#include "aermet/words.h"

namespace korvadelin::aermet {
namespace {

// The success lines: 11059 and 16216 print the first, 24142 the second.
constexpr std::array<std::string_view, 2> kSuccessLines{
    "AERMET Data Processing Finished Successfully", "AERMET FINISHED SUCCESSFULLY"};

// The messages that count what was read, as the older releases ("14 SOUNDINGS EXTRACTED",
// "END OF FILE AFTER HOURLY OBS #   168") and 24142 ("NUMBER OF EXTRACTED SOUNDINGS:    14")
// word them. The count stands before the first text and after the others.
constexpr std::string_view kSoundingsBefore = "SOUNDINGS EXTRACTED";
constexpr std::string_view kSoundingsAfter = "NUMBER OF EXTRACTED SOUNDINGS:";
constexpr std::array<std::string_view, 2> kHoursTexts{"AFTER HOURLY OBS #",
                                                      "NUMBER OF EXTRACTED SURFACE OBSERVATIONS:"};

std::string_view trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \r");
  if (start == std::string_view::npos) return {};
  const std::size_t end = text.find_last_not_of(" \r");
  return text.substr(start, end - start + 1);
}

bool is_code(std::string_view word) {
  return word.size() == 3 && word[0] >= 'A' && word[0] <= 'Z' && word[1] >= '0' && word[1] <= '9' &&
         word[2] >= '0' && word[2] <= '9';
}

// The whole number that ends the text before `at` (for "14 SOUNDINGS") or begins after it. A
// count wider than its field runs into the text before it (":3656 SOUNDINGS"), so only the digits
// next to the text are taken.
std::optional<std::int64_t> number_near(std::string_view line, std::size_t at, bool before) {
  std::string_view part = before ? line.substr(0, at) : line.substr(at);
  const std::vector<std::string_view> words = words_of(part);
  if (words.empty()) return std::nullopt;
  std::string_view word = before ? words.back() : words.front();
  if (before) {
    const std::size_t last_other = word.find_last_not_of("0123456789");
    if (last_other != std::string_view::npos) word.remove_prefix(last_other + 1);
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

void note_counts(std::string_view line, MessageCounts& counts) {
  if (const std::size_t at = line.find(kSoundingsBefore); at != std::string_view::npos) {
    if (const auto n = number_near(line, at, true)) counts.soundings_extracted = *n;
  }
  if (const std::size_t at = line.find(kSoundingsAfter); at != std::string_view::npos) {
    const auto n = number_near(line, at + kSoundingsAfter.size(), false);
    if (n) counts.soundings_extracted = *n;
  }
  for (const std::string_view text : kHoursTexts) {
    if (const std::size_t at = line.find(text); at != std::string_view::npos) {
      if (const auto n = number_near(line, at + text.size(), false)) counts.hours_read = *n;
    }
  }
}

}  // namespace

std::string_view message_code(std::string_view line) {
  // A message line is an optional date, the pathway, the code, the routine and the text; a code
  // in the text itself does not count.
  const std::vector<std::string_view> words = words_of(line);
  constexpr std::size_t kCodeWords = 3;
  for (std::size_t n = 0; n < words.size() && n < kCodeWords; ++n) {
    if (is_code(words[n])) return words[n];
  }
  return {};
}

void count_messages(std::string_view text, MessageCounts& counts) {
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    count_message_line(text.substr(0, end), counts);
    text.remove_prefix(std::min(end + 1, text.size()));
  }
}

void count_message_line(std::string_view line, MessageCounts& counts) {
  note_counts(line, counts);
  const std::string_view code = message_code(line);
  if (code.empty()) return;
  if (code[0] == 'E') {
    ++counts.errors;
    if (counts.first_errors.size() < kQuotedMessages) {
      counts.first_errors.push_back(shown_line(trimmed(line)));
    }
  } else if (code[0] == 'W') {
    ++counts.warnings;
    if (counts.first_warnings.size() < kQuotedMessages) {
      counts.first_warnings.push_back(shown_line(trimmed(line)));
    }
  }
}

std::string shown_line(std::string_view line) {
  constexpr std::size_t kShownBytes = 200;
  constexpr char kDigits[] = "0123456789abcdef";
  std::string shown;
  for (const char c : line.substr(0, kShownBytes)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      shown += "\\x";
      shown += kDigits[byte >> 4];
      shown += kDigits[byte & 0xf];
    } else {
      shown += c;
    }
  }
  if (line.size() > kShownBytes) shown += "...";
  return shown;
}

std::string_view write_failure_in(std::string_view line) {
  for (const std::string_view text :
       {"No space left on device", "Disk quota exceeded", "File too large"}) {
    if (line.find(text) != std::string_view::npos) return text;
  }
  return {};
}

bool finished_successfully(std::string_view text) {
  for (const std::string_view line : kSuccessLines) {
    if (text.find(line) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace korvadelin::aermet
