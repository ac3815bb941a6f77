#include "aermet/stage_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "aermet/console_lines.h"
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

}  // namespace

StageExit run_stage(const std::string& executable, const std::vector<std::string>& arguments,
                    const std::string& dir, const std::string& log_path) {
  StageExit result;
  SpawnActions actions;
  // The log is opened by the child after its change of folder: `log_path` may be relative to it.
  int error = ::posix_spawn_file_actions_addchdir_np(actions.get(), dir.c_str());
  if (error == 0) {
    error =
        ::posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  if (error == 0) {
    error = ::posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, log_path.c_str(),
                                               O_WRONLY | O_CREAT | O_TRUNC, kCreateMode);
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
  if (error == 0) {
    error = ::posix_spawnp(&pid, program.c_str(), actions.get(), nullptr, argv.data(), environ);
  }
  if (error != 0) {
    result.error = system_error_text(error);
    return result;
  }
  result.started = true;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      result.error = system_error_text(errno);
      result.waiting = true;
      return result;
    }
  }
  if (WIFEXITED(status)) {
    result.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

std::string cannot_run_text(const StageExit& exit, const std::string& executable) {
  return both_languages(
      qa::LineCode::kCannotRunAermet,
      {{"waiting", std::int64_t{exit.waiting}}, {"path", executable}, {"error", exit.error}});
}

}  // namespace korvadelin::aermet
