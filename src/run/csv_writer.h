// Rows of the CSV tables the programs write (base side: no phase): the separators, the row end and
// the quoting of a field, in one place for every table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvadelin {

// How a table's rows are written.
struct CsvStyle {
  std::string_view row_end;
  // Whether a field that needs it is quoted (RFC 4180); a table of numbers, dates and fixed words
  // holds no such field, and writes every field as it is.
  bool quoted = false;
};

// RFC 4180, as the audit log is written: CRLF row ends, a field quoted where it needs it.
inline constexpr CsvStyle kRfc4180Csv{"\r\n", true};
// The tables of numbers and fixed words (completeness.csv, substitutions.csv): LF row ends.
inline constexpr CsvStyle kPlainCsv{"\n", false};

// Appends one field; in a quoted style it is quoted when it holds a comma, a double quote, a CR or
// an LF, or begins or ends with a blank (which some readers would otherwise trim), its double
// quotes doubled.
void append_csv_field(std::string& out, std::string_view field, CsvStyle style = kRfc4180Csv);

// Ends a row.
inline void end_csv_row(std::string& out, CsvStyle style) { out += style.row_end; }

// Appends one row to the end of `out`, field by field, with a comma between fields.
class CsvRow {
 public:
  explicit CsvRow(std::string& out, CsvStyle style = kRfc4180Csv) : out_(out), style_(style) {}

  CsvRow& field(std::string_view text);
  CsvRow& number(std::int64_t value);
  void end() { end_csv_row(out_, style_); }

 private:
  void separate();

  std::string& out_;
  CsvStyle style_;
  bool first_ = true;
};

}  // namespace korvadelin
