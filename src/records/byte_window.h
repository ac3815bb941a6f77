// The byte window of a record reader: the input file comes in large reads into one buffer, from
// which the read paths take bytes at the read position; the window knows the file offset of its
// bytes and shows the observer each read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "records/line_plan.h"
#include "records/read_observer.h"
#include "run/failure.h"
#include "run/files.h"

namespace korvadelin {

inline constexpr std::size_t kReadBufferSize = 256 * 1024;

// The read paths move `begin` themselves as they take bytes; the window moves it only when it
// reads.
struct ByteWindow {
  // `observer`, when given, is shown the bytes of every read.
  ByteWindow(UnitFile& unit_file, ReadObserver* read_observer);

  // Reads the next bytes into the buffer, the read position at its start. Returns false at the
  // end of the file, and for a failing read unless `errors_fail`, when it throws RunFailure
  // naming the unit.
  bool refill(bool errors_fail);
  // The next byte, or -1 at the end of the file.
  int peek(bool errors_fail) {
    if (begin == end && !refill(errors_fail)) return -1;
    return static_cast<unsigned char>(buffer[begin]);
  }
  // Makes the buffer hold more than `length` bytes from the read position, where the unread
  // bytes hold no line end; false when it cannot.
  bool hold_line(std::size_t length);
  // Reads the rest of the file and drops it.
  void pass_rest();
  // The byte offset in the file of the read position.
  std::int64_t offset_here() const { return base + static_cast<std::int64_t>(begin); }

  UnitFile& file;
  ReadObserver* observer;
  // kReadBufferSize bytes, then zeros that word loads and line checks may touch.
  std::unique_ptr<char[]> buffer;
  std::size_t begin = 0;
  std::size_t end = 0;
  std::int64_t base = 0;  // the file offset of buffer[0]
  bool file_ended = false;
  int deferred_error = 0;  // errno of a read made ahead for a line; the next refill reports it
};

// Inline, so that the read paths are compiled with them in view: hold_line called out of line
// costs the planned path of the surface record a sixth of its time. refill, once a read, is not.
inline ByteWindow::ByteWindow(UnitFile& unit_file, ReadObserver* read_observer)
    : file(unit_file),
      observer(read_observer),
      buffer(std::make_unique<char[]>(kReadBufferSize + kLineCheckOverread)) {}

// Moves the unread bytes to the front and reads once. Only where the general walk would read
// again as well: the unread bytes hold no line end, so the walk could not finish the record with
// them.
inline bool ByteWindow::hold_line(std::size_t length) {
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

inline void ByteWindow::pass_rest() {
  begin = end;
  while (refill(false)) begin = end;
}

}  // namespace korvadelin
