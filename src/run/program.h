// Base (used by the three programs' main functions; includes no phase): the one program entry.
// What every program does around its own run: a console or reader that has gone away (a closed
// pipe) never ends it, and memory running out anywhere, the reporting of a failure included, ends
// it with the fixed exhaustion report, written without allocating, and the program's own status.
#pragma once

namespace korvadelin {

struct Program {
  // The program's run: its command line, its work, its own failures reported. Returns the exit
  // status; a std::bad_alloc may leave it.
  int (*body)(int argc, const char* const* argv);
  // The exit status of a run that ran out of memory.
  int memory_status;
};

// Runs `program` as the process's whole run and returns its exit status.
int run_program(const Program& program, int argc, const char* const* argv);

}  // namespace korvadelin
