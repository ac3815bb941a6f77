#include "aermet/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "run/failure.h"

namespace korvadelin::aermet {
namespace {

constexpr mode_t kFolderMode = 0777;

}  // namespace

FileWriter::FileWriter(std::string path) : path_(std::move(path)) {
  if (const int error = file_.create(path_); error != 0) fail(error);
  file_.buffer().reserve(kWriteBufferSize + 1024);
}

void FileWriter::fail(int error) const {
  throw AermetError{"cannot write '" + path_ + "': " + system_error_text(error) + "\n  無法寫入 " +
                    path_};
}

void FileWriter::written() {
  if (const int error = file_.written(); error != 0) fail(error);
}

void FileWriter::append_file(const std::string& path) {
  const int fd = open_retrying(path, O_RDONLY);
  if (fd < 0) {
    throw AermetError{"cannot read '" + path + "': " + system_error_text(errno) + "\n  無法讀取 " +
                      path};
  }
  char piece[kWriteBufferSize];
  for (;;) {
    const ssize_t got = ::read(fd, piece, sizeof piece);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      ::close(fd);
      throw AermetError{"cannot read '" + path + "': " + system_error_text(error) +
                        "\n  無法讀取 " + path};
    }
    if (got == 0) break;
    file_.buffer().append(piece, static_cast<std::size_t>(got));
    written();
  }
  ::close(fd);
}

void FileWriter::close() {
  if (const int error = file_.close(); error != 0) fail(error);
}

void write_whole_file(const std::string& path, std::string_view bytes) {
  FileWriter file(path);
  file.buffer().append(bytes);
  file.close();
}

std::optional<std::string> read_whole_file(const std::string& path) {
  std::string text;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return text;
}

bool for_each_line(const std::string& path, const std::function<void(std::string_view)>& visit) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string pending;  // the start of a line that goes on in the next piece
  char piece[64 * 1024];
  bool read_all = true;
  for (;;) {
    const ssize_t got = ::read(fd, piece, sizeof piece);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      read_all = got == 0;
      break;
    }
    std::string_view rest(piece, static_cast<std::size_t>(got));
    for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
      if (pending.empty()) {
        visit(rest.substr(0, end));
      } else {
        pending.append(rest.substr(0, end));
        visit(pending);
        pending.clear();
      }
      rest.remove_prefix(end + 1);
    }
    pending.append(rest);
  }
  ::close(fd);
  if (read_all && !pending.empty()) visit(pending);
  return read_all;
}

void make_output_dir(const std::string& dir) {
  struct stat st;
  if (::stat(dir.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) {
      throw AermetError{"'" + dir + "' is not a folder\n  " + dir + " 不是資料夾"};
    }
    return;
  }
  if (::mkdir(dir.c_str(), kFolderMode) != 0) {
    throw AermetError{"cannot create '" + dir + "': " + system_error_text(errno) +
                      "\n  無法建立資料夾 " + dir};
  }
}

std::vector<std::string> existing_names(const std::string& dir,
                                        std::span<const std::string> names) {
  std::vector<std::string> found;
  for (const std::string& name : names) {
    struct stat st;
    if (::lstat((dir + '/' + name).c_str(), &st) == 0) found.push_back(name);
  }
  return found;
}

void remove_names(const std::string& dir, std::span<const std::string> names) {
  for (const std::string& name : names) {
    const std::string path = dir + '/' + name;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
      throw AermetError{"cannot remove '" + path + "' of an earlier run: " +
                        system_error_text(errno) + "\n  無法移除先前執行的檔案 " + path};
    }
  }
}

RunFiles::~RunFiles() {
  if (keep_) return;
  for (const std::string& path : paths_) ::unlink(path.c_str());
}

std::string RunFiles::path(const std::string& name) {
  paths_.push_back(dir_ + '/' + name);
  return paths_.back();
}

}  // namespace korvadelin::aermet
