#include "records/byte_window.h"

#include <cstring>
#include <string_view>

#include "records/line_plan.h"
#include "records/read_observer.h"
#include "run/failure.h"
#include "run/files.h"

namespace korvadelin {

ByteWindow::ByteWindow(UnitFile& unit_file, ReadObserver* read_observer)
    : file(unit_file),
      observer(read_observer),
      buffer(std::make_unique<char[]>(kReadBufferSize + kLineCheckOverread)) {}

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

// Moves the unread bytes to the front and reads once. Only where the general walk would read
// again as well: the unread bytes hold no line end, so the walk could not finish the record with
// them.
bool ByteWindow::hold_line(std::size_t length) {
  if (file_ended || deferred_error != 0) return false;
  char* const bytes = buffer.get();
  const std::size_t held = end - begin;
  if (std::memchr(bytes + begin, '\n', held) != nullptr ||
      std::memchr(bytes + begin, '\r', held) != nullptr) {
    return false;
  }
  std::memmove(bytes, bytes + begin, held);
  base += static_cast<std::int64_t>(begin);
  begin = 0;
  end = held;
  const std::int64_t got = file.read(bytes + held, kReadBufferSize - held);
  if (got > 0) {
    end += static_cast<std::size_t>(got);
    if (observer != nullptr) observer->bytes({bytes + held, static_cast<std::size_t>(got)});
  } else if (got == 0) {
    file_ended = true;
  } else {
    deferred_error = static_cast<int>(-got);
  }
  return end > length;
}

void ByteWindow::pass_rest() {
  begin = end;
  while (refill(false)) begin = end;
}

}  // namespace korvadelin
