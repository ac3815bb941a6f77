// What a run leaves when SIGINT or SIGTERM stops it: AERMET's process group ended, and the files
// and scratch folders this run made removed, before the process ends by the same signal, with
// the status a shell expects (128 + the signal's number). On Windows, Ctrl+C and Ctrl+Break (the
// console's control events) stand for the two signals: interruption_windows.cc.
#pragma once

#include <sys/types.h>
#ifndef _WIN32
#include <signal.h>
#endif

#include <string>

namespace korvadelin::aermet {

// Handles SIGINT and SIGTERM for its lifetime; the handlers before it are restored after it.
class InterruptHandling {
 public:
  InterruptHandling();
  ~InterruptHandling();
  InterruptHandling(const InterruptHandling&) = delete;
  InterruptHandling& operator=(const InterruptHandling&) = delete;
};

// `path` is removed when the run is stopped by a signal. A path beyond the room kept for them is
// not noted; the run then leaves it.
void remove_on_interrupt(const std::string& path);
// The folder `path` and the files in it are removed when the run is stopped by a signal.
void remove_folder_on_interrupt(const std::string& path);
// `path`, noted by one of the two above, is no longer this run's to remove.
void forget_on_interrupt(const std::string& path);

// The process group that AERMET leads while it runs, ended with the run; 0 when none runs.
void aermet_started(pid_t group);
#ifdef _WIN32
// On Windows: the job object AERMET runs in and its process, ended with the run.
void aermet_job_started(void* job, void* process);
#endif
void aermet_ended();

// Holds SIGINT and SIGTERM back for its lifetime: for starting AERMET and noting its group as
// one step.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
#ifndef _WIN32
  sigset_t before_;
#endif
};

// Removes the files in the folder `path`, then the folder, allocating nothing: safe in a signal
// handler and when memory has run out.
void remove_folder_and_files(const char* path) noexcept;

// Ends the process group `group` with SIGTERM, and with SIGKILL when it has not ended within a
// short grace time, and waits for its leader `group`. Safe in a signal handler.
void end_process_group(pid_t group, int signal);

}  // namespace korvadelin::aermet
