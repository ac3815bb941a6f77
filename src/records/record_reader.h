// Record reading: one line of an input unit through a parsed layout into integer and real items.
// Fields are cut short by a line end, a comma or the end of the file; X steps pass columns over;
// the rest of the line is passed over when the layout is done. Input comes in large reads.
// A clean line (long enough, no comma or CR in its fields, no line end in its skipped columns)
// is cut at the layout's fixed columns straight from the buffer; a layout with a line plan checks
// such a line whole first and then converts its fields without further checks. Every other line
// takes the general walk, which gives the same values. An optional observer is shown every field as
// it is cut and every record's end, identically on both paths, or, when it takes whole lines, each
// planned line once; without one, reading costs nothing more. This unit holds the read paths and
// the general walk, together so that they compile as one; the reads are byte_window.h's, the clean
// line's lexer short_number.h's, and the planned lines' conversions planned_fields.h's and
// wide_fields.h's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "records/byte_window.h"
#include "records/input_item.h"
#include "records/layout.h"
#include "records/read_observer.h"

namespace korvadelin {

class UnitFile;

enum class ReadPath : std::uint8_t {
  kFastWhenClean,  // clean lines are cut at their fixed columns, the others take the walk
  kGeneralWalk,    // every line takes the general walk: the reference the fast path must match
};

class RecordReader {
 public:
  // `observer`, when given, must outlive the reader.
  explicit RecordReader(UnitFile& file, ReadPath path = ReadPath::kFastWhenClean,
                        ReadObserver* observer = nullptr);
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  // Reads the next record. Returns false for the end-of-file outcome: the file was exhausted
  // before any character of a new record was counted. Throws RunFailure naming the unit for a
  // field that does not convert or a read error while the rest of a line is passed over.
  bool read_record(const Layout& layout, std::span<const InputItem> items);

  // Whether any byte of the file is left after the records read so far (a read error counts as
  // the end of the file).
  bool bytes_left();

  // Reads the rest of the file and drops it, so that an observer sees every byte of the file.
  void pass_rest();

 private:
  // The value of one converted field: `integer` for an I field, `real` for an F field.
  struct FieldValue {
    std::int32_t integer = 0;
    float real = 0.0f;
  };

  const char* checked_line(const LinePlan& plan, LineDigits& digits);
  template <bool kObserved>
  bool read_planned_line(const Layout& layout, std::span<const InputItem> items);
  template <const auto& kColumns, bool kFourAtATime, bool kObserved>
  bool read_fixed_line(const LinePlan& plan, std::span<const InputItem> items);
  bool pass_rest_of_line(std::size_t length);
  template <bool kObserved>
  bool read_clean_line(const Layout& layout, std::span<const InputItem> items);
  bool read_walk(const Layout& layout, std::span<const InputItem> items);
  [[gnu::noinline]] bool read_observed(const Layout& layout, std::span<const InputItem> items);
  void observe_field(std::size_t index, StepKind kind, std::string_view text,
                     const FieldValue& value, std::string_view failure) const;
  void observe_record_end(std::int64_t line, std::int64_t offset) const;
  void observe_line(std::size_t length) const;
  void take_field(std::int32_t width, bool& line_end);
  void skip_columns(std::int32_t count, bool& line_end);
  void skip_rest_of_line();
  FieldValue convert(StepKind kind, std::int32_t digits, std::string_view field,
                     const InputItem& item) const;
  void convert_observed(std::size_t index, StepKind kind, std::int32_t digits,
                        std::string_view field, const InputItem& item) const;

  UnitFile& file_;
  bool fast_;
  ReadObserver* observer_;
  bool whole_lines_;  // the observer takes the records of clean lines whole
  ByteWindow window_;
  std::string field_;
  std::size_t counted_ = 0;
  bool hit_end_of_file_ = false;
  // Kept for the observer: LFs taken so far, where the field being cut starts, and where the
  // record's line ended.
  std::int64_t lines_ = 0;
  std::int64_t field_line_ = 0;
  std::int64_t field_offset_ = 0;
  std::int64_t cut_line_ = 0;
  std::int64_t cut_offset_ = 0;
};

// What a reading that checks its whole input learns at its end: the reader has then read the
// file to its end, so that its observer saw every byte.
struct InputEnd {
  bool continues = false;  // bytes were left after the record bound
};

// After the last record a loop of `bound` records read (`read` of them): fills `end`, when given.
inline void finish_input(RecordReader& reader, std::int64_t read, std::int64_t bound,
                         InputEnd* end) {
  if (end == nullptr) return;
  end->continues = read == bound && reader.bytes_left();
  reader.pass_rest();
}

// Reads one record of `reader` (the unit's reader) through `layout`.
inline bool read_record(RecordReader& reader, const Layout& layout,
                        std::span<const InputItem> items) {
  return reader.read_record(layout, items);
}

}  // namespace korvadelin
