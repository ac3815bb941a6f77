#include "run/console.h"

#include <cerrno>
#include <utility>

#include "run/failure.h"
#include "run/platform.h"

namespace korvadelin {

int write_all(int fd, std::string_view bytes, std::size_t& written) {
  written = 0;
  while (written < bytes.size()) {
    const std::int64_t done =
        platform::write_some(fd, bytes.data() + written, bytes.size() - written);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return done < 0 ? errno : EIO;
    written += static_cast<std::size_t>(done);
  }
  return 0;
}

int write_all(int fd, std::string_view bytes) {
  std::size_t written = 0;
  return write_all(fd, bytes, written);
}

void write_unchecked(int fd, std::string_view bytes) { static_cast<void>(write_all(fd, bytes)); }

void report_memory_exhaustion(int fd) { write_unchecked(fd, kMemoryExhaustionText); }

Console::Console(int fd) : fd_(fd) {
  platform::FileStatus status;
  buffered_ = platform::status_of_descriptor(fd, status) == 0 &&
              status.kind == platform::FileKind::kRegular;
}

void Console::line(std::initializer_list<std::string_view> items) {
  buffer_ += ' ';
  for (std::string_view item : items) buffer_ += item;
  buffer_ += '\n';
  // To a regular file the lines wait for a full buffer or the process end.
  if (!buffered_ || buffer_.size() >= kBufferSize) flush();
}

Console::~Console() {
  if (!failed_) write_unchecked(fd_, buffer_);
}

void Console::flush() {
  if (buffer_.empty()) return;
  const std::string bytes = std::move(buffer_);
  buffer_.clear();
  if (failed_) return;
  const int error = write_all(fd_, bytes);
  // A reader that went away is no failure of the run (SIGPIPE is ignored, so the write says EPIPE).
  if (error == 0 || error == EPIPE) return;
  failed_ = true;
  fail(KORVADELIN_HERE, system_error_text(error));
}

}  // namespace korvadelin
