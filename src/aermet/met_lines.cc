/*
 * Reads a file through a descriptor in pieces and hands out one line at a time, and separately
 * tests whether a line would satisfy a Fortran list-directed read of given kinds. next() looks for
 * a line end in the buffer and calls fill() when it finds none; fill() drops the bytes already
 * handed out, which ends the life of the view returned before. An overlong line or a failed read
 * ends the reading for good. reads_as_record() splits a line into values and tests each by its
 * kind.
 */
#include "aermet/met_lines.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>

#include "run/output_file.h"

namespace korvadelin::aermet {
namespace {

constexpr std::size_t kPiece = 16 * 1024;

bool blank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; }

bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (const char ch : text) {
    if (std::isdigit(static_cast<unsigned char>(ch)) == 0) return false;
  }
  return true;
}

std::string_view without_sign(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  return text;
}

// An integer that fits AERMOD's default INTEGER: an optional sign and digits.
bool fortran_integer(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // The 32-bit type sets the range: 2147483647 passes, 2147483648 is out of range and fails.
  // std::from_chars takes a minus but no plus, hence the plus dropped above.
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && all_digits(without_sign(text));
}

// Only `text` is lowered, so `word` must be given in lower case.
bool same_word(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t n = 0; n < text.size(); ++n) {
    if (std::tolower(static_cast<unsigned char>(text[n])) != word[n]) return false;
  }
  return true;
}

// A real: an optional sign, digits with at most one point, and an optional exponent written
// with E, D or Q or with its sign alone (1.5-3); or Inf, Infinity and NaN.
bool fortran_real(std::string_view text) {
  text = without_sign(text);
  if (same_word(text, "inf") || same_word(text, "infinity") || same_word(text, "nan")) return true;
  std::size_t at = 0;
  std::size_t digits = 0;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0)
    ++at, ++digits;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
      ++at, ++digits;
    }
  }
  // "5." and ".5" have a digit and go on; "." alone fails here.
  if (digits == 0) return false;
  if (at == text.size()) return true;
  const char mark = static_cast<char>(std::tolower(static_cast<unsigned char>(text[at])));
  if (mark == 'e' || mark == 'd' || mark == 'q')
    ++at;
  else if (mark != '+' && mark != '-')
    return false;
  // In 1.5-3 `at` still stands on the minus, in 1.5E-3 just after the E, so both leave "-3".
  // "1.5E" leaves nothing, which all_digits refuses.
  return all_digits(without_sign(text.substr(at)));
}

bool value_of_kind(std::string_view text, ValueKind kind) {
  return kind == ValueKind::kInteger ? fortran_integer(text) : fortran_real(text);
}

}  // namespace

BoundedLineReader::BoundedLineReader(const std::string& path, std::size_t longest)
    : fd_(open_retrying(path, O_RDONLY)), longest_(longest) {}

BoundedLineReader::~BoundedLineReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool BoundedLineReader::fill() {
  buffer_.erase(0, start_);
  start_ = 0;
  char piece[kPiece];
  for (;;) {
    const ssize_t got = ::read(fd_, piece, sizeof piece);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      failed_ = true;
      return false;
    }
    // The end of the file is still a success with nothing appended: next() then loops once more
    // and hands out a last line without a line end.
    if (got == 0) at_end_ = true;
    buffer_.append(piece, static_cast<std::size_t>(got));
    return true;
  }
}

std::optional<std::string_view> BoundedLineReader::next() {
  if (fd_ < 0 || too_long_ || failed_) return std::nullopt;
  for (;;) {
    const std::size_t end = buffer_.find('\n', start_);
    // The bytes held are measured even before a line end is found, so an endless line stops the
    // reading instead of growing the buffer. With a bound of 1024, 1025 bytes pass only if the
    // last is a carriage return.
    const std::size_t held = (end == std::string::npos ? buffer_.size() : end) - start_;
    // The line end may follow a carriage return, which is no part of the line's length.
    if (held > longest_ + 1 || (held == longest_ + 1 && buffer_[start_ + longest_] != '\r')) {
      ++line_number_;
      too_long_ = true;
      return std::nullopt;
    }
    if (end != std::string::npos) {
      const std::string_view line(buffer_.data() + start_, end - start_);
      start_ = end + 1;
      ++line_number_;
      return line;
    }
    if (at_end_) {
      // A file that ends with a line end, or is empty, gives no extra empty line.
      if (start_ >= buffer_.size()) return std::nullopt;
      const std::string_view line(buffer_.data() + start_, buffer_.size() - start_);
      start_ = buffer_.size();
      ++line_number_;
      return line;
    }
    if (!fill()) return std::nullopt;
  }
}

bool reads_as_record(std::string_view record, std::span<const ValueKind> kinds) {
  std::size_t taken = 0;
  std::size_t at = 0;
  bool after_comma = true;  // a comma before any value makes a null value
  while (taken < kinds.size()) {
    while (at < record.size() && blank(record[at])) ++at;
    if (at == record.size()) return false;  // the read would go on into the next line
    if (record[at] == ',') {
      if (after_comma) return false;  // a null value keeps an earlier value
      after_comma = true;
      ++at;
      continue;
    }
    if (record[at] == '/') return false;
    std::size_t end = at;
    while (end < record.size() && !blank(record[end]) && record[end] != ',' && record[end] != '/') {
      ++end;
    }
    std::string_view value = record.substr(at, end - at);
    at = end;
    after_comma = false;
    // "2*0.5" stands for two values of 0.5; without a star the value counts once.
    std::size_t repeat = 1;
    if (const std::size_t star = value.find('*'); star != std::string_view::npos) {
      const std::string_view count = value.substr(0, star);
      if (!all_digits(count) ||
          std::from_chars(count.data(), count.data() + count.size(), repeat).ec != std::errc() ||
          repeat == 0) {
        return false;
      }
      value.remove_prefix(star + 1);
      if (value.empty()) return false;  // r* alone is r null values
    }
    // Each repetition is tested against its own kind, so "2*1.5" fails where one of the two is an
    // integer. Repetitions beyond the kinds wanted are ignored, as is the rest of the line.
    for (; repeat > 0 && taken < kinds.size(); --repeat, ++taken) {
      if (!value_of_kind(value, kinds[taken])) return false;
    }
  }
  return true;
}

}  // namespace korvadelin::aermet
