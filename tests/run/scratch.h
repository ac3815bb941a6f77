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
  // an empty pipe. `as_nobody` drops to user and group 65534 first, for permission cases.
  RunResult run(const std::vector<std::string>& args, bool as_nobody = false) const;

 private:
  std::string dir_;
};

// The whole contents of a file, or "" when it cannot be read.
std::string read_file(const std::string& path);

}  // namespace korvadelin::testing
