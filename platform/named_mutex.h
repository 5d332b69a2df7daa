#pragma once
// A named mutex as the manager uses it: one owner per user at a time. On POSIX it
// is an exclusive lock on a lock file named after it, in a folder that only the
// user can enter; the lock ends with the process, however the process ends.

#include <string>

enum class NamedMutexOutcome { Owned, AlreadyExists, Failed };

// Why a lock could not be had (Failed).
enum class NamedMutexFailure {
  None,
  FolderOfAnotherUser,  // the folder belongs to someone else
  FolderOpenToOthers,   // others may enter or write the folder
  NotAFolder,           // a file or symbolic link stands in its place
  SystemError,          // the C library's error number tells
};

// Owns the lock file; the lock is held until this object (or the process) ends.
class NamedMutex {
 public:
  explicit NamedMutex(const std::string& name);
  ~NamedMutex();
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

  NamedMutexOutcome outcome() const { return outcome_; }
  NamedMutexFailure failure() const { return failure_; }
  // The error number behind SystemError.
  int error_number() const { return error_number_; }

 private:
  int fd_ = -1;
  NamedMutexOutcome outcome_ = NamedMutexOutcome::Failed;
  NamedMutexFailure failure_ = NamedMutexFailure::None;
  int error_number_ = 0;
};

// The folder of a named mutex's lock file: XDG_RUNTIME_DIR, which is the user's
// own, else "<name>-<uid>" in the temporary directory, made for the user alone.
std::string named_mutex_folder(const std::string& name);
// The lock file: "<name>.lock" in that folder.
std::string named_mutex_path(const std::string& name);
