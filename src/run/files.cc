#include "run/files.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "run/console.h"
#include "run/failure.h"
#include "run/platform.h"

// The diagnostics name the line of the failing statement in this file (RunFailure's location
// line): what stands above a failing statement decides what a failed run prints.

namespace korvadelin {
namespace {

[[noreturn]] void fail_open(int unit, const std::string& path, std::string text, int line) {
  RunFailure failure(SourcePlace{base_name(__FILE__), line}, std::move(text));
  failure.attach_unit(unit, UnitState::kNotOpen, path);
  throw failure;
}

std::string open_error_text(int error, const std::string& path) {
  switch (error) {
    case ENOENT:
      return "File '" + path + "' does not exist";
    case EACCES:
      return "Permission denied trying to open file '" + path + "'";
    case EISDIR:
      return "'" + path + "' is a directory";
    default:
      return system_error_text(error);
  }
}

bool is_standard_stream(const platform::FileStatus& st) {
  for (int fd = 0; fd <= 2; ++fd) {
    platform::FileStatus stream;
    if (platform::status_of_descriptor(fd, stream) == 0 && stream.identity == st.identity) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string path_from_argument(std::string_view argument) {
  std::size_t end = argument.size();
  while (end > 0 && argument[end - 1] == ' ') --end;
  return std::string(argument.substr(0, end));
}

// The opening rule, step by step: a path naming a file that an earlier unit holds is refused
// (a standard stream excepted, which any unit may name); an input that does not exist is not
// created; a FIFO given as input is opened for reading only; any other file is opened for
// reading and writing, falling back to reading only where permission or a read-only file system
// stands against writing, and then to writing only where reading is not permitted. The file is
// moved off the standard descriptors; an old regular file is noted, to be cut behind the first
// record.
UnitFile::UnitFile(int unit, std::string path, bool input,
                   std::span<const FileIdentity> opened_before)
    : unit_(unit), path_(std::move(path)) {
  platform::FileStatus existing;
  bool exists = platform::status_of_path(path_, existing) == 0;
  if (exists && !is_standard_stream(existing)) {
    for (const FileIdentity& other : opened_before) {
      if (other == existing.identity) {
        fail_open(unit_, path_, "File already opened in another unit", __LINE__);
      }
    }
  }

  // A missing input is an error rather than a new empty file: it is never created.
  const int create = input ? 0 : O_CREAT;
  if (input && exists && existing.kind == platform::FileKind::kFifo) {
    fd_ = open_retrying(path_, O_RDONLY);
    access_ = Access::kReadOnly;
  } else {
    fd_ = open_retrying(path_, O_RDWR | create);
    access_ = Access::kReadWrite;
    if (fd_ < 0 && (errno == EACCES || errno == EROFS)) {
      fd_ = open_retrying(path_, O_RDONLY | create);
      access_ = Access::kReadOnly;
      if (fd_ < 0 && errno == EACCES) {
        fd_ = open_retrying(path_, O_WRONLY | create);
        access_ = Access::kWriteOnly;
      }
    }
  }
  if (fd_ < 0) fail_open(unit_, path_, open_error_text(errno, path_), __LINE__);

  // No file of the run sits on a standard descriptor.
  if (fd_ <= 2) {
    // The descriptor is moved above the standard ones; errno tells why it could not be.
    int moved = platform::move_off_standard(fd_);
    int error = errno;
    fd_ = moved;
    if (fd_ < 0) fail_open(unit_, path_, system_error_text(error), __LINE__);
  }

  platform::FileStatus opened;
  int error = platform::status_of_descriptor(fd_, opened);
  if (error != 0) {
    platform::close_file(fd_);
    fd_ = -1;
    fail_open(unit_, path_, system_error_text(error), __LINE__);
  }
  identity_ = opened.identity;
  buffered_ = opened.kind == platform::FileKind::kRegular;
  at_end_ = !buffered_ || opened.size == 0;
}

UnitFile::UnitFile(int unit, MemoryFile memory)
    : unit_(unit),
      path_("(memory)"),
      buffered_(true),
      in_memory_(true),
      memory_(std::move(memory)) {}

UnitFile::~UnitFile() {
  if (fd_ >= 0) platform::close_file(fd_);
}

void UnitFile::fail_here(const char* source, int line, std::string text) const {
  RunFailure failure(SourcePlace{source, line}, std::move(text));
  failure.attach_unit(unit_, UnitState::kOpen, path_);
  throw failure;
}

std::int64_t UnitFile::read(char* data, std::size_t size) {
  if (access_ == Access::kWriteOnly) {
    fail_here(base_name(__FILE__), __LINE__, "Cannot read from file opened for WRITE");
  }
  if (in_memory_) {
    const std::size_t count = std::min(size, memory_.input.size());
    std::copy_n(memory_.input.begin(), count, data);
    memory_.input = memory_.input.subspan(count);
    return static_cast<std::int64_t>(count);
  }
  // A read interrupted by a signal is tried again by the platform; an error comes back as
  // -errno, as the readers of the unit expect it, for the run's own text of a failed read: a
  // read that fails is never taken for the end of the file, and the caller words the error with
  // the unit's path.
  return platform::read_some(fd_, data, size);
}

char* UnitFile::make_room(std::size_t size) {
  if (access_ == Access::kReadOnly) {
    fail_here(base_name(__FILE__), __LINE__, "Cannot write to file opened for READ");
  }
  buffer_.resize(std::max(used_ + size, kWriteBufferSize + kRecordRoom));
  return buffer_.data() + used_;
}

void UnitFile::pass_on() {
  if (!buffered_ || used_ >= kWriteBufferSize) flush();
  if (!at_end_) {
    // The first record of this run: an old file keeps nothing behind it.
    flush();
    if (const int error = platform::cut_file(fd_, written_); error != 0) {
      fail_here(base_name(__FILE__), __LINE__, system_error_text(error));
    }
    at_end_ = true;
  }
}

void UnitFile::flush() {
  if (used_ == 0 || write_failed_) return;
  write_buffer();
  used_ = 0;
}

void UnitFile::write_buffer() {
  if (in_memory_) {
    memory_.output(std::string_view(buffer_.data(), used_));
    written_ += used_;
    return;
  }
  std::size_t written = 0;
  const int error = write_all(fd_, std::string_view(buffer_.data(), used_), written);
  written_ += written;
  if (error != 0) {
    // The bytes are lost to the file; they are not tried again at the process end.
    write_failed_ = true;
    used_ = 0;
    fail_here(base_name(__FILE__), __LINE__, system_error_text(error));
  }
}

void UnitFile::finish() {
  if (in_memory_) flush();
  if (fd_ < 0) return;
  int fd = fd_;
  try {
    flush();
  } catch (...) {
    platform::close_file(fd);
    fd_ = -1;
    throw;
  }
  const int error = platform::close_file(std::exchange(fd_, -1));
  if (error != 0 && error != EINTR && access_ != Access::kReadOnly && written_ > 0) {
    fail_here(base_name(__FILE__), __LINE__, system_error_text(error));
  }
}

}  // namespace korvadelin
