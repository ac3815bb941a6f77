// Reading AERMET's .SFC and .PFL as AERMOD 21112 reads them: a line at a time within a fixed
// length, and each data line as a Fortran list-directed record of numbers.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korvadelin::aermet {

// No line that AERMET writes to these files comes near this length; a longer one is not a met
// file's line, and reading stops there so that memory stays bounded whatever the file holds.
inline constexpr std::size_t kLongestMetLine = 1024;

// A file read a line at a time, each line at most `longest` characters.
class BoundedLineReader {
 public:
  BoundedLineReader(const std::string& path, std::size_t longest);
  ~BoundedLineReader();
  BoundedLineReader(const BoundedLineReader&) = delete;
  BoundedLineReader& operator=(const BoundedLineReader&) = delete;

  // Whether the file could be opened.
  bool opened() const { return fd_ >= 0; }
  // The next line without its line end, valid until the next call; a last line without a line
  // end counts. nullopt at the end of the file, at a line longer than the bound (too_long()) or
  // when a read fails (failed()).
  std::optional<std::string_view> next();
  bool too_long() const { return too_long_; }
  bool failed() const { return failed_; }
  // The number of the line last handed out, or of the overlong one, from 1.
  std::size_t line_number() const { return line_number_; }

 private:
  bool fill();

  int fd_ = -1;
  std::size_t longest_;
  std::string buffer_;  // bytes read but not yet handed out, from start_
  std::size_t start_ = 0;
  std::size_t line_number_ = 0;
  bool at_end_ = false;
  bool too_long_ = false;
  bool failed_ = false;
};

// The kind of a value that AERMOD reads from a record.
enum class ValueKind { kInteger, kReal };

// Whether `record` holds a value for each of `kinds` as a Fortran list-directed read takes them:
// values separated by blanks or a comma, a repeat count `r*value`, each an integer or a real of
// Fortran's form. A null value, a slash or too few values on the line are unreadable: the read
// would keep an earlier hour's value or go on into the next line.
bool reads_as_record(std::string_view record, std::span<const ValueKind> kinds);

}  // namespace korvadelin::aermet
