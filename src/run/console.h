// Base (used by records/ and the phases; includes no phase): console and descriptor writes.
// The console: the run's fixed UTF-8 messages on standard output, one line each. Lines go out at
// once to a terminal or a pipe and collect in a buffer when standard output is a regular file.
// A console that cannot be written (closed, a full disk, a device error) ends the run as an output
// file does; a pipe whose reader has gone away does not: the lines are dropped and the run goes on.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace korvadelin {

inline constexpr std::string_view kUsageText = "指令不對，應下達如下指令串才行:";
inline constexpr std::string_view kUsageLine =
    "./korvadelin-static.exe file_sf file_up ofile_sf ofile_up lat lon ele"
    "                               ";
inline constexpr std::string_view kSurfaceNameLabel = "地面測站檔名：";
inline constexpr std::string_view kUpperAirNameLabel = "探空測站檔名：";
inline constexpr std::string_view kUpperAirDoneText = "完成探空資料";
inline constexpr std::string_view kSurfaceStartText = "開始處理地面資料的讀寫";
inline constexpr std::string_view kSurfaceDoneText = "完成地面資料的處理";

// The descriptors of standard output and standard error.
inline constexpr int kStdout = 1;
inline constexpr int kStderr = 2;

class Console {
 public:
  explicit Console(int fd);
  // Whatever is still buffered goes out unchecked.
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // One line: a blank, the items one after the other, a line feed. Throws a RunFailure with the
  // system's text when the line cannot be written, once: later lines are dropped.
  void line(std::initializer_list<std::string_view> items);
  void flush();

 private:
  static constexpr std::size_t kBufferSize = 8192;
  int fd_;
  bool buffered_;
  bool failed_ = false;
  std::string buffer_;
};

// Writes all of `bytes` to a descriptor, a write interrupted by a signal tried again. Returns 0,
// or the error number of the write that failed (EIO for one that wrote nothing); `written` then
// tells how many bytes reached the descriptor before. The one write loop of both programs.
int write_all(int fd, std::string_view bytes, std::size_t& written);
int write_all(int fd, std::string_view bytes);

// Writes bytes to a descriptor, ignoring any failure (console and diagnostics are unchecked).
void write_unchecked(int fd, std::string_view bytes);

// The diagnostics of a run that ran out of memory, written from fixed text: nothing is allocated
// on the way, so the report cannot fail for want of memory itself.
inline constexpr std::string_view kMemoryExhaustionText =
    "Operating system error: Cannot allocate memory\nMemory allocation failed\n";
void report_memory_exhaustion(int fd);

}  // namespace korvadelin
