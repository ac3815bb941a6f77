/*
 * Runs an external program under a time limit and hands back its status and output, with two small
 * helpers for locating programs and picking values out of their printed summaries. On POSIX
 * systems the child writes to files in the working directory while the parent polls for its end,
 * then reads and removes those files. Because the file names are fixed, two runs in one directory
 * must not overlap. On Windows the whole run is delegated.
 */
#include "support/program.h"

#include <fcntl.h>
#include <unistd.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#endif

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace korvadelin::testing {

RunResult run_program(const std::string& binary, const std::vector<std::string>& args,
                      const std::string& dir, int timeout_seconds) {
#ifdef _WIN32
  return run_windows_process(binary, args, dir, timeout_seconds);
#else
  const std::string out_path = dir + "/.program-stdout";
  const std::string err_path = dir + "/.program-stderr";
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    setpgid(0, 0);  // its own process group, so that a timeout ends its children too
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    // A failed open gives -1, which makes dup2 fail as well, so this one test covers both. Status
    // 126 means the setup failed, 127 below that execv did. The files are opened before chdir, so
    // a relative `dir` still resolves from the parent's directory.
    if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
    if (chdir(dir.c_str()) != 0) _exit(126);
    // execv wants pointers to mutable characters, so the arguments are copied, and the copies stay
    // unchanged while `argv` points into them.
    std::vector<std::string> copies = args;
    std::string program = binary;
    std::vector<char*> argv{program.data()};
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  int wstatus = 0;
  RunResult result;
  for (;;) {
    // WNOHANG returns 0 while the child is running, which leads on to the deadline test and a 20
    // ms sleep.
    const pid_t done = waitpid(pid, &wstatus, WNOHANG);
    if (done == pid) {
      // A child killed by SIGSEGV, signal 11, gives 139.
      result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      // The negative number addresses the process group made by setpgid in the child. The blocking
      // waitpid then reaps the child so that no zombie remains.
      kill(-pid, SIGKILL);
      waitpid(pid, &wstatus, 0);
      result.status = 124;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  result.out = read_file(out_path);
  result.err = read_file(err_path);
  ::unlink(out_path.c_str());
  ::unlink(err_path.c_str());
  return result;
#endif
}

// Names are the outer loop: an earlier name wins even when a later one sits in an earlier PATH
// directory.
std::string find_program(const std::vector<std::string>& names) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return "";
  for (const std::string& name : names) {
    std::istringstream dirs(path);
    std::string dir;
#ifdef _WIN32
    constexpr char kSeparator = ';';
#else
    constexpr char kSeparator = ':';
#endif
    while (std::getline(dirs, dir, kSeparator)) {
      // An empty PATH entry stands for the current directory.
      const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
  }
  return "";
}

std::string summary_value(const std::string& summary, const std::string& key) {
  std::istringstream lines(summary);
  std::string line;
  const std::string prefix = key + ": ";
  while (std::getline(lines, line)) {
    // The prefix includes the colon and blank, so key "hour" matches "hour: 5" and gives "5", but
    // does not match "hours: 5".
    if (line.starts_with(prefix)) return line.substr(prefix.size());
  }
  // A visible marker instead of "", so that a failed comparison shows which key was absent.
  return "(no such line: " + key + ")";
}

}  // namespace korvadelin::testing
