/*
 * Stores one record's raw text either as a whole line cut by the layout's columns or as appended
 * pieces with their ranges, and start_record() clears both shapes before the next read.
 */
#include "qa/record_text.h"

namespace korvadelin::qa {

std::string_view TracedRecord::field(std::size_t index) const {
  if (columns != nullptr) {
    if (index >= columns->size()) return {};
    const Column& column = (*columns)[index];
    return std::string_view(text).substr(static_cast<std::size_t>(column.offset),
                                         static_cast<std::size_t>(column.width));
  }
  if (index >= fields.size()) return {};
  const auto [begin, end] = fields[index];
  return std::string_view(text).substr(begin, end - begin);
}

void RecordTextCollector::start_record() {
  record_.line = 0;
  record_.text.clear();
  record_.fields.clear();
  record_.columns = nullptr;
}

void RecordTextCollector::field(const FieldSeen& field) {
  // Fields come in item order; a record restarting its layout takes further lines.
  record_.fields.resize(field.item);
  // Ranges are kept as offsets, not views, because appending may move the text's storage.
  const auto begin = static_cast<std::uint32_t>(record_.text.size());
  record_.text += field.text;
  // An item skipped before this one was padded by the resize with [0, 0), which reads back as
  // empty.
  record_.fields.emplace_back(begin, static_cast<std::uint32_t>(record_.text.size()));
}

void RecordTextCollector::record_end(const RecordSeen& record) { record_.line = record.line; }

}  // namespace korvadelin::qa

namespace korvadelin::qa {

void RecordTextCollector::line(const LineSeen& line) {
  record_.line = line.line;
  record_.text.assign(line.text);
  record_.columns = columns_;
}

}  // namespace korvadelin::qa
