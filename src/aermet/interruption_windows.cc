#include <windows.h>

#include <csignal>
#include <string>
#include <vector>

#include "aermet/interruption.h"
#include "run/platform.h"

// The console's Ctrl+C and Ctrl+Break stand for SIGINT: the system calls the handler on a thread
// of its own, so the noted paths are guarded by a critical section, which InterruptsHeld takes.

namespace korvadelin::aermet {
namespace {

using platform::wide;

struct NotedPath {
  std::wstring path;
  bool folder = false;
};

struct InterruptState {
  CRITICAL_SECTION guard;
  std::vector<NotedPath> paths;
  HANDLE aermet_job = nullptr;
  HANDLE aermet_process = nullptr;
  InterruptState() { InitializeCriticalSection(&guard); }
};

InterruptState& state() {
  static InterruptState the_state;
  return the_state;
}

void remove_wide_folder(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") DeleteFileW((folder + L"\\" + name).c_str());
    } while (FindNextFileW(search, &found) != 0);
    FindClose(search);
  }
  RemoveDirectoryW(folder.c_str());
}

BOOL WINAPI on_control(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  InterruptState& s = state();
  EnterCriticalSection(&s.guard);
  // AERMET first, so that no file of the run is still open in it: Windows removes no open file.
  if (s.aermet_job != nullptr) {
    TerminateJobObject(s.aermet_job, 128 + SIGINT);
    WaitForSingleObject(s.aermet_process, INFINITE);
  }
  // Files first, so that a lock file noted first goes last.
  for (auto noted = s.paths.rbegin(); noted != s.paths.rend(); ++noted) {
    if (noted->folder) {
      remove_wide_folder(noted->path);
    } else {
      DeleteFileW(noted->path.c_str());
    }
  }
  // The status a shell gives a program that SIGINT ended.
  ExitProcess(128 + SIGINT);
}

void note(const std::string& path, bool folder) {
  InterruptsHeld held;
  state().paths.push_back({wide(path), folder});
}

}  // namespace

void remove_folder_and_files(const char* path) noexcept {
  try {
    remove_wide_folder(wide(path));
  } catch (...) {
    // Out of memory: the folder stays, as a run stopped by the system would leave it.
  }
}

InterruptHandling::InterruptHandling() { SetConsoleCtrlHandler(on_control, TRUE); }

InterruptHandling::~InterruptHandling() {
  SetConsoleCtrlHandler(on_control, FALSE);
  InterruptsHeld held;
  state().paths.clear();
}

void remove_on_interrupt(const std::string& path) { note(path, false); }

void remove_folder_on_interrupt(const std::string& path) { note(path, true); }

void forget_on_interrupt(const std::string& path) {
  InterruptsHeld held;
  const std::wstring name = wide(path);
  std::erase_if(state().paths, [&](const NotedPath& noted) { return noted.path == name; });
}

// The POSIX process group has no use here: AERMET runs in a job object (stage_runner_windows.cc).
void aermet_started(pid_t) {}
void end_process_group(pid_t, int) {}

void aermet_job_started(void* job, void* process) {
  InterruptsHeld held;
  state().aermet_job = job;
  state().aermet_process = process;
}

void aermet_ended() {
  InterruptsHeld held;
  state().aermet_job = nullptr;
  state().aermet_process = nullptr;
}

InterruptsHeld::InterruptsHeld() { EnterCriticalSection(&state().guard); }

InterruptsHeld::~InterruptsHeld() { LeaveCriticalSection(&state().guard); }

}  // namespace korvadelin::aermet
