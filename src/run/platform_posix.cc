/*
 * Carries out the platform interface with POSIX calls, turning their -1 and errno into the
 * returned error numbers the callers pass on. Open, read and lock repeat themselves when a signal
 * interrupts them, while a write is tried once and left to its caller. The status calls share one
 * conversion, so a path and a descriptor of the same file give equal identities.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "run/platform.h"

namespace korvadelin::platform {
namespace {

constexpr mode_t kCreateMode = 0666;  // before the process's file-creation mask
constexpr mode_t kFolderMode = 0777;  // before the process's file-creation mask

FileKind kind_of(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::kRegular;
  if (S_ISDIR(mode)) return FileKind::kFolder;
  if (S_ISFIFO(mode)) return FileKind::kFifo;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::kDevice;
  return FileKind::kOther;
}

FileStatus status_from(const struct stat& st) {
  // The values are matched to the members of FileStatus by position, so the order here must follow
  // the declaration.
  return {{st.st_dev, st.st_ino},
          kind_of(st.st_mode),
          static_cast<std::uint64_t>(st.st_size),
          static_cast<std::uint64_t>(st.st_nlink),
          static_cast<std::int64_t>(st.st_mtime)};
}

}  // namespace

int status_of_path(const std::string& path, FileStatus& status) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return errno;
  status = status_from(st);
  return 0;
}

int status_of_link(const std::string& path, FileStatus& status) {
  struct stat st;
  // lstat does not follow a final symbolic link, so the status is that of the link.
  if (::lstat(path.c_str(), &st) != 0) return errno;
  status = status_from(st);
  return 0;
}

int status_of_descriptor(int fd, FileStatus& status) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return errno;
  status = status_from(st);
  return 0;
}

int open_file(const std::string& path, int flags) {
  int fd;
  do {
    // The mode takes effect only when the open creates a file; O_CLOEXEC is set in the same call,
    // leaving no moment when a started program could inherit the descriptor.
    fd = ::open(path.c_str(), flags | O_CLOEXEC, kCreateMode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int move_off_standard(int fd) {
  // Gives the lowest free descriptor from 3 up, sharing the file position of the old one.
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  // The close below may overwrite errno, so the reason for a failed duplication is kept and put
  // back.
  const int error = errno;
  ::close(fd);
  errno = error;
  return moved;
}

std::int64_t read_some(int fd, char* data, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd, data, size);
    if (got >= 0) return got;
    // Negated so that an error cannot be mistaken for a byte count: EIO comes back as -EIO, the
    // end of the file as 0.
    if (errno != EINTR) return -errno;
  }
}

std::int64_t write_some(int fd, const char* data, std::size_t size) {
  // The count may be less than `size`, and an interruption comes back as -1 with EINTR, so the
  // caller has to loop.
  return ::write(fd, data, size);
}

int cut_file(int fd, std::uint64_t size) {
  return ::ftruncate(fd, static_cast<off_t>(size)) == 0 ? 0 : errno;
}

int lock_file(int fd) {
  int got;
  // Only an interruption repeats the call; a lock held elsewhere gives EWOULDBLOCK and leaves the
  // loop at once.
  while ((got = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  return got == 0 ? 0 : errno;
}

int set_blocking(int fd) {
  const int status = ::fcntl(fd, F_GETFL);
  // The flags are read first so that the others, such as O_APPEND, survive the change.
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) return errno;
  return 0;
}

int make_folder(const std::string& path) {
  return ::mkdir(path.c_str(), kFolderMode) == 0 ? 0 : errno;
}

int make_private_folder(std::string& pattern) {
  // mkdtemp replaces the last six characters in place, so the string keeps its length.
  return ::mkdtemp(pattern.data()) != nullptr ? 0 : errno;
}

int close_file(int fd) { return ::close(fd) == 0 ? 0 : errno; }

int rename_file(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int remove_file(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

std::string temporary_folder() {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

std::tm utc_time(std::time_t time) {
  std::tm parts{};
  gmtime_r(&time, &parts);
  return parts;
}

// With SIGPIPE ignored, a write to a pipe without a reader fails with EPIPE, which the caller can
// handle.
void prepare_process() { std::signal(SIGPIPE, SIG_IGN); }

// The argument vector is not copied, so it must outlive this object.
Arguments::Arguments(int argc, const char* const* argv) : count_(argc), values_(argv) {}

}  // namespace korvadelin::platform
