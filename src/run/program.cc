#include "run/program.h"

#include <csignal>
#include <new>

#include "run/console.h"

namespace korvadelin {

int run_program(const Program& program, int argc, const char* const* argv) {
  std::signal(SIGPIPE, SIG_IGN);
  try {
    return program.body(argc, argv);
  } catch (const std::bad_alloc&) {
    // Nothing is built on the way: the report is fixed text.
    report_memory_exhaustion(kStderr);
    return program.memory_status;
  }
}

}  // namespace korvadelin
