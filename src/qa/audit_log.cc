/*
 * Formats audit rows as CSV text: append_csv_row builds a row at the end of any string, and
 * AuditLog::add builds it straight in the output file's buffer.
 */
#include "qa/audit_log.h"

#include <charconv>

namespace korvadelin::qa {
namespace {

// The longest 64-bit value, -9223372036854775808, takes 20 characters, so the 24 here suffice and
// the ignored error cannot occur.
void append_number(std::string& out, std::int64_t value) {
  char digits[24];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  (void)error;
  out.append(digits, end);
}

}  // namespace

void append_csv_row(std::string& out, const AuditRow& row) {
  CsvRow csv(out, kRfc4180Csv);
  csv.field(row.file);
  if (row.line > 0) {
    csv.number(row.line);
  } else {
    csv.field("");
  }
  csv.field(row.dated ? format_date(row.when) : std::string());
  csv.field(row.dated ? format_hour(row.when.hour) : std::string());
  csv.field(row.item).field(row.raw).field(row.read).field(row.written).field(row.reason);
  csv.end();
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
  // The row went into the buffer directly, so the file has to be told afterwards; add_rows goes
  // through write() instead.
  file_.written();
}

void AuditLog::add_rows(std::string_view rows) { file_.write(rows); }

}  // namespace korvadelin::qa
