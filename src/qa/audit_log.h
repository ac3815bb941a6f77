// The audit log: one CSV row (RFC 4180: a header row, CRLF line ends, fields quoted where needed)
// for every value that the conversion replaced by a code, dropped or carried over, naming the file,
// line, date and hour, item, raw field text, value read, value written and the reason.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "run/calendar.h"
#include "run/csv_writer.h"
#include "run/output_file.h"

namespace korvadelin::qa {

inline constexpr std::string_view kAuditHeader =
    "file,line,date,hour,item,raw,read,written,reason\r\n";

// Reasons, a fixed vocabulary so that the log can be filtered on them.
inline constexpr std::string_view kReasonOutOfRange = "out of range";
inline constexpr std::string_view kReasonSpeedInvalid = "wind speed invalid";
inline constexpr std::string_view kReasonDewPointDropped = "invalid dew point, level dropped";
inline constexpr std::string_view kReasonCarried = "carried from the previous hour";
inline constexpr std::string_view kReasonOutsideSounding = "outside the sounding";
inline constexpr std::string_view kReasonOpenAtEnd = "open at the end of the file, not written";
inline constexpr std::string_view kReasonProvenance = "provenance";

struct AuditRow {
  std::string_view file;
  std::int64_t line = 0;  // 0: not known, written as an empty field
  DateHour when;
  std::string_view item;
  std::string_view raw;
  std::string_view read;
  std::string_view written;  // empty: nothing was written for it
  std::string_view reason;
  bool dated = true;  // false: the date and hour fields stay empty
};

// Appends one row, CRLF included, through the RFC 4180 writer (run/csv_writer.h).
void append_csv_row(std::string& out, const AuditRow& row);

// The text of a value as read: the shortest form that reads back to the same single-precision
// value ("12.4", "-99.9", "nan", "inf"), or the integer.
std::string show_read(float value);
std::string show_read(std::int32_t value);

// Rows collect in the output file's buffer and go to the file in large writes.
class AuditLog {
 public:
  // Writes the header row. `file` stays owned by the caller, who closes it after the last row.
  explicit AuditLog(OutputFile& file);
  ~AuditLog() = default;
  AuditLog(const AuditLog&) = delete;
  AuditLog& operator=(const AuditLog&) = delete;

  void add(const AuditRow& row);
  // Rows already formatted by append_csv_row.
  void add_rows(std::string_view rows);

 private:
  OutputFile& file_;
};

}  // namespace korvadelin::qa
