// End-to-end test support: a scratch directory, and a run of the built korvadelin binary in it
// with its exit status and both streams captured.
#pragma once

#include <string>
#include <vector>

namespace korvadelin::testing {

struct RunResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

class Scratch {
 public:
  Scratch();
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const std::string& dir() const { return dir_; }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

  // Runs the binary with `args` (argument 0 excluded) in the scratch directory. Standard input is
  // an empty pipe. With `nobody_binary` (a NobodyCopy's path), runs that copy as user and group
  // 65534 instead, for permission cases.
  RunResult run(const std::vector<std::string>& args, const std::string& nobody_binary = {}) const;

 private:
  std::string dir_;
};

// A copy of a built binary (the converter unless named) that user 65534 can run. The build tree
// may lie inside a private directory (mode 0700, as mktemp -d and many home directories make) that
// this user cannot pass, so the copy goes to a fresh directory of mode 0755 under the temporary
// directory, and goes away with the object.
class NobodyCopy {
 public:
  NobodyCopy();
  explicit NobodyCopy(const std::string& binary);
  ~NobodyCopy();
  NobodyCopy(const NobodyCopy&) = delete;
  NobodyCopy& operator=(const NobodyCopy&) = delete;

  const std::string& path() const { return path_; }
  // Why the copy cannot run as user 65534 here (one line for a skipped test), or "" when it can.
  const std::string& unusable() const { return unusable_; }

 private:
  std::string dir_;
  std::string path_;
  std::string unusable_;
};

// The whole contents of a file, or "" when it cannot be read.
std::string read_file(const std::string& path);

}  // namespace korvadelin::testing
