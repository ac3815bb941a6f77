// Base (used by the unit files, the output files, the console and the program entry; includes no
// phase): what differs between the operating systems the programs run on, behind one interface.
// POSIX systems are served by platform_posix.cc, Windows by platform_windows.cc. Paths are UTF-8
// on both; errors are reported as the C library's error numbers on both, so that the failure
// rules word them alike.
#pragma once

#include <fcntl.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#ifdef _WIN32
// Open flags that Windows has no counterpart of, taken as none: a file made with O_EXCL is never
// reached through a link planted there, and no open there waits on a FIFO's other end.
#define O_NOFOLLOW 0
#define O_NONBLOCK 0
#endif

namespace korvadelin {

// Which file a path or descriptor stands for, whatever the name it is reached by: the device
// and inode numbers on POSIX, the volume serial number and file index on Windows.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

namespace platform {

enum class FileKind { kRegular, kFolder, kFifo, kDevice, kOther };

struct FileStatus {
  FileIdentity identity;
  FileKind kind = FileKind::kOther;
  std::uint64_t size = 0;
  std::uint64_t links = 1;    // names the file has
  std::int64_t modified = 0;  // seconds since 1970 of the last change
};

// The status of the file `path` names (a link followed), of the link itself, or of an open
// descriptor. Return 0 or the error number.
int status_of_path(const std::string& path, FileStatus& status);
int status_of_link(const std::string& path, FileStatus& status);
int status_of_descriptor(int fd, FileStatus& status);

// Opens `path` with the C library's `flags`, close-on-exec (not inherited by a program started),
// binary, other programs free to read and write it meanwhile; a file created gets mode 0666
// before the process's file-creation mask. An open interrupted by a signal is tried again.
// Returns the descriptor, or -1 with errno set.
int open_file(const std::string& path, int flags);
// A descriptor for the file of `fd` that is not a standard one (0, 1, 2), `fd` closed. Returns
// it, or -1 with errno set.
int move_off_standard(int fd);
// Reads up to `size` bytes: the count, 0 at the end, or -errno.
std::int64_t read_some(int fd, char* data, std::size_t size);
// Writes some of `size` bytes: the count, or -1 with errno set. On Windows a console is written
// as UTF-16 text (the bytes are UTF-8), so that Chinese shows whatever the console's code page.
std::int64_t write_some(int fd, const char* data, std::size_t size);
// Cuts the file of `fd` to `size` bytes. Returns 0 or the error number.
int cut_file(int fd, std::uint64_t size);
// Takes an exclusive lock on the whole file of `fd` without waiting, held until the descriptor
// is closed or the process ends. Returns 0, EWOULDBLOCK when another holds it, or the error.
int lock_file(int fd);
// Makes reads and writes of `fd`, opened with O_NONBLOCK, wait again. Returns 0 or the error.
int set_blocking(int fd);
// Makes the folder `path`. Returns 0 or the error number.
int make_folder(const std::string& path);
// Makes a new folder, readable by the user alone, named `pattern` with its last six characters
// (XXXXXX) replaced by random ones, and leaves its name in `pattern`. Returns 0 or the error.
int make_private_folder(std::string& pattern);
// Closes `fd`. Returns 0 or the error number.
int close_file(int fd);
// Renames `from` to `to`, replacing whatever `to` names. Returns 0 or the error number.
int rename_file(const std::string& from, const std::string& to);
// Removes the file `path`. Returns 0 or the error number.
int remove_file(const std::string& path);

// The folder for temporary files: TMPDIR or /tmp on POSIX, the user's own (GetTempPathW) on
// Windows.
std::string temporary_folder();

// The calendar parts of `time` in UTC.
std::tm utc_time(std::time_t time);

// Sets the process up before a program's run: a reader that has gone away (a closed pipe) gives
// an error rather than ending the process; on Windows, the standard streams are binary and the
// console shows UTF-8.
void prepare_process();

// The command line as UTF-8, whatever the system's code page: on POSIX the arguments as given,
// on Windows, for the arguments of main, read again from the system's wide-character command line.
class Arguments {
 public:
  Arguments(int argc, const char* const* argv);
  int count() const { return count_; }
  const char* const* values() const { return values_; }

 private:
  int count_;
  const char* const* values_;
  std::vector<std::string> texts_;
  std::vector<const char*> pointers_;
};

#ifdef _WIN32
// UTF-8 to UTF-16 and back, for the system's wide-character calls. Bytes that are not UTF-8
// become U+FFFD, so that such a name names no file rather than another one.
std::wstring wide(const std::string& text);
std::string narrow(const wchar_t* text, std::size_t length);

// The command line of a program started with `arguments` (its own path first), each quoted as
// the C library's parser (CommandLineToArgvW) reads it back: for CreateProcessW, which takes one
// line where POSIX takes a vector.
std::wstring command_line(const std::vector<std::string>& arguments);
#endif

}  // namespace platform
}  // namespace korvadelin
