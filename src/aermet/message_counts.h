// The counts in an AERMET run's own files: the message file's E and W messages, the soundings and
// hours its report gives, and its success line, from which the stages are judged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvadelin::aermet {

// The messages of one message file by their kind letter.
struct MessageCounts {
  std::int64_t errors = 0;                // E
  std::int64_t warnings = 0;              // W
  std::vector<std::string> first_errors;  // the first few, trimmed
  std::vector<std::string> first_warnings;
  std::optional<std::int64_t> soundings_extracted;
  std::optional<std::int64_t> hours_read;
};

inline constexpr std::size_t kQuotedMessages = 3;

// Adds the messages of a message file's text to `counts`.
void count_messages(std::string_view text, MessageCounts& counts);

// The code of one message line, such as "E35" or "I39", or "" when the line has none.
std::string_view message_code(std::string_view line);

// Whether a report or console text holds AERMET's line for a successful end.
bool finished_successfully(std::string_view text);

}  // namespace korvadelin::aermet
