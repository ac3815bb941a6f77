#include "aermet/stage_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "aermet/console_lines.h"
#include "aermet/interruption.h"
#include "run/failure.h"

extern char** environ;

namespace korvadelin::aermet {
namespace {

constexpr mode_t kCreateMode = 0666;

// The file actions of a spawn, released however the spawn ends.
class SpawnActions {
 public:
  SpawnActions() { ::posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { ::posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// The attributes of a spawn: a process group of its own, so that AERMET and what it starts can be
// ended together, and SIGINT and SIGTERM at their defaults and not held back in it.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    ::posix_spawnattr_init(&attributes_);
    sigset_t none;
    ::sigemptyset(&none);
    sigset_t defaults;
    ::sigemptyset(&defaults);
    ::sigaddset(&defaults, SIGINT);
    ::sigaddset(&defaults, SIGTERM);
    ::posix_spawnattr_setpgroup(&attributes_, 0);
    ::posix_spawnattr_setsigmask(&attributes_, &none);
    ::posix_spawnattr_setsigdefault(&attributes_, &defaults);
    ::posix_spawnattr_setflags(
        &attributes_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

constexpr long kPollNanoseconds = 100'000'000;  // how often a running stage is looked at

// Waits for `pid` within `bound`. Returns false with errno set when waiting fails.
bool wait_within(pid_t pid, const StageBound& bound, int& status, bool& timed_out) {
  StageWatch watch(bound);
  const struct timespec step { 0, kPollNanoseconds };
  for (;;) {
    const pid_t got = ::waitpid(pid, &status, WNOHANG);
    if (got == pid) return true;
    if (got < 0 && errno != EINTR) return false;
    ::nanosleep(&step, nullptr);
    if (watch.expired()) {
      end_process_group(pid, SIGTERM);
      timed_out = true;
      return true;
    }
  }
}

}  // namespace

StageExit run_stage(const std::string& executable, const std::vector<std::string>& arguments,
                    const std::string& dir, const std::string& log_path, const StageBound& bound) {
  StageExit result;
  SpawnActions actions;
  // The log is opened by the child after its change of folder: `log_path` may be relative to it.
  int error = ::posix_spawn_file_actions_addchdir_np(actions.get(), dir.c_str());
  if (error == 0) {
    error =
        ::posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  if (error == 0) {
    // Made anew: the folder holds no file of this name (an earlier run's is refused or removed),
    // and a link put there since is not followed.
    error =
        ::posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, log_path.c_str(),
                                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, kCreateMode);
  }
  if (error == 0) {
    error = ::posix_spawn_file_actions_adddup2(actions.get(), STDOUT_FILENO, STDERR_FILENO);
  }
  // A path with a slash is made absolute, since the child changes folder before it starts the
  // program; a bare name is looked up on PATH.
  std::string program = executable;
  if (program.find('/') != std::string::npos) {
    char* absolute = ::realpath(program.c_str(), nullptr);
    if (absolute == nullptr) {
      result.error = system_error_text(errno);
      return result;
    }
    program = absolute;
    std::free(absolute);
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t pid = -1;
  SpawnAttributes attributes;
  {
    // Started and noted as one step, so that a SIGINT or SIGTERM never misses it.
    InterruptsHeld held;
    if (error == 0) {
      error = ::posix_spawnp(&pid, program.c_str(), actions.get(), attributes.get(), argv.data(),
                             environ);
    }
    if (error == 0) aermet_started(pid);
  }
  if (error != 0) {
    result.error = system_error_text(error);
    return result;
  }
  result.started = true;
  int status = 0;
  const bool waited = wait_within(pid, bound, status, result.timed_out);
  const int wait_error = errno;
  aermet_ended();
  if (!waited) {
    result.error = system_error_text(wait_error);
    result.waiting = true;
    return result;
  }
  if (result.timed_out) return result;
  if (WIFEXITED(status)) {
    result.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

}  // namespace korvadelin::aermet
