// Record reading: one line of an input unit through a parsed layout into integer and real items.
// Fields are cut short by a line end, a comma or the end of the file; X steps pass columns over;
// the rest of the line is passed over when the layout is done. Input comes in large reads.
// A clean line (long enough, no comma or CR in its fields, no line end in its skipped columns)
// is cut at the layout's fixed columns straight from the buffer; a layout with a line plan checks
// such a line whole first and then converts its fields without further checks. Every other line
// takes the general walk, which gives the same values. An optional observer is shown every field as
// it is cut and every record's end, identically on both paths; without one, reading costs nothing
// more.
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
// A checked-only item has none: its I or F field is read and must convert as any other, failing
// alike, but its value is dropped, so that a line whose check proved every field converts need
// not convert it at all. An observer is still shown its value.
struct InputItem {
  InputItem(std::int32_t& target) : integer(&target) {}  // NOLINT: implicit on purpose
  InputItem(float& target) : real(&target) {}            // NOLINT: implicit on purpose
  static InputItem checked_only() { return InputItem(); }
  bool kept() const { return integer != nullptr || real != nullptr; }
  std::int32_t* integer = nullptr;
  float* real = nullptr;

 private:
  InputItem() = default;
};

inline constexpr std::size_t kReadBufferSize = 256 * 1024;

enum class ReadPath : std::uint8_t {
  kFastWhenClean,  // clean lines are cut at their fixed columns, the others take the walk
  kGeneralWalk,    // every line takes the general walk: the reference the fast path must match
};

// What a reader's observer is shown of one data field, as the read cuts and converts it.
struct FieldSeen {
  std::size_t item = 0;  // the index of the item the field fills
  StepKind kind = StepKind::kInteger;
  std::int64_t line = 0;    // the line the field starts on, counted by LF from 1
  std::int64_t offset = 0;  // the byte offset in the file where the field's cutting starts
  // The field's characters as cut, without a comma or line end that cut it short; empty for a
  // field behind the record's line end. Valid only during the call.
  std::string_view text;
  // The converted value (also in the item's destination), or the failure text when the field
  // does not convert; the read then throws that failure with the unit attached.
  std::int32_t integer = 0;
  float real = 0.0f;
  std::string_view failure;
};

// What a reader's observer is shown at the end of each record that a read returned.
struct RecordSeen {
  std::int64_t line = 0;        // the line of the record's first byte, counted by LF from 1
  std::int64_t offset = 0;      // the byte offset of its first byte
  std::int64_t end_offset = 0;  // the byte offset after the record, its line end included
};

// Sees a reader's fields and records; korvadelin-qa and korvadelin-aermet build their line
// numbers and raw texts on it, so that every program reads an input once, through these rules.
// Lines are counted by LF: a record behind a lone CR shares the line of the record before it.
class ReadObserver {
 public:
  virtual void field(const FieldSeen& field) = 0;
  virtual void record_end(const RecordSeen& record) = 0;
  // The bytes of each read from the file, in file order, each byte once: for digests and for
  // checks of the file's shape, so that a pipe needs no second read.
  virtual void bytes(std::string_view /*read*/) {}

 protected:
  ~ReadObserver() = default;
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
  bool read_planned_line(const Layout& layout, std::span<const InputItem> items);
  template <const auto& kColumns, bool kFourAtATime>
  bool read_fixed_line(const LinePlan& plan, std::span<const InputItem> items);
  bool pass_rest_of_line(std::size_t length);
  template <bool kObserved>
  bool read_clean_line(const Layout& layout, std::span<const InputItem> items);
  bool read_walk(const Layout& layout, std::span<const InputItem> items);
  void observe_field(std::size_t index, StepKind kind, std::string_view text,
                     const FieldValue& value, std::string_view failure) const;
  void observe_record_end(std::int64_t line, std::int64_t offset) const;
  std::int64_t offset_here() const { return base_ + static_cast<std::int64_t>(begin_); }
  bool hold_line(std::size_t length);
  bool refill(bool errors_fail);
  int peek(bool errors_fail);  // next byte, or -1 at the end of the file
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
  // kReadBufferSize bytes, then zeros that word loads and line checks may touch.
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool file_ended_ = false;
  int deferred_error_ = 0;  // errno of a read made ahead for a line; the next refill reports it
  std::string field_;
  std::size_t counted_ = 0;
  bool hit_end_of_file_ = false;
  // Kept for the observer: the file offset of buffer_[0], LFs taken so far, where the field being
  // cut starts, and where the record's line ended.
  std::int64_t base_ = 0;
  std::int64_t lines_ = 0;
  std::int64_t field_line_ = 0;
  std::int64_t field_offset_ = 0;
  std::int64_t cut_line_ = 0;
  std::int64_t cut_offset_ = 0;
};

// Reads one record of `reader` (the unit's reader) through `layout`.
inline bool read_record(RecordReader& reader, const Layout& layout,
                        std::span<const InputItem> items) {
  return reader.read_record(layout, items);
}

}  // namespace korvadelin
