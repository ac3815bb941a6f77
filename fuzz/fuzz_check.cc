/*
 * Gives each fuzz input a directory of its own and moves whole files in and out of it with plain
 * system calls. A failed open, read or write ends the process through check, so callers get no
 * error to handle.
 */
#include "fuzz_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace korvadelin::fuzz {

ScratchDirectory::ScratchDirectory() {
  struct stat st;
  path_ = ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm/korvadelin-fuzz-XXXXXX"
                                                              : "/tmp/korvadelin-fuzz-XXXXXX";
  // mkdtemp writes the name it chose over the six X characters, so path_ is a template before this
  // call and the directory's real path after it.
  check(::mkdtemp(path_.data()) != nullptr, "mkdtemp");
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::string& path, std::string_view bytes) {
  ::unlink(path.c_str());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  check(fd >= 0, "open scratch file");
  while (!bytes.empty()) {
    // write may take fewer bytes than asked; the loop goes on with the rest.
    const ssize_t done = ::write(fd, bytes.data(), bytes.size());
    check(done > 0, "write scratch file");
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
  ::close(fd);
}

std::string read_file(const std::string& path) {
  std::string data;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  check(fd >= 0, "open file to read back");
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    check(got >= 0, "read file back");
    if (got == 0) break;
    data.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return data;
}

}  // namespace korvadelin::fuzz
