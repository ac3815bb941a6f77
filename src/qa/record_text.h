// Record texts: the line and the raw characters of each field of the records that the converter's
// reader reads, collected by observing that reader, so that the audit log can name the line and
// show the text of a value the reader converted. korvadelin-qa reads each input once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/record_reader.h"

namespace korvadelin::qa {

// One record as read: the line of its first byte and the text of each data field.
struct TracedRecord {
  // Lines are counted by LF, from 1: a record that starts after a lone CR shares the line of the
  // record before it. 0 before the record is complete.
  std::int64_t line = 0;
  std::string text;  // the fields' characters, one after the other
  std::vector<std::pair<std::uint32_t, std::uint32_t>> fields;  // [begin, end) of field n in text
  // When set, `text` is the record's clean line up to the end of these columns, and field n sits
  // at column n of them; `fields` is then empty.
  const std::vector<Column>* columns = nullptr;

  // The characters of data field `index` as the record read took them (without a cutting comma
  // or line end); empty for a field the record did not reach.
  std::string_view field(std::size_t index) const;
};

// Collects the record that a RecordReader reads into a TracedRecord. A record of a clean line is
// kept as the line, its fields cut from it only when asked for.
class RecordTextCollector final : public ReadObserver {
 public:
  // `layout`: the layout the reader reads through.
  explicit RecordTextCollector(const Layout& layout) : columns_(&layout.columns) {}

  // Forgets the last record; call before each read.
  void start_record();
  const TracedRecord& record() const { return record_; }

  void field(const FieldSeen& field) override;
  void record_end(const RecordSeen& record) override;
  bool takes_whole_lines() const override { return true; }
  void line(const LineSeen& line) override;

 private:
  const std::vector<Column>* columns_;
  TracedRecord record_;
};

}  // namespace korvadelin::qa
