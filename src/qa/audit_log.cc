/*
 * Formats audit rows as CSV text directly in the output file's own buffer. The constructor writes
 * the header, so the log must be built before rows reach the file. After appending a row, add
 * reports it to the file through written, whereas add_rows hands ready text to write.
 */
#include "qa/audit_log.h"

#include <charconv>

namespace korvadelin::qa {
namespace {

bool needs_quotes(std::string_view field) {
  // An empty view has no front or back to test below.
  if (field.empty()) return false;
  if (field.front() == ' ' || field.back() == ' ') return true;
  return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

void append_number(std::string& out, std::int64_t value) {
  // A 64-bit integer takes at most 20 characters with its sign, so the conversion cannot run out
  // of room.
  char digits[24];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  (void)error;
  out.append(digits, end);
}

}  // namespace

void append_csv_field(std::string& out, std::string_view field) {
  if (!needs_quotes(field)) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    // A quote inside a quoted field is doubled.
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void append_csv_row(std::string& out, const AuditRow& row) {
  append_csv_field(out, row.file);
  out += ',';
  if (row.line > 0) append_number(out, row.line);
  out += ',';
  // Only the content depends on dated; the commas stay, keeping the header's nine columns aligned.
  if (row.dated) out += format_date(row.when);
  out += ',';
  if (row.dated) out += format_hour(row.when.hour);
  out += ',';
  append_csv_field(out, row.item);
  out += ',';
  append_csv_field(out, row.raw);
  out += ',';
  append_csv_field(out, row.read);
  out += ',';
  append_csv_field(out, row.written);
  out += ',';
  append_csv_field(out, row.reason);
  out += "\r\n";
}

std::string show_read(float value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  (void)error;
  return std::string(text, end);
}

std::string show_read(std::int32_t value) {
  std::string out;
  append_number(out, value);
  return out;
}

AuditLog::AuditLog(OutputFile& file) : file_(file) {
  file_.buffer().reserve(kWriteBufferSize + 4096);
  file_.write(kAuditHeader);
}

// A failed write is kept by the file and returned when it is closed.
void AuditLog::add(const AuditRow& row) {
  append_csv_row(file_.buffer(), row);
  file_.written();
}

void AuditLog::add_rows(std::string_view rows) { file_.write(rows); }

}  // namespace korvadelin::qa
