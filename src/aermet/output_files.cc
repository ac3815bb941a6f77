/*
 * Opens, reads, writes and removes the files of a run. The readers and FileWriter open through
 * open_checked, which keeps a descriptor only for a regular file. for_each_piece drives
 * read_whole_file, for_each_line and append_file, while LineReader holds a descriptor and is asked
 * for one line at a time. FileWriter changes its target in place; write_file_fresh fills a
 * neighbouring file and renames it. Errors travel as one int, an errno value or a code for the
 * kind of file, until they become an AermetError or are left in errno.
 */
#include "aermet/output_files.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "aermet/console_lines.h"
#include "aermet/interruption.h"
#include "run/failure.h"
#include "run/platform.h"

namespace korvadelin::aermet {
namespace {

// The code for a file of kind `kind` that is not a regular file, or 0 for a regular file.
int kind_code(platform::FileKind kind) {
  // A kind without a case of its own ends at kIsOtherKind, so nothing unknown passes for a regular
  // file.
  switch (kind) {
    case platform::FileKind::kRegular:
      return 0;
    case platform::FileKind::kFolder:
      return kIsFolder;
    case platform::FileKind::kFifo:
      return kIsFifo;
    case platform::FileKind::kDevice:
      return kIsDevice;
    case platform::FileKind::kOther:
      break;
  }
  return kIsOtherKind;
}

// Opens `path` with `flags` and O_NONBLOCK, so that a FIFO or device keeps no one waiting, and
// keeps the descriptor only for a regular file, which then blocks as usual.
int open_checked(const std::string& path, int flags, int& error) {
  const int fd = open_retrying(path, flags | O_NONBLOCK);
  if (fd < 0) {
    // Saved at once, because the status call below may change errno.
    error = errno;
    platform::FileStatus st;
    // With O_NOFOLLOW, open answers ELOOP when the path ends in a symbolic link.
    if (error == ELOOP && (flags & O_NOFOLLOW) != 0) error = kIsLink;
    // A FIFO without a reader is not opened for writing without waiting.
    if (error == ENXIO && platform::status_of_link(path, st) == 0) error = kind_code(st.kind);
    // A folder opened for reading: Windows refuses the open itself, where POSIX opens it.
    if (error == EISDIR && (flags & (O_WRONLY | O_RDWR)) == 0) error = kIsFolder;
    return -1;
  }
  platform::FileStatus st;
  // Asks about the open descriptor and not the path, so the answer holds for this very file even
  // if the name is given to another one meanwhile.
  const int status_error = platform::status_of_descriptor(fd, st);
  error = status_error != 0 ? status_error : kind_code(st.kind);
  // Applies to writing only, as FileWriter alone passes O_NOFOLLOW: bytes written under one name
  // would also change the file under its other names.
  if (error == 0 && (flags & O_NOFOLLOW) != 0 && st.links > 1) error = kHasOtherNames;
  if (error == 0) error = platform::set_blocking(fd);
  if (error != 0) {
    platform::close_file(fd);
    return -1;
  }
  return fd;
}

// Hands `visit` the bytes of `path` in pieces as they are read. Returns 0, or the error number
// (or code) of the open or read that failed.
int for_each_piece(const std::string& path, const std::function<void(std::string_view)>& visit) {
  int error = 0;
  struct Descriptor {
    int fd;
    ~Descriptor() {
      if (fd >= 0) ::close(fd);
    }
  } file{open_regular(path, error)};  // closed also when `visit` throws
  if (file.fd < 0) return error;
  char piece[kWriteBufferSize];
  for (;;) {
    const ssize_t got = ::read(file.fd, piece, sizeof piece);
    if (got < 0 && errno == EINTR) continue;
    // The return value is taken before `file` is destroyed, so the close cannot overwrite this
    // errno.
    if (got < 0) return errno;
    if (got == 0) return 0;
    // The view points into `piece`, which the next read overwrites; a visitor that needs the bytes
    // later must copy them.
    visit(std::string_view(piece, static_cast<std::size_t>(got)));
  }
}

}  // namespace

std::string file_error_text(int error) {
  // The codes for kinds of file share the int with errno values, so they must not equal any errno
  // that can arrive here.
  switch (error) {
    case kIsFolder:
      return "it is a folder, not a file";
    case kIsFifo:
      return "it is a FIFO, not a regular file";
    case kIsDevice:
      return "it is a device, not a regular file";
    case kIsOtherKind:
      return "it is not a regular file";
    case kIsLink:
      return "it is a symbolic link, which is never written through";
    case kHasOtherNames:
      return "it is a file with other names (hard links), which is never written over";
    default:
      return system_error_text(error);
  }
}

int open_regular(const std::string& path, int& error) {
  return open_checked(path, O_RDONLY, error);
}

void require_readable(const std::string& path) {
  int error = 0;
  // Really opens the file, which tests permission and kind together; nothing is read.
  const int fd = open_regular(path, error);
  if (fd < 0) throw AermetError{cannot_read(path, error)};
  ::close(fd);
}

FileWriter::FileWriter(std::string path, Making making) : path_(std::move(path)) {
  int error = 0;
  // O_TRUNC is left out on purpose: it would empty the file before its kind and links are checked.
  // With kNew, O_EXCL makes an existing file an error.
  const int fd =
      open_checked(path_, O_WRONLY | O_CREAT | O_NOFOLLOW | (making == kNew ? O_EXCL : 0), error);
  if (fd < 0) fail(error);
  file_.take(fd);
  // Emptied only now that it is known to be a regular file of one name.
  error = platform::cut_file(fd, 0);
  if (error != 0) fail(error);
  file_.buffer().reserve(kWriteBufferSize + 1024);
}

void FileWriter::fail(int error) const {
  throw AermetError{both_languages(qa::LineCode::kCannotWrite,
                                   {{"path", path_}, {"error", file_error_text(error)}})};
}

void FileWriter::written() {
  if (const int error = file_.written(); error != 0) fail(error);
}

void FileWriter::append_file(const std::string& path) {
  // A failed read comes back as an error number and names the source; a failed write throws from
  // written() inside the visitor and names the target.
  const int error = for_each_piece(path, [this](std::string_view piece) {
    file_.buffer().append(piece);
    written();
  });
  if (error != 0) throw AermetError{cannot_read(path, error)};
}

void FileWriter::close() {
  if (const int error = file_.close(); error != 0) fail(error);
}

// The old contents are cut before the new bytes are written, so a failure can leave the file empty
// or short; write_file_fresh avoids that.
void write_whole_file(const std::string& path, std::string_view bytes) {
  FileWriter file(path);
  file.buffer().append(bytes);
  file.close();
}

// The name `path` changes hands only in the final rename, so until then it keeps its earlier
// contents, and a failure leaves them in place.
void write_file_fresh(const std::string& path, std::string_view bytes) {
  const std::string temporary = path + ".partial";
  // Registered before the file exists, so that an interruption just after its creation finds it
  // listed.
  remove_on_interrupt(temporary);
  OutputFile file;
  int error = file.create_new(temporary);
  if (error == EEXIST) {
    // Left by a run that was stopped, or planted: removed (a link itself, not its target).
    remove_if_present(temporary);
    error = file.create_new(temporary);
  }
  // Each step runs only if those before it succeeded, and the first error is kept. Closing comes
  // before the rename, so an error that shows up only at close still prevents the replacement.
  if (error == 0 && (error = file.write(bytes)) == 0) error = file.close();
  if (error == 0) error = rename_over(temporary, path);
  if (error != 0) remove_if_present(temporary);
  forget_on_interrupt(temporary);
  if (error != 0) {
    throw AermetError{both_languages(qa::LineCode::kCannotWrite,
                                     {{"path", path}, {"error", system_error_text(error)}})};
  }
}

std::optional<std::string> read_whole_file(const std::string& path) {
  std::string text;
  const int error = for_each_piece(path, [&text](std::string_view piece) { text.append(piece); });
  if (error == 0) return text;
  // Set last, since closing the file may have changed errno. An empty file gives an empty string,
  // not nullopt.
  errno = error;
  return std::nullopt;
}

// Visits the lines without their '\n', each cut to `longest` bytes. With 5 and the pieces "abc"
// and "defg\nxy\n", `pending` grows from "abc" to "abcde", which is visited, and "xy" follows
// straight from the piece.
bool for_each_line(const std::string& path, const std::function<void(std::string_view)>& visit,
                   std::size_t longest) {
  std::string pending;  // the start of a line that goes on in the next piece
  const auto keep = [&pending, longest](std::string_view part) {
    // Drops what goes beyond `longest`, so a huge line cannot fill the memory.
    if (pending.size() < longest) pending.append(part.substr(0, longest - pending.size()));
  };
  const int error = for_each_piece(path, [&](std::string_view rest) {
    for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
      if (pending.empty()) {
        visit(rest.substr(0, std::min(end, longest)));
      } else {
        keep(rest.substr(0, end));
        visit(pending);
        pending.clear();
      }
      rest.remove_prefix(end + 1);
    }
    keep(rest);
  });
  if (error != 0) {
    errno = error;
    return false;
  }
  // The last line may lack its '\n'. A file that ends in one gives no extra empty line.
  if (!pending.empty()) visit(pending);
  return true;
}

LineReader::LineReader(const std::string& path) : path_(path) {
  int error = 0;
  fd_ = open_regular(path, error);
  if (fd_ < 0) throw AermetError{cannot_read(path_, error)};
}

// The constructor throws when the open fails, so a descriptor is always open here.
LineReader::~LineReader() { ::close(fd_); }

// Returns the next line without its '\n', or nullopt after the last. The view points into pending_
// and holds only until the next call, which may erase or move the text.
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
    // Drops the lines already returned, so the buffer holds just the unfinished line and the new
    // piece.
    pending_.erase(0, start_);
    start_ = 0;
    char piece[kWriteBufferSize];
    const ssize_t got = ::read(fd_, piece, sizeof piece);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw AermetError{cannot_read(path_, errno)};
    // Nothing is appended then; the next round returns a last line without '\n', or nullopt.
    if (got == 0) at_end_ = true;
    pending_.append(piece, static_cast<std::size_t>(got));
  }
}

std::string cannot_read(const std::string& path, int error) {
  return both_languages(qa::LineCode::kCannotRead,
                        {{"path", path}, {"error", file_error_text(error)}});
}

// The outcome is ignored: write_file_fresh calls this while it already has an error to report.
void remove_if_present(const std::string& path) noexcept { platform::remove_file(path); }

void make_output_dir(const std::string& dir) {
  platform::FileStatus st;
  // Any failure of this call, not just an absent folder, leads on to make_folder, whose error is
  // the one reported.
  if (platform::status_of_path(dir, st) == 0) {
    if (st.kind != platform::FileKind::kFolder) {
      throw AermetError{both_languages(qa::LineCode::kNotAFolder, {{"dir", dir}})};
    }
    return;
  }
  if (const int error = platform::make_folder(dir); error != 0) {
    throw AermetError{both_languages(qa::LineCode::kCannotCreate,
                                     {{"dir", dir}, {"error", system_error_text(error)}})};
  }
}

std::vector<std::string> existing_names(const std::string& dir,
                                        std::span<const std::string> names) {
  std::vector<std::string> found;
  for (const std::string& name : names) {
    platform::FileStatus st;
    if (platform::status_of_link(dir + '/' + name, st) == 0) found.push_back(name);
  }
  return found;
}

void remove_names(const std::string& dir, std::span<const std::string> names) {
  for (const std::string& name : names) {
    const std::string path = dir + '/' + name;
    // A name that is already absent is no error. At the first real failure the names before it are
    // already gone.
    if (const int error = platform::remove_file(path); error != 0 && error != ENOENT) {
      throw AermetError{both_languages(qa::LineCode::kCannotRemove,
                                       {{"path", path}, {"error", system_error_text(error)}})};
    }
  }
}

RunFiles::~RunFiles() {
  if (keep_) return;
  // Errors are ignored, as a destructor has no one to tell and some of the files may never have
  // been made.
  for (const std::string& path : paths_) platform::remove_file(path);
}

std::string RunFiles::path(const std::string& name) {
  // Noted before the caller creates the file, so that one left half written is removed too.
  paths_.push_back(dir_ + '/' + name);
  return paths_.back();
}

}  // namespace korvadelin::aermet
