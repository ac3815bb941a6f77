#include "aermet/private_files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "aermet/console_lines.h"
#include "aermet/interruption.h"
#include "aermet/output_files.h"
#include "run/failure.h"
#include "run/output_file.h"

namespace korvadelin::aermet {
namespace {

std::string refusal_of_busy(const std::string& dir) {
  return both_languages(qa::LineCode::kFolderBusy, {{"dir", dir}});
}

bool same_file(int fd, const std::string& path) {
  struct stat held;
  struct stat named;
  return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         identity_of(held) == identity_of(named);
}

}  // namespace

FolderLock::FolderLock(const std::string& dir, bool read_only_ok) : path_(dir + '/' + kLockFile) {
  // A run that ends removes its lock file: the lock taken is kept only when the file still has
  // its name, else a run that opened it before it went would share the folder with one after.
  for (;;) {
    fd_ = open_retrying(path_, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK);
    if (fd_ < 0) {
      const int error = errno;
      if (read_only_ok && (error == EACCES || error == EROFS || error == EPERM)) return;
      throw AermetError{
          both_languages(qa::LineCode::kLockCannotCreate,
                         {{"dir", dir},
                          {"path", path_},
                          {"error", file_error_text(error == ELOOP ? kIsLink : error)}})};
    }
    struct stat st;
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd_);
      fd_ = -1;
      throw AermetError{
          both_languages(qa::LineCode::kLockNotRegular, {{"dir", dir}, {"path", path_}})};
    }
    int got;
    while ((got = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (got != 0) {
      const int error = errno;
      ::close(fd_);
      fd_ = -1;
      if (error == EWOULDBLOCK) throw AermetError{refusal_of_busy(dir)};
      throw AermetError{both_languages(qa::LineCode::kLockFailed,
                                       {{"dir", dir}, {"error", system_error_text(error)}})};
    }
    if (same_file(fd_, path_)) break;
    ::close(fd_);
  }
  remove_on_interrupt(path_);
}

FolderLock::~FolderLock() {
  if (fd_ < 0) return;
  forget_on_interrupt(path_);
  ::unlink(path_.c_str());
  ::close(fd_);
}

ScratchFolder::ScratchFolder(const std::string& parent, const std::string& prefix,
                             qa::LineCode purpose) {
  std::string pattern = parent + '/' + prefix + "XXXXXX";
  InterruptsHeld held;  // made and noted as one step
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw AermetError{
        both_languages(qa::LineCode::kCannotMakeScratch, {{"parent", parent},
                                                          {"purpose", qa::phrase(purpose)},
                                                          {"error", system_error_text(errno)}})};
  }
  path_ = pattern;
  remove_folder_on_interrupt(path_);
}

ScratchFolder::~ScratchFolder() {
  remove_folder_and_files(path_.c_str());
  forget_on_interrupt(path_);
}

std::string temporary_folder() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

}  // namespace korvadelin::aermet
