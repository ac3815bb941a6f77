#include "run/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "run/console.h"

namespace korvadelin {
namespace {

constexpr mode_t kCreateMode = 0666;  // before the process's file-creation mask

}  // namespace

FileIdentity identity_of(const struct stat& st) { return {st.st_dev, st.st_ino}; }

bool is_one_of(const std::string& path, std::span<const FileIdentity> files) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  return std::ranges::find(files, identity_of(st)) != files.end();
}

int open_retrying(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, kCreateMode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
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
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

FileIdentity OutputFile::identity() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return {};
  return identity_of(st);
}

int OutputFile::written() { return buffer_.size() >= kWriteBufferSize ? flush() : error_; }

int OutputFile::write(std::string_view bytes) {
  buffer_ += bytes;
  return written();
}

int OutputFile::flush() {
  if (error_ == 0) error_ = write_all(fd_, buffer_);
  buffer_.clear();
  return error_;
}

int OutputFile::close() {
  if (flush() != 0) return error_;
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0 && errno != EINTR) error_ = errno;
  return error_;
}

}  // namespace korvadelin
