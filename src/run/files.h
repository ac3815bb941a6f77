// Base (used by records/ and the phases; includes no phase): the unit files.
// The four files of a run, each known by its unit number: the opening rule, buffered output with
// the cut behind the first record written, raw input reads, and completion at the process end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "run/output_file.h"

namespace korvadelin {

inline constexpr int kSurfaceInputUnit = 1;
inline constexpr int kUpperAirInputUnit = 2;
inline constexpr int kSurfaceOutputUnit = 3;
inline constexpr int kUpperAirOutputUnit = 4;

// Room behind a full buffer for the record that fills it; a longer record makes the buffer grow.
inline constexpr std::size_t kRecordRoom = 1024;

enum class Access { kReadWrite, kReadOnly, kWriteOnly };

// Memory that stands in for a unit's file, so that the phases can be measured without the
// operating system: an input unit reads `input`, an output unit hands `output` each buffer-full
// that a file would have been written.
struct MemoryFile {
  std::span<const char> input;
  std::function<void(std::string_view)> output;
};

class UnitFile {
 public:
  // Opens `path` for `unit` by the opening rule. An input unit is never created, and a FIFO given
  // as input is opened for reading only, so that the run is not a writer of its own input pipe.
  // `opened_before` are the identities of the units opened earlier in the run.
  // Throws RunFailure naming the unit, whose open has not succeeded.
  UnitFile(int unit, std::string path, bool input, std::span<const FileIdentity> opened_before);
  // A unit over memory: read and write, buffered, with nothing to cut.
  UnitFile(int unit, MemoryFile memory);
  ~UnitFile();
  UnitFile(const UnitFile&) = delete;
  UnitFile& operator=(const UnitFile&) = delete;

  int unit() const { return unit_; }
  const std::string& path() const { return path_; }
  Access access() const { return access_; }
  FileIdentity identity() const { return identity_; }
  bool buffered() const { return buffered_; }

  // Input: reads up to `size` bytes at the current position. Returns the count (0 at end of
  // file), or -errno when the operating system reports an error.
  // Throws RunFailure when the file was obtained write-only.
  std::int64_t read(char* data, std::size_t size);

  // Output, a record at a time: record_room(size) gives `size` bytes behind what is buffered, for
  // the next record to be written in place; end_record(length) then passes its first `length`
  // bytes on as one piece, cutting an old file behind its first record. A record that is never
  // ended leaves nothing behind, so only whole records reach the file.
  // Throws RunFailure when the file was obtained read-only, or when bytes cannot be written.
  char* record_room(std::size_t size) {
    if (size > buffer_.size() - used_) return make_room(size);
    return buffer_.data() + used_;
  }
  void end_record(std::size_t length) {
    used_ += length;
    if (used_ >= kWriteBufferSize || !buffered_ || !at_end_) pass_on();
  }

  // Writes what is buffered and closes the descriptor. Throws RunFailure when bytes cannot be
  // written; the file is closed all the same.
  void finish();

  // Throws RunFailure for this unit, which is open, with `text`.
  [[noreturn]] void fail_here(const char* source, int line, std::string text) const;

 private:
  char* make_room(std::size_t size);
  void pass_on();
  void flush();
  void write_buffer();

  int unit_;
  std::string path_;
  int fd_ = -1;
  Access access_ = Access::kReadWrite;
  FileIdentity identity_;
  bool buffered_ = false;
  bool at_end_ = true;  // false: an old file whose contents are cut behind the first record
  bool write_failed_ = false;
  std::uint64_t written_ = 0;  // bytes handed to the file so far: the current position
  // Output: the first `used_` bytes are whole records not yet written. Empty until the first
  // record, and always empty for a file obtained read-only.
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  bool in_memory_ = false;
  MemoryFile memory_;
};

// The path of a file-name argument: the argument without its trailing blanks.
std::string path_from_argument(std::string_view argument);

}  // namespace korvadelin
