// Record reading: one line of an input unit through a parsed layout into integer and real items.
// Fields are cut short by a line end, a comma or the end of the file; X steps pass columns over;
// the rest of the line is passed over when the layout is done. Input comes in large reads.
// A clean line (long enough, no comma or CR in its fields, no line end in its skipped columns)
// is cut at the layout's fixed columns straight from the buffer; every other line takes the
// general walk, which gives the same values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "records/layout.h"

namespace korvadelin {

class UnitFile;

// A destination that a record read fills: an integer for an I field, a real for an F field.
struct InputItem {
  InputItem(std::int32_t& target) : integer(&target) {}  // NOLINT: implicit on purpose
  InputItem(float& target) : real(&target) {}            // NOLINT: implicit on purpose
  std::int32_t* integer = nullptr;
  float* real = nullptr;
};

inline constexpr std::size_t kReadBufferSize = 256 * 1024;

enum class ReadPath : std::uint8_t {
  kFastWhenClean,  // clean lines are cut at their fixed columns, the others take the walk
  kGeneralWalk,    // every line takes the general walk: the reference the fast path must match
};

class RecordReader {
 public:
  explicit RecordReader(UnitFile& file, ReadPath path = ReadPath::kFastWhenClean);
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  // Reads the next record. Returns false for the end-of-file outcome: the file was exhausted
  // before any character of a new record was counted. Throws RunFailure naming the unit for a
  // field that does not convert or a read error while the rest of a line is passed over.
  bool read_record(const Layout& layout, std::span<const InputItem> items);

 private:
  bool read_clean_line(const Layout& layout, std::span<const InputItem> items);
  bool hold_line(std::size_t length);
  bool refill(bool errors_fail);
  int peek(bool errors_fail);  // next byte, or -1 at the end of the file
  void take_field(std::int32_t width, bool& line_end);
  void skip_columns(std::int32_t count, bool& line_end);
  void skip_rest_of_line();
  void convert(StepKind kind, std::int32_t digits, std::string_view field,
               const InputItem& item) const;

  UnitFile& file_;
  bool fast_;
  std::unique_ptr<char[]> buffer_;  // kReadBufferSize bytes, then zeros that wide loads may touch
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool file_ended_ = false;
  int deferred_error_ = 0;  // errno of a read made ahead for a line; the next refill reports it
  std::string field_;
  std::size_t counted_ = 0;
  bool hit_end_of_file_ = false;
};

// Reads one record of `reader` (the unit's reader) through `layout`.
inline bool read_record(RecordReader& reader, const Layout& layout,
                        std::span<const InputItem> items) {
  return reader.read_record(layout, items);
}

}  // namespace korvadelin
