#define _CRT_RAND_S  // rand_s, the system's random numbers
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "run/platform.h"

namespace korvadelin::platform {
namespace {

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// The C library's error number for a system error code, for the few calls made past the C
// library; the others set errno themselves.
int errno_of(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    default:
      return EIO;
  }
}

FileKind kind_of(unsigned short mode) {
  if ((mode & _S_IFMT) == _S_IFREG) return FileKind::kRegular;
  if ((mode & _S_IFMT) == _S_IFDIR) return FileKind::kFolder;
  if ((mode & _S_IFMT) == _S_IFIFO) return FileKind::kFifo;
  if ((mode & _S_IFMT) == _S_IFCHR) return FileKind::kDevice;
  return FileKind::kOther;
}

// The identity and link count of an open file: its volume's serial number and its index there.
void identify(HANDLE handle, FileStatus& status) {
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileInformationByHandle(handle, &information) == 0) return;
  status.identity.device = information.dwVolumeSerialNumber;
  status.identity.inode =
      (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
  status.links = information.nNumberOfLinks;
}

// The status of `path`; `link` asks for a symbolic link or junction itself.
int status_of_name(const std::string& path, FileStatus& status, bool link) {
  const std::wstring name = wide(path);
  struct _stat64 st;
  if (_wstat64(name.c_str(), &st) != 0) {
    // _wstat64 does not look at a dangling link; it is a file of its own for the link asked.
    if (!link) return errno;
  } else {
    status = {};
    status.kind = kind_of(st.st_mode);
    status.size = static_cast<std::uint64_t>(st.st_size);
    status.modified = st.st_mtime;
  }
  // FILE_FLAG_BACKUP_SEMANTICS opens folders too; nothing is read or written.
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (link ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
  HANDLE handle =
      CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return errno_of(GetLastError());
  if (link) {
    FILE_ATTRIBUTE_TAG_INFO tag;
    if (GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) != 0 &&
        (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      status.kind = FileKind::kOther;
    }
  }
  identify(handle, status);
  CloseHandle(handle);
  return 0;
}

// The error POSIX gives where Windows says less: a folder opened is access denied there, and a
// path through a file rather than a folder is a path not found.
int posix_open_error(int error, const std::string& path) {
  FileStatus status;
  if (error == EACCES) {
    const bool folder =
        status_of_name(path, status, false) == 0 && status.kind == FileKind::kFolder;
    return folder ? EISDIR : error;
  }
  if (error != ENOENT) return error;
  for (std::size_t end = path.find_last_of("/\\"); end != std::string::npos && end > 0;
       end = path.find_last_of("/\\", end - 1)) {
    if (status_of_name(path.substr(0, end), status, false) == 0) {
      return status.kind == FileKind::kFolder ? ENOENT : ENOTDIR;
    }
  }
  return ENOENT;
}

bool is_process_command_line(int argc, const char* const* argv) {
  if (argc != __argc) return false;
  for (int n = 0; n < argc; ++n) {
    if (std::strcmp(argv[n], __argv[n]) != 0) return false;
  }
  return true;
}

}  // namespace

std::wstring wide(const std::string& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int count = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring result(static_cast<std::size_t>(count), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, result.data(), count);
  return result;
}

std::string narrow(const wchar_t* text, std::size_t length) {
  if (length == 0) return {};
  const int size = static_cast<int>(length);
  const int count = WideCharToMultiByte(CP_UTF8, 0, text, size, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(count), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, size, result.data(), count, nullptr, nullptr);
  return result;
}

int status_of_path(const std::string& path, FileStatus& status) {
  return status_of_name(path, status, false);
}

int status_of_link(const std::string& path, FileStatus& status) {
  return status_of_name(path, status, true);
}

int status_of_descriptor(int fd, FileStatus& status) {
  struct _stat64 st;
  if (_fstat64(fd, &st) != 0) return errno;
  status = {};
  status.kind = kind_of(st.st_mode);
  status.size = static_cast<std::uint64_t>(st.st_size);
  status.modified = st.st_mtime;
  if (GetFileType(handle_of(fd)) == FILE_TYPE_DISK) identify(handle_of(fd), status);
  return 0;
}

int open_file(const std::string& path, int flags) {
  int fd = -1;
  // Shared for reading and writing, as a POSIX open is: an editor or a second reader may hold
  // the file too.
  const errno_t error = _wsopen_s(&fd, wide(path).c_str(), flags | _O_BINARY | _O_NOINHERIT,
                                  _SH_DENYNO, _S_IREAD | _S_IWRITE);
  if (error != 0) {
    errno = posix_open_error(error, path);
    return -1;
  }
  return fd;
}

int move_off_standard(int fd) {
  // The C library hands out the lowest free descriptor: taking copies until one lies above the
  // standard ones, then closing the others.
  int copies[3] = {-1, -1, -1};
  int moved = fd;
  for (int n = 0; n < 3 && moved >= 0 && moved <= 2; ++n) {
    copies[n] = moved;
    moved = _dup(fd);
  }
  const int error = errno;
  for (int copy : copies) {
    if (copy >= 0 && copy != moved) _close(copy);
  }
  errno = error;
  return moved;
}

std::int64_t read_some(int fd, char* data, std::size_t size) {
  const unsigned int piece = size > INT_MAX ? INT_MAX : static_cast<unsigned int>(size);
  const int got = _read(fd, data, piece);
  return got >= 0 ? got : -errno;
}

std::int64_t write_some(int fd, const char* data, std::size_t size) {
  const unsigned int piece = size > INT_MAX ? INT_MAX : static_cast<unsigned int>(size);
  DWORD mode = 0;
  HANDLE handle = handle_of(fd);
  if (GetConsoleMode(handle, &mode) != 0) {
    // A console shows UTF-16 text whatever its code page; the bytes are whole UTF-8 lines.
    const std::wstring text = wide(std::string(data, piece));
    DWORD done = 0;
    if (WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &done, nullptr) == 0) {
      errno = errno_of(GetLastError());
      return -1;
    }
    return piece;
  }
  return _write(fd, data, piece);
}

int cut_file(int fd, std::uint64_t size) {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(size);
  HANDLE handle = handle_of(fd);
  LARGE_INTEGER was;
  LARGE_INTEGER none{};
  if (SetFilePointerEx(handle, none, &was, FILE_CURRENT) == 0 ||
      SetFilePointerEx(handle, at, nullptr, FILE_BEGIN) == 0 || SetEndOfFile(handle) == 0) {
    return errno_of(GetLastError());
  }
  return SetFilePointerEx(handle, was, nullptr, FILE_BEGIN) != 0 ? 0 : errno_of(GetLastError());
}

int lock_file(int fd) {
  OVERLAPPED at{};
  if (LockFileEx(handle_of(fd), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                 MAXDWORD, &at) != 0) {
    return 0;
  }
  const DWORD code = GetLastError();
  return code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING ? EWOULDBLOCK : errno_of(code);
}

int set_blocking(int) { return 0; }  // no open of this build waits, nor is made not to

int make_folder(const std::string& path) { return _wmkdir(wide(path).c_str()) == 0 ? 0 : errno; }

int make_private_folder(std::string& pattern) {
  constexpr std::size_t kRandom = 6;
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  constexpr int kTries = 100;
  if (pattern.size() < kRandom) return EINVAL;
  for (int n = 0; n < kTries; ++n) {
    for (std::size_t at = pattern.size() - kRandom; at < pattern.size(); ++at) {
      unsigned int value = 0;
      if (rand_s(&value) != 0) return EIO;
      pattern[at] = kLetters[value % (sizeof kLetters - 1)];
    }
    // A new folder inherits its parent's access list: under the user's own profile (the
    // temporary folder) it is the user's alone.
    if (_wmkdir(wide(pattern).c_str()) == 0) return 0;
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int close_file(int fd) { return _close(fd) == 0 ? 0 : errno; }

int rename_file(const std::string& from, const std::string& to) {
  if (MoveFileExW(wide(from).c_str(), wide(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED) != 0) {
    return 0;
  }
  return errno_of(GetLastError());
}

int remove_file(const std::string& path) { return _wunlink(wide(path).c_str()) == 0 ? 0 : errno; }

std::wstring command_line(const std::vector<std::string>& arguments) {
  std::wstring line;
  for (const std::string& argument : arguments) {
    if (!line.empty()) line += L' ';
    const std::wstring text = wide(argument);
    // Quoted when it is empty or holds a blank or a quote; backslashes are doubled before a
    // quote and before the closing quote, and only there.
    if (!text.empty() && text.find_first_of(L" \t\"") == std::wstring::npos) {
      line += text;
      continue;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (wchar_t ch : text) {
      if (ch == L'\\') {
        ++backslashes;
        continue;
      }
      line.append(ch == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
      backslashes = 0;
      line += ch;
    }
    line.append(2 * backslashes, L'\\');
    line += L'"';
  }
  return line;
}

std::string temporary_folder() {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) return ".";
  // Without its closing backslash, as the caller joins names with '/'.
  const std::size_t end = folder[length - 1] == L'\\' ? length - 1 : length;
  return narrow(folder, end);
}

std::tm utc_time(std::time_t time) {
  std::tm parts{};
  gmtime_s(&parts, &time);
  return parts;
}

void prepare_process() {
  // Bytes as written, LF staying LF, as the formats require.
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
  _setmode(2, _O_BINARY);
  SetConsoleOutputCP(CP_UTF8);
}

Arguments::Arguments(int argc, const char* const* argv) : count_(argc), values_(argv) {
  // Only the process's own command line is read again (the C library's start-up hands main a
  // copy of its narrow arguments): a run made inside another program (a test) keeps the
  // arguments it was given, which are UTF-8 already.
  if (!is_process_command_line(argc, argv)) return;
  int count = 0;
  wchar_t** wide_arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide_arguments == nullptr) return;
  for (int n = 0; n < count; ++n) {
    texts_.push_back(narrow(wide_arguments[n], std::wcslen(wide_arguments[n])));
  }
  LocalFree(wide_arguments);
  for (const std::string& text : texts_) pointers_.push_back(text.c_str());
  pointers_.push_back(nullptr);
  count_ = count;
  values_ = pointers_.data();
}

}  // namespace korvadelin::platform
