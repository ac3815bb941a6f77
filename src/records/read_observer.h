// What a record reader shows its observer: every field as it is cut and converted, every
// record's end, and every byte read from the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "records/layout.h"

namespace korvadelin {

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

// What an observer that takes whole lines is shown of a record read from one clean line, whose
// fields hold exactly the bytes of the layout's columns.
struct LineSeen {
  std::int64_t line = 0;    // the line of the record, counted by LF from 1
  std::int64_t offset = 0;  // the byte offset of its first byte
  // The line's bytes up to the end of the layout's columns. Valid only during the call.
  std::string_view text;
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
  // An observer that takes whole lines is shown a record that a clean line holds once, through
  // line(), in place of field() for each field and record_end(); it cuts a field's text from the
  // line at the layout's columns when it needs one. Asked once, when the reader is made.
  virtual bool takes_whole_lines() const { return false; }
  virtual void line(const LineSeen& /*line*/) {}

 protected:
  ~ReadObserver() = default;
};

}  // namespace korvadelin
