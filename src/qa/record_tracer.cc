#include "qa/record_tracer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace korvadelin::qa {
namespace {

constexpr std::size_t kTraceBufferSize = 256 * 1024;

}  // namespace

// The state of one record's walk, as RecordReader keeps it.
struct RecordTracer::Walk {
  bool line_end = false;         // a line end has been met: later fields are empty
  bool at_end_of_file = false;   // the end-of-file outcome has been reached
  bool hit_end_of_file = false;  // the last field or line skip met the end of the file
  std::size_t counted = 0;       // characters of the record counted so far
};

std::string_view TracedRecord::field(std::size_t index) const {
  if (index >= fields.size()) return {};
  const auto [begin, end] = fields[index];
  return std::string_view(text).substr(begin, end - begin);
}

RecordTracer::RecordTracer(const std::string& path)
    : buffer_(std::make_unique<char[]>(kTraceBufferSize)) {
  do {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd_ < 0 && errno == EINTR);
  file_ended_ = fd_ < 0;
}

RecordTracer::~RecordTracer() {
  if (fd_ >= 0) ::close(fd_);
}

bool RecordTracer::refill() {
  if (file_ended_) return false;
  for (;;) {
    const ssize_t got = ::read(fd_, buffer_.get(), kTraceBufferSize);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      file_ended_ = true;
      return false;
    }
    begin_ = 0;
    end_ = static_cast<std::size_t>(got);
    return true;
  }
}

int RecordTracer::peek() {
  if (begin_ == end_ && !refill()) return -1;
  return static_cast<unsigned char>(buffer_[begin_]);
}

bool RecordTracer::bytes_left() { return peek() >= 0; }

// A line end met by a field or a column skip: a CR takes the LF right after it, if any.
void RecordTracer::end_line(int c, Walk& walk) {
  ++begin_;
  walk.line_end = true;
  if (c == '\r' && peek() == '\n') {
    ++begin_;
    c = '\n';
  }
  if (c == '\n') ++line_;
}

void RecordTracer::take_field(std::int32_t width, Walk& walk, std::string& text) {
  walk.hit_end_of_file = false;
  if (walk.line_end) return;
  const auto wanted = static_cast<std::size_t>(width);
  std::size_t taken = 0;
  while (taken < wanted) {
    const int c = peek();
    if (c < 0) {
      walk.hit_end_of_file = taken == 0;
      break;
    }
    if (c == '\n' || c == '\r') {
      end_line(c, walk);
      break;
    }
    if (c == ',') {
      ++begin_;
      break;
    }
    const std::size_t room = std::min(wanted - taken, end_ - begin_);
    const char* start = buffer_.get() + begin_;
    std::size_t n = 0;
    while (n < room && start[n] != '\n' && start[n] != '\r' && start[n] != ',') ++n;
    text.append(start, n);
    begin_ += n;
    taken += n;
  }
  walk.counted += taken;
}

void RecordTracer::skip_columns(std::int32_t count, Walk& walk) {
  if (walk.line_end) return;
  for (std::int32_t k = 0; k < count; ++k) {
    const int c = peek();
    if (c < 0) return;
    if (c == '\n' || c == '\r') {
      end_line(c, walk);
      return;
    }
    ++begin_;
    ++walk.counted;
  }
}

void RecordTracer::skip_rest_of_line(Walk& walk) {
  // Only an LF ends the line here; CRs and commas are passed over with the rest.
  walk.hit_end_of_file = false;
  for (;;) {
    if (begin_ == end_ && !refill()) {
      walk.hit_end_of_file = true;
      return;
    }
    const char* start = buffer_.get() + begin_;
    const void* lf = std::memchr(start, '\n', end_ - begin_);
    if (lf != nullptr) {
      begin_ += static_cast<std::size_t>(static_cast<const char*>(lf) - start) + 1;
      ++line_;
      return;
    }
    begin_ = end_;
  }
}

bool RecordTracer::next(const Layout& layout, std::size_t item_count, TracedRecord& record) {
  struct Visitor {
    RecordTracer& tracer;
    TracedRecord& record;
    Walk walk;

    void skip(std::int32_t count) {
      if (!walk.at_end_of_file) tracer.skip_columns(count, walk);
    }
    void data(const Step& step, std::size_t) {
      if (walk.at_end_of_file) return;
      const auto begin = static_cast<std::uint32_t>(record.text.size());
      tracer.take_field(step.width, walk, record.text);
      if (walk.hit_end_of_file && walk.counted == 0) {
        walk.at_end_of_file = true;
        return;
      }
      record.fields.emplace_back(begin, static_cast<std::uint32_t>(record.text.size()));
    }
    void end_record() {
      if (walk.at_end_of_file) return;
      if (!walk.line_end) tracer.skip_rest_of_line(walk);
      walk.counted = 0;
      walk.line_end = false;
    }
  };

  record.line = line_;
  record.text.clear();
  record.fields.clear();
  if (trace_clean_line(layout, item_count, record)) return true;
  Visitor visit{*this, record, {}};
  walk_layout(layout, item_count, visit);
  bool traced = !visit.walk.at_end_of_file;
  if (traced && !visit.walk.line_end) {
    skip_rest_of_line(visit.walk);
    traced = !(visit.walk.hit_end_of_file && visit.walk.counted == 0);
  }
  if (!traced) {
    record.line = 0;
    record.text.clear();
    record.fields.clear();
  }
  return traced;
}

bool RecordTracer::trace_clean_line(const Layout& layout, std::size_t item_count,
                                    TracedRecord& record) {
  if (columns_.layout != &layout || columns_.item_count != item_count) {
    // The columns of each field, as the walk reaches them on a line that never ends early.
    struct Visitor {
      Columns& columns;
      bool restarts = false;
      void skip(std::int32_t count) { columns.width += static_cast<std::size_t>(count); }
      void data(const Step& step, std::size_t) {
        const auto begin = static_cast<std::uint32_t>(columns.width);
        columns.width += static_cast<std::size_t>(step.width);
        columns.fields.emplace_back(begin, static_cast<std::uint32_t>(columns.width));
      }
      void end_record() { restarts = true; }
    };
    columns_ = Columns{&layout, item_count, {}, 0};
    Visitor visit{columns_};
    walk_layout(layout, item_count, visit);
    if (visit.restarts) columns_.width = 0;
  }
  const std::size_t width = columns_.width;
  if (width == 0 || begin_ == end_) return false;
  const char* start = buffer_.get() + begin_;
  const std::size_t held = end_ - begin_;
  const void* lf = std::memchr(start, '\n', held);
  if (lf == nullptr) return false;  // the line runs past the buffer: the walk reads on
  const auto length = static_cast<std::size_t>(static_cast<const char*>(lf) - start);
  // Fields reach no line end, comma or CR, so each one is exactly its columns.
  if (length < width || std::memchr(start, ',', width) != nullptr ||
      std::memchr(start, '\r', width) != nullptr) {
    return false;
  }
  record.text.assign(start, width);
  record.fields = columns_.fields;
  begin_ += length + 1;
  ++line_;
  return true;
}

}  // namespace korvadelin::qa
