// Shared helpers of the fuzz targets: a property check that stops the fuzzer with a message, and
// a scratch directory for the targets that read and write real files.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace korvadelin::fuzz {

// Ends the process (libFuzzer then saves the input) when a property does not hold.
inline void check(bool holds, std::string_view what) {
  if (holds) return;
  std::fprintf(stderr, "property failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

// A directory for the files of one input, in memory where the system offers it, removed with
// everything in it at the end of the input (libFuzzer may end the process without running the
// destructors of static objects, so nothing outlives one input).
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  std::string path(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

// Replaces the file at `path` with `bytes`.
void write_file(const std::string& path, std::string_view bytes);

// The whole contents of the file at `path`.
std::string read_file(const std::string& path);

}  // namespace korvadelin::fuzz
