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
// Adds the message of one line of a message file to `counts`, for a file read as a stream.
void count_message_line(std::string_view line, MessageCounts& counts);

// A line of AERMET's as the console shows it: a control byte as \xNN, and a line longer than a
// console line's room cut with "...".
std::string shown_line(std::string_view line);

// The operating system's text for a write that failed, when a log line of AERMET's holds one
// ("No space left on device"), or "".
std::string_view write_failure_in(std::string_view line);

// The code of one message line, such as "E35" or "I39", or "" when the line has none.
std::string_view message_code(std::string_view line);

// Whether a report or console text holds AERMET's line for a successful end.
bool finished_successfully(std::string_view text);

}  // namespace korvadelin::aermet
