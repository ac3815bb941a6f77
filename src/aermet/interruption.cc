#include "aermet/interruption.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace korvadelin::aermet {
namespace {

// Room for the paths a run removes when it is stopped: every file of a route and its scratch
// folders, with margin. Kept in fixed storage because the handler may neither allocate nor take
// a lock.
constexpr int kPathRoom = 48;
constexpr std::size_t kPathBytes = 4096;
constexpr long kGraceSteps = 40;  // of kGraceStep: two seconds for AERMET to end
constexpr long kGraceStepNanoseconds = 50'000'000;
constexpr std::size_t kDirectoryBuffer = 4096;

struct NotedPath {
  char path[kPathBytes];
  bool folder;
  bool used;
};

// What a signal handler needs of the run: the one piece of mutable state shared with it, changed
// only while the two signals are held back.
struct InterruptState {
  NotedPath paths[kPathRoom];
  pid_t aermet_group;
  struct sigaction before_int;
  struct sigaction before_term;
};

InterruptState& state() {
  static InterruptState the_state{};
  return the_state;
}

sigset_t interrupt_signals() {
  sigset_t set;
  ::sigemptyset(&set);
  ::sigaddset(&set, SIGINT);
  ::sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

// The directory is read with getdents64, which neither allocates nor takes a lock.
void remove_folder_and_files(const char* path) noexcept {
  const int dir = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir >= 0) {
    alignas(8) char buffer[kDirectoryBuffer];
    for (;;) {
      const long got = ::syscall(SYS_getdents64, dir, buffer, sizeof buffer);
      if (got <= 0) break;
      for (long at = 0; at < got;) {
        struct Entry {
          ino64_t inode;
          off64_t offset;
          unsigned short length;
          unsigned char type;
          char name[1];
        };
        const auto* entry = reinterpret_cast<const Entry*>(buffer + at);
        const char* name = buffer + at + offsetof(Entry, name);
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) {
          ::unlinkat(dir, name, 0);
        }
        at += entry->length;
      }
    }
    ::close(dir);
  }
  ::rmdir(path);
}

namespace {

void on_interrupt(int signal) {
  InterruptState& s = state();
  if (s.aermet_group > 0) end_process_group(s.aermet_group, signal);
  // Files first, so that a lock file noted first goes last.
  for (int n = kPathRoom - 1; n >= 0; --n) {
    NotedPath& noted = s.paths[n];
    if (!noted.used) continue;
    if (noted.folder) {
      remove_folder_and_files(noted.path);
    } else {
      ::unlink(noted.path);
    }
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void note(const std::string& path, bool folder) {
  if (path.size() >= kPathBytes) return;
  InterruptsHeld held;
  for (NotedPath& noted : state().paths) {
    if (noted.used) continue;
    std::memcpy(noted.path, path.c_str(), path.size() + 1);
    noted.folder = folder;
    noted.used = true;
    return;
  }
}

}  // namespace

InterruptHandling::InterruptHandling() {
  struct sigaction action {};
  action.sa_handler = on_interrupt;
  action.sa_mask = interrupt_signals();  // one handler at a time
  ::sigaction(SIGINT, &action, &state().before_int);
  ::sigaction(SIGTERM, &action, &state().before_term);
}

InterruptHandling::~InterruptHandling() {
  ::sigaction(SIGINT, &state().before_int, nullptr);
  ::sigaction(SIGTERM, &state().before_term, nullptr);
  InterruptsHeld held;
  for (NotedPath& noted : state().paths) noted.used = false;
}

void remove_on_interrupt(const std::string& path) { note(path, false); }

void remove_folder_on_interrupt(const std::string& path) { note(path, true); }

void forget_on_interrupt(const std::string& path) {
  InterruptsHeld held;
  for (NotedPath& noted : state().paths) {
    if (noted.used && path == noted.path) noted.used = false;
  }
}

void aermet_started(pid_t group) { state().aermet_group = group; }

void aermet_ended() {
  InterruptsHeld held;
  state().aermet_group = 0;
}

InterruptsHeld::InterruptsHeld() {
  const sigset_t set = interrupt_signals();
  ::sigprocmask(SIG_BLOCK, &set, &before_);
}

InterruptsHeld::~InterruptsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }

void end_process_group(pid_t group, int signal) {
  ::kill(-group, signal);
  const struct timespec step { 0, kGraceStepNanoseconds };
  int status = 0;
  for (long n = 0; n < kGraceSteps; ++n) {
    const pid_t got = ::waitpid(group, &status, WNOHANG);
    if (got == group || (got < 0 && errno != EINTR)) {
      ::kill(-group, SIGKILL);  // what the leader left running
      return;
    }
    ::nanosleep(&step, nullptr);
  }
  ::kill(-group, SIGKILL);
  while (::waitpid(group, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace korvadelin::aermet
