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

// Hands `visit` the bytes of `path` in pieces as they are read. Returns 0, or the error number of
// the open or read that failed.
int for_each_piece(const std::string& path, const std::function<void(std::string_view)>& visit) {
  struct Descriptor {
    int fd;
    ~Descriptor() {
      if (fd >= 0) ::close(fd);
    }
  } file{open_retrying(path, O_RDONLY)};  // closed also when `visit` throws
  if (file.fd < 0) return errno;
  char piece[kWriteBufferSize];
  for (;;) {
    const ssize_t got = ::read(file.fd, piece, sizeof piece);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    visit(std::string_view(piece, static_cast<std::size_t>(got)));
  }
}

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
  const int error = for_each_piece(path, [this](std::string_view piece) {
    file_.buffer().append(piece);
    written();
  });
  if (error != 0) {
    throw AermetError{"cannot read '" + path + "': " + system_error_text(error) + "\n  無法讀取 " +
                      path};
  }
}

void FileWriter::close() {
  if (const int error = file_.close(); error != 0) fail(error);
}

void write_whole_file(const std::string& path, std::string_view bytes) {
  FileWriter file(path);
  file.buffer().append(bytes);
  file.close();
}

void write_file_fresh(const std::string& path, std::string_view bytes) {
  const std::string temporary = path + ".partial";
  const auto fail = [&path](int error) {
    throw AermetError{"cannot write '" + path + "': " + system_error_text(error) + "\n  無法寫入 " +
                      path};
  };
  OutputFile file;
  int error = file.create_new(temporary);
  if (error == EEXIST) {
    // Left by a run that was stopped, or planted: removed (a link itself, not its target).
    remove_if_present(temporary);
    OutputFile again;
    error = again.create_new(temporary);
    if (error != 0) fail(error);
    if ((error = again.write(bytes)) != 0 || (error = again.close()) != 0) {
      remove_if_present(temporary);
      fail(error);
    }
  } else if (error != 0) {
    fail(error);
  } else if ((error = file.write(bytes)) != 0 || (error = file.close()) != 0) {
    remove_if_present(temporary);
    fail(error);
  }
  if ((error = rename_over(temporary, path)) != 0) {
    remove_if_present(temporary);
    fail(error);
  }
}

std::optional<std::string> read_whole_file(const std::string& path) {
  std::string text;
  const int error = for_each_piece(path, [&text](std::string_view piece) { text.append(piece); });
  if (error == 0) return text;
  errno = error;
  return std::nullopt;
}

bool for_each_line(const std::string& path, const std::function<void(std::string_view)>& visit) {
  std::string pending;  // the start of a line that goes on in the next piece
  const int error = for_each_piece(path, [&](std::string_view rest) {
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
  });
  if (error != 0) return false;
  if (!pending.empty()) visit(pending);
  return true;
}

LineReader::LineReader(const std::string& path) : path_(path), fd_(open_retrying(path, O_RDONLY)) {
  if (fd_ < 0) {
    throw AermetError{"cannot read '" + path_ + "': " + system_error_text(errno) + "\n  無法讀取 " +
                      path_};
  }
}

LineReader::~LineReader() { ::close(fd_); }

std::optional<std::string_view> LineReader::next() {
  for (;;) {
    const std::size_t end = pending_.find('\n', start_);
    if (end != std::string::npos) {
      const std::string_view line(pending_.data() + start_, end - start_);
      start_ = end + 1;
      return line;
    }
    if (at_end_) {
      if (start_ >= pending_.size()) return std::nullopt;
      const std::string_view line(pending_.data() + start_, pending_.size() - start_);
      start_ = pending_.size();
      return line;
    }
    pending_.erase(0, start_);
    start_ = 0;
    char piece[kWriteBufferSize];
    const ssize_t got = ::read(fd_, piece, sizeof piece);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      throw AermetError{"cannot read '" + path_ + "': " + system_error_text(errno) +
                        "\n  無法讀取 " + path_};
    }
    if (got == 0) at_end_ = true;
    pending_.append(piece, static_cast<std::size_t>(got));
  }
}

void remove_if_present(const std::string& path) noexcept { ::unlink(path.c_str()); }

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
