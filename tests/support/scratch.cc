/*
 * Gives each test its own temporary directory, runs the built binary there, and prepares a copy of
 * that binary for runs under an unprivileged user. A run forks, redirects the streams, waits for
 * the child and then collects its output from files in the directory. The copy is tried out once
 * at construction, and callers check the stored reason before passing its path to a run. Both
 * kinds of directory are removed by their owner's destructor.
 */
#include "support/scratch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "run/platform.h"
#include "support/program.h"

namespace korvadelin::testing {
namespace {

// Collects blocks until end of file or an error, keeping what came before. A descriptor of -1 from
// a failed open therefore yields "". The Windows branch has no call to it, hence the attribute.
[[maybe_unused]] std::string slurp_fd(int fd) {
  std::string data;
  char chunk[65536];
  for (;;) {
    ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got <= 0) break;
    data.append(chunk, static_cast<std::size_t>(got));
  }
  return data;
}

// A path from its UTF-8 name, on Windows too (where a narrow name goes through the code page).
std::filesystem::path utf8_path(const std::string& name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

}  // namespace

std::string read_file(const std::string& path) {
  std::ifstream in(utf8_path(path), std::ios::binary);
  std::ostringstream data;
  // If the file did not open, nothing is inserted and the result is "", the same as for an empty
  // file.
  data << in.rdbuf();
  return data.str();
}

Scratch::Scratch() {
#ifdef _WIN32
  // Forward slashes throughout, as the tests join names with '/'; Windows takes both.
  std::string pattern =
      (std::filesystem::temp_directory_path() / "korvadelin-XXXXXX").generic_string();
  if (platform::make_private_folder(pattern) != 0) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
#else
  std::string pattern = (std::filesystem::temp_directory_path() / "korvadelin-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` holds the real name afterwards. It creates the
  // directory with mode 0700, which the chmod below widens.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  ::chmod(dir_.c_str(), 0777);  // reachable for the unprivileged runs too
#endif
}

Scratch::~Scratch() {
  std::error_code ignored;
  // The error_code form reports failure without throwing, which a destructor must not do.
  std::filesystem::remove_all(utf8_path(dir_), ignored);
}

void Scratch::write(const std::string& name, const std::string& bytes) const {
  // Binary mode keeps "\n" as one byte on Windows, so tests can compare exact contents.
  std::ofstream out(utf8_path(path(name)), std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string Scratch::read(const std::string& name) const { return read_file(path(name)); }

bool Scratch::exists(const std::string& name) const {
  platform::FileStatus st;
  return platform::status_of_link(path(name), st) == 0;
}

#ifdef _WIN32
// Windows has no user 65534 to switch to: the permission cases skip (NobodyCopy says why).
RunResult Scratch::run(const std::vector<std::string>& args, const std::string&) const {
  // The second argument is ignored here, and the run is bounded at 600 seconds.
  return run_windows_process(KORVADELIN_BINARY, args, dir_, 600);
}

NobodyCopy::NobodyCopy() : unusable_("Windows has no user 65534 to run as") {}
#else

RunResult Scratch::run(const std::vector<std::string>& args,
                       const std::string& nobody_binary) const {
  const bool as_nobody = !nobody_binary.empty();
  // Output goes through files so that a large output cannot block the child.
  std::string out_path = dir_ + "/.stdout", err_path = dir_ + "/.stderr";
  // Nothing is ever written to this pipe. The child has to close its inherited write end, and the
  // parent both of its own, or a read of standard input would wait forever instead of seeing end
  // of file.
  int in_pipe[2];
  if (pipe(in_pipe) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ::close(in_pipe[1]);
    if (dup2(in_pipe[0], 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
    if (chdir(dir_.c_str()) != 0) _exit(126);
    // The group goes first, since after setuid the process may no longer change it. Both come
    // after the output files are opened and the directory entered, which still happen with the
    // original rights.
    if (as_nobody && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
    std::vector<char*> argv;
    std::string binary = as_nobody ? nobody_binary : std::string(KORVADELIN_BINARY);
    argv.push_back(binary.data());
    std::vector<std::string> copies = args;
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  ::close(in_pipe[0]);
  ::close(in_pipe[1]);
  int wstatus = 0;
  // Blocks with no deadline, unlike run_program.
  waitpid(pid, &wstatus, 0);
  RunResult result;
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  int out_fd = ::open(out_path.c_str(), O_RDONLY), err_fd = ::open(err_path.c_str(), O_RDONLY);
  result.out = slurp_fd(out_fd);
  result.err = slurp_fd(err_fd);
  ::close(out_fd);
  ::close(err_fd);
  ::unlink(out_path.c_str());
  ::unlink(err_path.c_str());
  return result;
}

NobodyCopy::NobodyCopy() : NobodyCopy(KORVADELIN_BINARY) {}

// Each failure leaves a reason in `unusable_` and returns instead of throwing, so a test can skip.
NobodyCopy::NobodyCopy(const std::string& binary) {
  if (geteuid() != 0) {
    unusable_ = "needs root to switch to user 65534";
    return;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "korvadelin-bin-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    unusable_ = "cannot make a directory for a copy of the binary";
    return;
  }
  // Recorded before the copy is attempted, so the destructor removes the directory even when a
  // later step fails.
  dir_ = pattern;
  path_ = dir_ + "/" + std::filesystem::path(binary).filename().string();
  std::error_code error;
  std::filesystem::copy_file(binary, path_, error);
  // Mode 0755 on the directory lets other users pass through it, and on the file lets them execute
  // it.
  if (error || ::chmod(dir_.c_str(), 0755) != 0 || ::chmod(path_.c_str(), 0755) != 0) {
    unusable_ = "cannot copy the binary to " + dir_;
    return;
  }
  // The temporary directory itself may be private too: ask user 65534.
  const pid_t pid = fork();
  if (pid < 0) {
    unusable_ = "fork failed";
    return;
  }
  if (pid == 0) {
    // Dropping root cannot be undone, so a child does it and answers through its exit status: 0 if
    // the copy is executable, 1 if not or if the switch failed.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(1);
    _exit(::access(path_.c_str(), X_OK) == 0 ? 0 : 1);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  // A probe ended by a signal counts as a failure too.
  if (!WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0) {
    unusable_ = "user 65534 cannot run a copy of the binary in " + dir_;
  }
}
#endif

NobodyCopy::~NobodyCopy() {
  // Empty when no directory was made, as without root or on Windows.
  if (dir_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(utf8_path(dir_), ignored);
}

}  // namespace korvadelin::testing
