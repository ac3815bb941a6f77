#include "records/record_reader.h"

#include <cstring>
#include <string_view>

#include "records/field_input.h"
#include "run/failure.h"
#include "run/files.h"

namespace korvadelin {

RecordReader::RecordReader(UnitFile& file)
    : file_(file), buffer_(std::make_unique<char[]>(kReadBufferSize)) {}

RecordReader::~RecordReader() = default;

bool RecordReader::refill(bool errors_fail) {
  if (file_ended_) return false;
  std::int64_t got = file_.read(buffer_.get(), kReadBufferSize);
  if (got > 0) {
    begin_ = 0;
    end_ = static_cast<std::size_t>(got);
    return true;
  }
  if (got == 0) {
    file_ended_ = true;
  } else if (errors_fail) {
    file_.fail_here(base_name(__FILE__), __LINE__, system_error_text(static_cast<int>(-got)));
  }
  // While fields and X steps take their bytes, a failing read counts as the end of the file.
  return false;
}

int RecordReader::peek(bool errors_fail) {
  if (begin_ == end_ && !refill(errors_fail)) return -1;
  return static_cast<unsigned char>(buffer_[begin_]);
}

// Takes the bytes after a line end: a CR is followed by an LF that belongs to it, if any.
#define KORVADELIN_LINE_END(c)                  \
  do {                                          \
    ++begin_;                                   \
    line_end = true;                            \
    if ((c) == '\r' && peek(false) == '\n') ++begin_; \
  } while (false)

void RecordReader::take_field(std::int32_t width, bool& line_end) {
  field_.clear();
  hit_end_of_file_ = false;
  if (line_end) return;
  const auto wanted = static_cast<std::size_t>(width);
  while (field_.size() < wanted) {
    int c = peek(false);
    if (c < 0) {
      hit_end_of_file_ = field_.empty();
      break;
    }
    if (c == '\n' || c == '\r') {
      KORVADELIN_LINE_END(c);
      break;
    }
    if (c == ',') {
      ++begin_;
      break;
    }
    // Copy the run of ordinary bytes that the buffer holds in one go.
    std::size_t room = std::min(wanted - field_.size(), end_ - begin_);
    const char* start = buffer_.get() + begin_;
    std::size_t n = 0;
    while (n < room && start[n] != '\n' && start[n] != '\r' && start[n] != ',') ++n;
    field_.append(start, n);
    begin_ += n;
  }
  counted_ += field_.size();
}

void RecordReader::skip_columns(std::int32_t count, bool& line_end) {
  if (line_end) return;
  for (std::int32_t k = 0; k < count; ++k) {
    int c = peek(false);
    if (c < 0) return;
    if (c == '\n' || c == '\r') {
      KORVADELIN_LINE_END(c);
      return;
    }
    ++begin_;
    ++counted_;
  }
}

#undef KORVADELIN_LINE_END

void RecordReader::skip_rest_of_line() {
  // Here a CR and a comma are ordinary bytes: only an LF ends the line. The bytes passed over
  // are not counted characters of the record.
  hit_end_of_file_ = false;
  for (;;) {
    if (begin_ == end_ && !refill(true)) {
      hit_end_of_file_ = true;
      return;
    }
    const char* start = buffer_.get() + begin_;
    const void* lf = std::memchr(start, '\n', end_ - begin_);
    if (lf != nullptr) {
      begin_ += static_cast<std::size_t>(static_cast<const char*>(lf) - start) + 1;
      return;
    }
    begin_ = end_;
  }
}

void RecordReader::convert(const Step& step, const InputItem& item) const {
  std::string_view field(field_);
  try {
    if (step.kind == StepKind::kInteger && item.integer != nullptr) {
      *item.integer = read_integer_field(field);
    } else if (step.kind == StepKind::kReal && item.real != nullptr) {
      *item.real = read_fixed_field(field, step.digits);
    } else {
      fail(KORVADELIN_HERE, std::string(kItemMismatchText));
    }
  } catch (RunFailure& failure) {
    failure.attach_unit(file_.unit(), UnitState::kOpen, file_.path());
    throw;
  }
}

bool RecordReader::read_record(const Layout& layout, std::span<const InputItem> items) {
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
      reader.convert(step, items[index]);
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
  return true;
}

}  // namespace korvadelin
