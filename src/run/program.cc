#include "run/program.h"

#include <new>

#include "run/console.h"
#include "run/platform.h"

namespace korvadelin {

int run_program(const Program& program, int argc, const char* const* argv) {
  platform::prepare_process();
  try {
    const platform::Arguments arguments(argc, argv);
    return program.body(arguments.count(), arguments.values());
  } catch (const std::bad_alloc&) {
    // Nothing is built on the way: the report is fixed text.
    report_memory_exhaustion(kStderr);
    return program.memory_status;
  }
}

}  // namespace korvadelin
