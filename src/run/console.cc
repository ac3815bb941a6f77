#include "run/console.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace korvadelin {

void write_unchecked(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t done = ::write(fd, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
}

Console::Console(int fd) : fd_(fd) {
  struct stat st;
  buffered_ = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

void Console::line(std::initializer_list<std::string_view> items) {
  buffer_ += ' ';
  for (std::string_view item : items) buffer_ += item;
  buffer_ += '\n';
  // To a regular file the lines wait for a full buffer or the process end.
  if (!buffered_ || buffer_.size() >= kBufferSize) flush();
}

void Console::flush() {
  write_unchecked(fd_, buffer_);
  buffer_.clear();
}

}  // namespace korvadelin
