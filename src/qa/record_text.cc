/*
 * Keeps one record's field texts back to back in a single string, with offsets from which field()
 * cuts its views; these last only until the next record starts.
 */
#include "qa/record_text.h"

namespace korvadelin::qa {

std::string_view TracedRecord::field(std::size_t index) const {
  if (index >= fields.size()) return {};
  const auto [begin, end] = fields[index];
  return std::string_view(text).substr(begin, end - begin);
}

void RecordTextCollector::start_record() {
  record_.line = 0;
  record_.text.clear();
  record_.fields.clear();
}

// An item passed over gets the pair [0, 0), which reads as empty, so index n stays field n.
void RecordTextCollector::field(const FieldSeen& field) {
  // Fields come in item order; a record restarting its layout takes further lines.
  record_.fields.resize(field.item);
  const auto begin = static_cast<std::uint32_t>(record_.text.size());
  record_.text += field.text;
  record_.fields.emplace_back(begin, static_cast<std::uint32_t>(record_.text.size()));
}

void RecordTextCollector::record_end(const RecordSeen& record) { record_.line = record.line; }

}  // namespace korvadelin::qa
