// Base (used by the unit files and by the companions' own files; includes no phase): opening
// files, knowing which file a path names, and the files a program writes from start to end. An
// output is created or emptied, a path that is the same file as one of the files given (an input,
// the audit log) can be refused before anything is cut, and bytes go out through a buffer; a
// failure carries the error number, for the program to word in its own text.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "run/platform.h"

namespace korvadelin {

// Output to a regular file collects in a buffer of this size before it is written.
inline constexpr std::size_t kWriteBufferSize = 64 * 1024;

// Whether `path` names an existing file that is one of `files`.
bool is_one_of(const std::string& path, std::span<const FileIdentity> files);

// Opens `path` with `flags`, close-on-exec; a file created gets mode 0666 before the process's
// file-creation mask. An open interrupted by a signal is tried again. Returns the descriptor, or
// -1 with errno set.
int open_retrying(const std::string& path, int flags);

// A file written from start to end through a buffer. Every call returns 0 or the error number of
// the first failure, which stays: what is written after it is dropped.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates `path`, or empties the file it names.
  int create(const std::string& path);
  // Writes to `fd`, a descriptor opened for writing by its caller, which the file now owns.
  void take(int fd) { fd_ = fd; }
  // Creates `path` only where no file or link of that name exists, so that a link planted there
  // is never followed.
  int create_new(const std::string& path);
  FileIdentity identity() const;

  // The buffer to append to; call written() after appending.
  std::string& buffer() { return buffer_; }
  // Writes the buffer once it is full.
  int written();
  int write(std::string_view bytes);
  // Writes what is buffered.
  int flush();
  // Writes what is buffered and closes the file.
  int close();

 private:
  int fd_ = -1;
  int error_ = 0;
  std::string buffer_;
};

// Renames `from` to `to`, replacing whatever `to` names (a link itself, not what it points to).
// Returns 0 or the error.
int rename_over(const std::string& from, const std::string& to);

}  // namespace korvadelin
