// Record tracing: where each record of an input file begins and what stood in each of its fields.
// A second, independent read of the file under the same record rules as RecordReader (fields cut
// by a line end, a comma or the end of the file; a lone CR ending the record; the rest of the line
// passed over up to the LF), so that the audit log can name the line and show the raw text of a
// value that RecordReader converted. The values themselves always come from RecordReader. A clean
// line (long enough, no comma or CR in the layout's columns) is cut at fixed columns; every other
// line takes the general walk, which gives the same fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/layout.h"

namespace korvadelin::qa {

// One record as traced: the line of its first byte and the text of each data field.
struct TracedRecord {
  // Lines are counted by LF, from 1: a record that starts after a lone CR shares the line of the
  // record before it. 0 when the file could not be traced.
  std::int64_t line = 0;
  std::string text;  // the bytes that the fields were taken from
  std::vector<std::pair<std::uint32_t, std::uint32_t>> fields;  // [begin, end) of field n in text

  // The characters of data field `index` as the record read took them (without a cutting comma
  // or line end); empty for a field the record did not reach.
  std::string_view field(std::size_t index) const;
};

class RecordTracer {
 public:
  // Opens `path` for reading. A file that cannot be opened is traced as empty: the caller's
  // RecordReader reports what is wrong with it.
  explicit RecordTracer(const std::string& path);
  ~RecordTracer();
  RecordTracer(const RecordTracer&) = delete;
  RecordTracer& operator=(const RecordTracer&) = delete;

  // Traces the next record of `item_count` items through `layout`. Returns false where a record
  // read gives the end-of-file outcome; `record` then holds line 0 and no field.
  bool next(const Layout& layout, std::size_t item_count, TracedRecord& record);

  // Whether any byte is left after the records traced so far.
  bool bytes_left();

 private:
  struct Walk;

  // The fixed columns of a layout's fields, for clean lines.
  struct Columns {
    const Layout* layout = nullptr;
    std::size_t item_count = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> fields;
    std::size_t width = 0;  // columns the walk covers; 0 when it cannot use fixed columns
  };

  bool trace_clean_line(const Layout& layout, std::size_t item_count, TracedRecord& record);

  int peek();  // next byte, or -1 at the end of the file (a read error counts as the end)
  bool refill();
  void take_field(std::int32_t width, Walk& walk, std::string& text);
  void skip_columns(std::int32_t count, Walk& walk);
  void skip_rest_of_line(Walk& walk);
  void end_line(int c, Walk& walk);

  int fd_ = -1;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool file_ended_ = false;
  std::int64_t line_ = 1;
  Columns columns_;
};

}  // namespace korvadelin::qa
