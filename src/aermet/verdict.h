// Judging an AERMET run from its own files: the message file's E and W messages, the counts of
// soundings and hours it reports, its success line, and the .SFC and .PFL files it wrote, read
// as AERMOD reads them.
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

// What the hours of a METPREP .SFC file hold, judged as AERMOD judges them: an hour is calm when
// its reference wind speed is 0; a convective hour (a valid Monin-Obukhov length below 0) without
// a convective mixing height is one that AERMOD counts as missing.
struct SfcContents {
  std::int64_t hours = 0;
  std::int64_t calms = 0;
  std::int64_t convective_without_height = 0;  // hours
  std::int64_t days_without_height = 0;        // days with at least one such hour
  std::vector<std::string> first_days;         // the first few, as "2015-06-02"
};

inline constexpr std::size_t kListedDays = 5;

// The .SFC's years have two digits; `first_year` (four digits, the first surface year) gives
// their century.
SfcContents read_sfc_contents(std::string_view text, int first_year);

// The number of data lines of a METPREP output: the lines of a .SFC file after its header line,
// or every line of a .PFL file.
std::int64_t data_lines(std::string_view text, bool has_header);

}  // namespace korvadelin::aermet
