#include "records/record_reader.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "records/field_input.h"
#include "records/fixed_lines.h"
#include "records/line_plan.h"
#include "records/planned_fields.h"
#include "records/short_number.h"
#include "records/wide_fields.h"
#include "records/word_bytes.h"
#include "run/failure.h"
#include "run/files.h"

namespace korvadelin {
namespace {

// Converts a field of the common shape straight from its columns; false for any other field.
// It and its helpers are inlined into each instantiation of the fast path, as into one caller.
[[gnu::always_inline]] inline bool convert_short(const Column& column, const char* field,
                                                 const InputItem& item) {
  ShortNumber number;
  if (column.width > static_cast<std::int32_t>(kWordSize) ||
      !lex_short_number(field, column.width, number)) {
    return false;
  }
  if (column.kind == StepKind::kInteger && item.integer != nullptr) {
    if (number.fraction_digits >= 0) return false;
    *item.integer = exact_integer(number);
    return true;
  }
  if (column.kind == StepKind::kReal && item.real != nullptr) {
    return exact_real(number, column.digits, *item.real);
  }
  return false;
}

bool holds_line_end(const char* bytes, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    if (bytes[i] == '\n' || bytes[i] == '\r') return true;
  }
  return false;
}

bool holds_field_stop(std::string_view field) {
  return field.find_first_of(",\r\n") != std::string_view::npos;
}

}  // namespace

RecordReader::RecordReader(UnitFile& file, ReadPath path, ReadObserver* observer)
    : file_(file),
      fast_(kFastPathBuilt && path == ReadPath::kFastWhenClean),
      observer_(observer),
      whole_lines_(observer != nullptr && observer->takes_whole_lines()),
      window_(file, observer) {}

RecordReader::~RecordReader() = default;

// Takes the bytes after a line end: a CR is followed by an LF that belongs to it, if any. Fields
// behind the line end are shown to the observer at the line end.
#define KORVADELIN_LINE_END(c)                \
  do {                                        \
    cut_line_ = lines_ + 1;                   \
    cut_offset_ = window_.offset_here();      \
    ++window_.begin;                          \
    line_end = true;                          \
    if ((c) == '\n') {                        \
      ++lines_;                               \
    } else if (window_.peek(false) == '\n') { \
      ++window_.begin;                        \
      ++lines_;                               \
    }                                         \
  } while (false)

void RecordReader::take_field(std::int32_t width, bool& line_end) {
  field_.clear();
  hit_end_of_file_ = false;
  if (line_end) {
    field_line_ = cut_line_;
    field_offset_ = cut_offset_;
    return;
  }
  field_line_ = lines_ + 1;
  field_offset_ = window_.offset_here();
  const auto wanted = static_cast<std::size_t>(width);
  while (field_.size() < wanted) {
    int c = window_.peek(false);
    if (c < 0) {
      hit_end_of_file_ = field_.empty();
      break;
    }
    if (c == '\n' || c == '\r') {
      KORVADELIN_LINE_END(c);
      break;
    }
    if (c == ',') {
      ++window_.begin;
      break;
    }
    // Copy the run of ordinary bytes that the buffer holds in one go.
    std::size_t room = std::min(wanted - field_.size(), window_.end - window_.begin);
    const char* start = window_.buffer.get() + window_.begin;
    std::size_t n = 0;
    while (n < room && start[n] != '\n' && start[n] != '\r' && start[n] != ',') ++n;
    field_.append(start, n);
    window_.begin += n;
  }
  counted_ += field_.size();
}

void RecordReader::skip_columns(std::int32_t count, bool& line_end) {
  if (line_end) return;
  for (std::int32_t k = 0; k < count; ++k) {
    int c = window_.peek(false);
    if (c < 0) return;
    if (c == '\n' || c == '\r') {
      KORVADELIN_LINE_END(c);
      return;
    }
    ++window_.begin;
    ++counted_;
  }
}

#undef KORVADELIN_LINE_END

void RecordReader::skip_rest_of_line() {
  // Here a CR and a comma are ordinary bytes: only an LF ends the line. The bytes passed over
  // are not counted characters of the record.
  hit_end_of_file_ = false;
  for (;;) {
    if (window_.begin == window_.end && !window_.refill(true)) {
      hit_end_of_file_ = true;
      return;
    }
    const char* start = window_.buffer.get() + window_.begin;
    const void* lf = std::memchr(start, '\n', window_.end - window_.begin);
    if (lf != nullptr) {
      window_.begin += static_cast<std::size_t>(static_cast<const char*>(lf) - start) + 1;
      ++lines_;
      return;
    }
    window_.begin = window_.end;
  }
}

// A checked-only item converts its field as the step's kind says and drops the value.
RecordReader::FieldValue RecordReader::convert(StepKind kind, std::int32_t digits,
                                               std::string_view field,
                                               const InputItem& item) const {
  FieldValue value;
  try {
    if (kind == StepKind::kInteger && item.real == nullptr) {
      value.integer = read_integer_field(field);
      if (item.integer != nullptr) *item.integer = value.integer;
    } else if (kind == StepKind::kReal && item.integer == nullptr) {
      value.real = read_fixed_field(field, digits);
      if (item.real != nullptr) *item.real = value.real;
    } else {
      fail(KORVADELIN_HERE, std::string(kItemMismatchText));
    }
  } catch (RunFailure& failure) {
    failure.attach_unit(file_.unit(), UnitState::kOpen, file_.path());
    throw;
  }
  return value;
}

void RecordReader::observe_field(std::size_t index, StepKind kind, std::string_view text,
                                 const FieldValue& value, std::string_view failure) const {
  FieldSeen seen;
  seen.item = index;
  seen.kind = kind;
  seen.line = field_line_;
  seen.offset = field_offset_;
  seen.text = text;
  seen.failure = failure;
  if (failure.empty()) {
    seen.integer = value.integer;
    seen.real = value.real;
  }
  observer_->field(seen);
}

void RecordReader::convert_observed(std::size_t index, StepKind kind, std::int32_t digits,
                                    std::string_view field, const InputItem& item) const {
  FieldValue value;
  try {
    value = convert(kind, digits, field, item);
  } catch (const RunFailure& failure) {
    observe_field(index, kind, field, value, failure.text());
    throw;
  }
  observe_field(index, kind, field, value, {});
}

void RecordReader::observe_record_end(std::int64_t line, std::int64_t offset) const {
  observer_->record_end({line, offset, window_.offset_here()});
}

// Shows a whole-line observer the planned line at the read position, `length` columns of it.
void RecordReader::observe_line(std::size_t length) const {
  observer_->line(
      {lines_ + 1, window_.offset_here(), {window_.buffer.get() + window_.begin, length}});
}

bool RecordReader::bytes_left() { return window_.peek(false) >= 0; }

void RecordReader::pass_rest() { window_.pass_rest(); }

// Passes over the rest of a clean line of `length` columns, of which most lines hold only the
// line feed. Returns false when the end of the file ended it rather than a line feed.
inline bool RecordReader::pass_rest_of_line(std::size_t length) {
  const char* const rest = window_.buffer.get() + window_.begin + length;
  if (*rest == '\n') {
    window_.begin += length + 1;
    return true;
  }
  if (const void* lf = std::memchr(rest, '\n', window_.end - window_.begin - length);
      lf != nullptr) {
    window_.begin =
        static_cast<std::size_t>(static_cast<const char*>(lf) - window_.buffer.get()) + 1;
    return true;
  }
  window_.begin = window_.end;
  skip_rest_of_line();  // the record has counted characters, so the end of the file ends it
  return false;
}

// The line at the read position when it fits `plan`, its digit values in `digits`; nullptr,
// having consumed nothing, otherwise.
const char* RecordReader::checked_line(const LinePlan& plan, LineDigits& digits) {
  if (window_.end - window_.begin <= plan.length && !window_.hold_line(plan.length)) return nullptr;
  const char* const line = window_.buffer.get() + window_.begin;
  // The division of real fields is the exact step, which needs round-to-nearest.
  if (!rounds_to_nearest() || !line_fits_plan(plan, line, digits)) return nullptr;
  return line;
}

// The planned path: the whole line is checked at once, then every field of a kept item converts
// from its digits; the check has proved that the fields of checked-only items convert too.
// Returns false, having consumed nothing, for a line that does not fit the plan or an item of the
// wrong kind; the items it has set by then are all set again on the next path. `kObserved`: the
// observer takes the line whole, before its rest is passed over.
template <bool kObserved>
bool RecordReader::read_planned_line(const Layout& layout, std::span<const InputItem> items) {
  switch (layout.fixed) {
    case FixedLine::kUpperAirRecord:
      return read_fixed_line<kUpperAirRecordColumns, true, kObserved>(layout.plan, items);
    case FixedLine::kSurfaceRecord:
      return read_fixed_line<kSurfaceRecordColumns, false, kObserved>(layout.plan, items);
    default:
      break;
  }
  const LinePlan& plan = layout.plan;
  LineDigits digits;
  if (checked_line(plan, digits) == nullptr) return false;
  const PlannedField* field = plan.fields.data();
  for (const InputItem& item : items) {
    const PlannedField& planned = *field++;
    if (!store_field(
            item, planned.integer, [&] { return planned_integer(planned, digits); },
            [&] { return planned_real(planned, digits); })) {
      return false;
    }
  }
  if constexpr (kObserved) {
    observe_line(plan.length);
    if (pass_rest_of_line(plan.length)) ++lines_;  // skip_rest_of_line counted its own
  } else {
    pass_rest_of_line(plan.length);
  }
  return true;
}

// The planned path of a fixed line: the same check and conversions, compiled for its columns.
template <const auto& kColumns, bool kFourAtATime, bool kObserved>
bool RecordReader::read_fixed_line(const LinePlan& plan, std::span<const InputItem> items) {
  constexpr auto kLength = static_cast<std::size_t>(kColumns.back().end());
  if (plan.length != kLength) return false;
  if (window_.end - window_.begin <= kLength && !window_.hold_line(kLength)) return false;
  LineDigits digits;
  if (!rounds_to_nearest() ||
      !line_of_length_fits_plan<kLength>(plan, window_.buffer.get() + window_.begin, digits)) {
    return false;
  }
  const auto convert_all = [&]<std::size_t... n>(std::index_sequence<n...>) {
#if defined(KORVADELIN_WIDE_FIELDS)
    // Four at a time where every field is usually kept: the surface line keeps 16 of its 50
    // fields, spread over 8 of its 13 groups of four, and one at a time takes fewer instructions.
    if (kFourAtATime && plan.wide) {
      return put_fixed_fields_wide<kColumns>(digits, items);
    }
#endif
    return (put_fixed_field<kColumns[n]>(digits, items[n]) && ...);
  };
  if (!convert_all(std::make_index_sequence<kColumns.size()>{})) return false;
  if constexpr (kObserved) {
    observe_line(kLength);
    if (pass_rest_of_line(kLength)) ++lines_;
  } else {
    pass_rest_of_line(kLength);
  }
  return true;
}

// The fast path. The line must reach past the layout's columns, with no line end in its skipped
// columns and fields of the common shape, or at least without a comma or line end in them: then
// every field holds exactly the bytes of its columns, as the walk would cut them. Returns false,
// having consumed nothing, when the line must take the general walk; the items it has set by then
// are all set again there.
template <bool kObserved>
bool RecordReader::read_clean_line(const Layout& layout, std::span<const InputItem> items) {
  const std::size_t count = items.size();
  if (count == 0 || count > layout.columns.size()) return false;
  const Column& last = layout.columns[count - 1];
  const auto length = static_cast<std::size_t>(last.offset + last.width + last.skip_after);
  if (length >= kReadBufferSize) return false;
  if (window_.end - window_.begin <= length && !window_.hold_line(length)) return false;

  const char* const line = window_.buffer.get() + window_.begin;
  // The exact step of real fields needs round-to-nearest; in any other mode the general walk
  // converts every field.
  if (holds_line_end(line, layout.leading_skip) || !rounds_to_nearest()) return false;
  if constexpr (kObserved) {
    // The observer sees no field of a line that turns out to take the general walk.
    for (std::size_t k = 0; k < count; ++k) {
      const Column& column = layout.columns[k];
      const char* const field = line + column.offset;
      if (holds_field_stop({field, static_cast<std::size_t>(column.width)}) ||
          holds_line_end(field + column.width, column.skip_after)) {
        return false;
      }
    }
    field_line_ = lines_ + 1;
  }
  const std::int64_t start = window_.offset_here();
  for (std::size_t k = 0; k < count; ++k) {
    const Column& column = layout.columns[k];
    const InputItem& item = items[k];
    const char* const field = line + column.offset;
    if constexpr (kObserved) {
      field_offset_ = start + column.offset;
      const std::string_view text(field, static_cast<std::size_t>(column.width));
      if (convert_short(column, field, item)) {
        // convert_short takes only an item of the field's kind, which holds the value.
        FieldValue value;
        if (item.integer != nullptr) value.integer = *item.integer;
        if (item.real != nullptr) value.real = *item.real;
        observe_field(k, column.kind, text, value, {});
      } else {
        convert_observed(k, column.kind, column.digits, text, item);
      }
      continue;
    }
    if (!convert_short(column, field, item)) {
      // An unusual field, or an item of the wrong kind: the general conversion reports it the
      // same way, unless a comma or a line end cuts the field.
      const std::string_view text(field, static_cast<std::size_t>(column.width));
      if (holds_field_stop(text)) return false;
      convert(column.kind, column.digits, text, item);
    }
    if (holds_line_end(field + column.width, column.skip_after)) return false;
  }

  const bool ended_by_lf = pass_rest_of_line(length);
  if constexpr (kObserved) {
    if (ended_by_lf) ++lines_;  // skip_rest_of_line counted its own
    observe_record_end(field_line_, start);
  }
  return true;
}

bool RecordReader::read_record(const Layout& layout, std::span<const InputItem> items) {
  if (fast_) {
    if (observer_ == nullptr) {
      if (layout.plan.length != 0 && items.size() == layout.plan.fields.size() &&
          read_planned_line<false>(layout, items)) {
        return true;
      }
      if (read_clean_line<false>(layout, items)) return true;
    } else {
      return read_observed(layout, items);
    }
  }
  return read_walk(layout, items);
}

// The fast paths with an observer, apart so that the unobserved read stays as small as before.
bool RecordReader::read_observed(const Layout& layout, std::span<const InputItem> items) {
  if (whole_lines_ && layout.plan.length != 0 && items.size() == layout.plan.fields.size() &&
      read_planned_line<true>(layout, items)) {
    return true;
  }
  if (read_clean_line<true>(layout, items)) return true;
  return read_walk(layout, items);
}

bool RecordReader::read_walk(const Layout& layout, std::span<const InputItem> items) {
  const std::int64_t record_line = lines_ + 1;
  const std::int64_t record_offset = window_.offset_here();

  struct Visitor {
    RecordReader& reader;
    std::span<const InputItem> items;
    bool line_end = false;
    bool at_end_of_file = false;

    void skip(std::int32_t count) {
      if (!at_end_of_file) reader.skip_columns(count, line_end);
    }
    void data(const Step& step, std::size_t index) {
      if (at_end_of_file) return;
      reader.take_field(step.width, line_end);
      if (reader.hit_end_of_file_ && reader.counted_ == 0) {
        at_end_of_file = true;
        return;
      }
      if (reader.observer_ == nullptr) {
        reader.convert(step.kind, step.digits, reader.field_, items[index]);
      } else {
        reader.convert_observed(index, step.kind, step.digits, reader.field_, items[index]);
      }
    }
    void end_record() {
      if (at_end_of_file) return;
      if (!line_end) reader.skip_rest_of_line();
      reader.counted_ = 0;
      line_end = false;
    }
  };

  counted_ = 0;
  Visitor visit{*this, items};
  walk_layout(layout, items.size(), visit);
  if (visit.at_end_of_file) return false;
  if (!visit.line_end) {
    skip_rest_of_line();
    if (hit_end_of_file_ && counted_ == 0) return false;
  }
  if (observer_ != nullptr) observe_record_end(record_line, record_offset);
  return true;
}

}  // namespace korvadelin
