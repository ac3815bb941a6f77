// The files a run keeps to itself: the lock that lets one run at a time use a run folder, and the
// private scratch folders where its passing files live, made so that no user file can have their
// names and removed on every exit, also when SIGINT or SIGTERM stops the run.
#pragma once

#include <string>

#include "qa/lines.h"

namespace korvadelin::aermet {

// The lock file that a run, or a check, holds in its folder.
inline constexpr const char* kLockFile = ".korvadelin-aermet.lock";

// Holds the lock on the folder `dir` for its lifetime: an flock on kLockFile, which the kernel
// drops with the process, so that a run that was killed never blocks the next one.
class FolderLock {
 public:
  // Throws AermetError naming `dir` when another run holds it. A folder in which the lock file
  // cannot be made is refused too, unless `read_only_ok`: a check of a read-only folder goes on
  // without the lock, since no run can write there either.
  FolderLock(const std::string& dir, bool read_only_ok);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  std::string path_;
  int fd_ = -1;
};

// A scratch folder made anew in `parent` under a name that starts with `prefix` and ends in
// random letters, readable by the user alone; removed with its files when the object ends.
class ScratchFolder {
 public:
  // Throws AermetError with `purpose` (words of the catalogue) when it cannot be made.
  ScratchFolder(const std::string& parent, const std::string& prefix, qa::LineCode purpose);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The folder for the scratch folders of a program that has no run folder yet: TMPDIR, else /tmp.
std::string temporary_folder();

}  // namespace korvadelin::aermet
