#include "aermet/private_files.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>

#include "aermet/console_lines.h"
#include "aermet/interruption.h"
#include "aermet/output_files.h"
#include "run/failure.h"
#include "run/output_file.h"
#include "run/platform.h"

namespace korvadelin::aermet {
namespace {

std::string refusal_of_busy(const std::string& dir) {
  return both_languages(qa::LineCode::kFolderBusy, {{"dir", dir}});
}

bool same_file(int fd, const std::string& path) {
  platform::FileStatus held;
  platform::FileStatus named;
  return platform::status_of_descriptor(fd, held) == 0 &&
         platform::status_of_link(path, named) == 0 && held.identity == named.identity;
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
    platform::FileStatus st;
    if (platform::status_of_descriptor(fd_, st) != 0 || st.kind != platform::FileKind::kRegular) {
      platform::close_file(fd_);
      fd_ = -1;
      throw AermetError{
          both_languages(qa::LineCode::kLockNotRegular, {{"dir", dir}, {"path", path_}})};
    }
    if (const int error = platform::lock_file(fd_); error != 0) {
      platform::close_file(fd_);
      fd_ = -1;
      if (error == EWOULDBLOCK) throw AermetError{refusal_of_busy(dir)};
      throw AermetError{both_languages(qa::LineCode::kLockFailed,
                                       {{"dir", dir}, {"error", system_error_text(error)}})};
    }
    if (same_file(fd_, path_)) break;
    platform::close_file(fd_);
  }
  remove_on_interrupt(path_);
}

FolderLock::~FolderLock() {
  if (fd_ < 0) return;
  forget_on_interrupt(path_);
  platform::remove_file(path_);
  platform::close_file(fd_);
#ifdef _WIN32
  // Windows removes no file while it is open, so the name went only now; it still fails while
  // another run holds the file open, whose lock then stays under its name.
  platform::remove_file(path_);
#endif
}

ScratchFolder::ScratchFolder(const std::string& parent, const std::string& prefix,
                             qa::LineCode purpose) {
  std::string pattern = parent + '/' + prefix + "XXXXXX";
  InterruptsHeld held;  // made and noted as one step
  if (const int error = platform::make_private_folder(pattern); error != 0) {
    throw AermetError{
        both_languages(qa::LineCode::kCannotMakeScratch, {{"parent", parent},
                                                          {"purpose", qa::phrase(purpose)},
                                                          {"error", system_error_text(error)}})};
  }
  path_ = pattern;
  remove_folder_on_interrupt(path_);
}

ScratchFolder::~ScratchFolder() {
  remove_folder_and_files(path_.c_str());
  forget_on_interrupt(path_);
}

std::string temporary_folder() { return platform::temporary_folder(); }

}  // namespace korvadelin::aermet
