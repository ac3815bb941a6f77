/*
 * Collects output in a string and hands it to the descriptor once it reaches kWriteBufferSize, the
 * rest going out on flush or close. A failed write leaves its error number in error_, which stops
 * later writes and is what later calls return. Files are matched by identity, so another name or a
 * link to the same file is recognised.
 */
#include "run/output_file.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "run/console.h"

namespace korvadelin {

bool is_one_of(const std::string& path, std::span<const FileIdentity> files) {
  platform::FileStatus status;
  // A path whose status cannot be read, a missing file included, counts as no match.
  if (platform::status_of_path(path, status) != 0) return false;
  return std::ranges::find(files, status.identity) != files.end();
}

int open_retrying(const std::string& path, int flags) { return platform::open_file(path, flags); }

OutputFile::~OutputFile() {
  if (fd_ >= 0) platform::close_file(fd_);
}

int OutputFile::create(const std::string& path) {
  fd_ = open_retrying(path, O_WRONLY | O_CREAT | O_TRUNC);
  if (fd_ < 0) error_ = errno;
  return error_;
}

int OutputFile::create_new(const std::string& path) {
  fd_ = open_retrying(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
  error_ = fd_ < 0 ? errno : 0;
  return error_;
}

int rename_over(const std::string& from, const std::string& to) {
  return platform::rename_file(from, to);
}

FileIdentity OutputFile::identity() const {
  platform::FileStatus status;
  if (platform::status_of_descriptor(fd_, status) != 0) return {};
  return status.identity;
}

int OutputFile::written() { return buffer_.size() >= kWriteBufferSize ? flush() : error_; }

int OutputFile::write(std::string_view bytes) {
  buffer_ += bytes;
  return written();
}

int OutputFile::flush() {
  // After an error nothing more is written, but the buffer is still emptied so that it does not
  // keep growing.
  if (error_ == 0) error_ = write_all(fd_, buffer_);
  buffer_.clear();
  return error_;
}

int OutputFile::close() {
  // When the flush fails, the descriptor stays in fd_ and the destructor closes it.
  if (flush() != 0) return error_;
  // fd_ is cleared whatever the close returns, so the destructor cannot close a number that may
  // since belong to another file.
  const int error = platform::close_file(std::exchange(fd_, -1));
  if (error != 0 && error != EINTR) error_ = error;
  return error_;
}

}  // namespace korvadelin
