// The files korvadelin-aermet writes: the output folder, the check for files of an earlier run,
// and buffered writing whose failure carries the system's text.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "run/output_file.h"

namespace korvadelin::aermet {

// A failure of the program's own files, or of an input it cannot use: exit status 2.
struct AermetError {
  std::string text;
};

// Why a file is not one this program reads or writes, beside the system's error numbers: what it
// is instead of a regular file, or a symbolic link where a file of the run is to be written.
inline constexpr int kIsFolder = -1;
inline constexpr int kIsFifo = -2;
inline constexpr int kIsDevice = -3;
inline constexpr int kIsOtherKind = -4;
inline constexpr int kIsLink = -5;
inline constexpr int kHasOtherNames = -6;

// The text for an error number or one of the codes above, as "cannot read 'x': " continues.
std::string file_error_text(int error);

// Opens `path` for reading when it is a regular file, without waiting on a FIFO or a device
// first. Returns the descriptor, or -1 with `error` set to an error number or a code above.
int open_regular(const std::string& path, int& error);

// A file written from start to end, through a buffer: the output file with this program's texts
// for its failures.
class FileWriter {
 public:
  enum Making { kNewOrEmptied, kNew };
  // Creates `path`, or empties the regular file of one name that it is. A symbolic link there is
  // never followed, and a FIFO, device or folder never opened for writing: they are refused.
  // With kNew, a file of that name is refused whatever it is. Throws AermetError.
  explicit FileWriter(std::string path, Making making = kNewOrEmptied);
  ~FileWriter() = default;
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // The buffer to append to; call written() after appending.
  std::string& buffer() { return file_.buffer(); }
  void written();
  // Appends the whole of the file at `path`, read in pieces. Throws AermetError.
  void append_file(const std::string& path);
  const std::string& path() const { return path_; }
  // Writes the rest and closes the file. Throws AermetError.
  void close();

 private:
  [[noreturn]] void fail(int error) const;

  std::string path_;
  OutputFile file_;
};

// Writes `bytes` as the whole of `path`. Throws AermetError.
void write_whole_file(const std::string& path, std::string_view bytes);

// The same through a temporary file created beside `path` where no file or link of its name was,
// then renamed over `path`: a link at either name is replaced, never followed. Throws AermetError.
void write_file_fresh(const std::string& path, std::string_view bytes);

// Reads the whole of `path`, a regular file; nullopt when it cannot be read, with errno saying
// why (a code above for a file that is not a regular file).
std::optional<std::string> read_whole_file(const std::string& path);

// Hands each line of `path`, a regular file, to `visit`, without its line end, reading the file
// in pieces; a last line without a line end counts. Returns false when the file cannot be read,
// with errno saying why as for read_whole_file. Of a line longer than `longest`, the first
// `longest` bytes are handed on, so that memory stays bounded whatever the file holds.
bool for_each_line(const std::string& path, const std::function<void(std::string_view)>& visit,
                   std::size_t longest = std::string::npos);

// Throws AermetError naming `path` and the reason when it is not a regular file that can be
// opened for reading.
void require_readable(const std::string& path);

// A file read a line at a time, in pieces, for a reader that takes each line when it is ready
// for it (for_each_line hands them all at once).
class LineReader {
 public:
  // Opens `path`, a regular file. Throws AermetError.
  explicit LineReader(const std::string& path);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line without its line end, valid until the next call; a last line without a line
  // end counts. nullopt at the end of the file. Throws AermetError when a read fails.
  std::optional<std::string_view> next();

 private:
  std::string path_;
  int fd_ = -1;
  std::string pending_;  // bytes read but not yet handed out
  std::size_t start_ = 0;
  bool at_end_ = false;
};

// Creates `dir` when it does not exist. Throws AermetError.
void make_output_dir(const std::string& dir);

// The names among `names` that exist in `dir`.
std::vector<std::string> existing_names(const std::string& dir, std::span<const std::string> names);

// Removes `path` when it exists, quietly: for a scratch file at the end of a run.
void remove_if_present(const std::string& path) noexcept;

// The refusal for a file that cannot be read, with the system's words for `error` (an errno).
std::string cannot_read(const std::string& path, int error);

// Removes `names` from `dir` (a symbolic link itself, not what it points to). Throws AermetError
// naming the first that cannot be removed.
void remove_names(const std::string& dir, std::span<const std::string> names);

// The files one run writes in the output folder before AERMET runs. Unless kept, they are removed
// when the run stops early, so that nothing half-made is left to be taken for a result or to
// stand in the way of the next run.
class RunFiles {
 public:
  explicit RunFiles(std::string dir) : dir_(std::move(dir)) {}
  ~RunFiles();
  RunFiles(const RunFiles&) = delete;
  RunFiles& operator=(const RunFiles&) = delete;

  // The path of `name` in the folder, noted as this run's.
  std::string path(const std::string& name);
  void keep() { keep_ = true; }

 private:
  std::string dir_;
  // Whole paths, so that removing them allocates nothing: a run may stop for want of memory.
  std::vector<std::string> paths_;
  bool keep_ = false;
};

}  // namespace korvadelin::aermet
