/*
 * Appends CSV fields to a string the caller owns, putting the comma before a field rather than
 * after it, so the row end needs no trimming.
 */
#include "run/csv_writer.h"

#include <charconv>

namespace korvadelin {
namespace {

bool needs_quotes(std::string_view field) {
  // front() and back() below are undefined on an empty field.
  if (field.empty()) return false;
  if (field.front() == ' ' || field.back() == ' ') return true;
  return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

}  // namespace

void append_csv_field(std::string& out, std::string_view field, CsvStyle style) {
  if (!style.quoted || !needs_quotes(field)) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    // With quoting on, the field a"b comes out as "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void CsvRow::separate() {
  // first_ is never set back to true, so each row needs a CsvRow of its own.
  if (!first_) out_ += ',';
  first_ = false;
}

CsvRow& CsvRow::field(std::string_view text) {
  separate();
  append_csv_field(out_, text, style_);
  return *this;
}

CsvRow& CsvRow::number(std::int64_t value) {
  separate();
  // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
  // room.
  char digits[24];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  (void)error;
  out_.append(digits, end);
  return *this;
}

}  // namespace korvadelin
