#include "records/byte_window.h"

#include "run/failure.h"
#include "run/files.h"

namespace korvadelin {

// Out of line: it runs once a read, and kept out of the byte loops of the general walk it leaves
// them their registers.
bool ByteWindow::refill(bool errors_fail) {
  if (file_ended) return false;
  std::int64_t got = 0;
  if (deferred_error != 0) {
    got = -deferred_error;
    deferred_error = 0;
  } else {
    got = file.read(buffer.get(), kReadBufferSize);
  }
  if (got > 0) {
    base += static_cast<std::int64_t>(end);
    begin = 0;
    end = static_cast<std::size_t>(got);
    if (observer != nullptr) observer->bytes({buffer.get(), end});
    return true;
  }
  if (got == 0) {
    file_ended = true;
  } else if (errors_fail) {
    file.fail_here(base_name(__FILE__), __LINE__, system_error_text(static_cast<int>(-got)));
  }
  // While fields and X steps take their bytes, a failing read counts as the end of the file.
  return false;
}

}  // namespace korvadelin
