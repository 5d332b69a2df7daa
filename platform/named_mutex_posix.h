#pragma once
// A named mutex as the manager uses it: one owner per user at a time. On POSIX it
// is an exclusive lock on a lock file named after it in the user's runtime
// directory; the lock ends with the process, however the process ends.

#include <string>

enum class NamedMutexOutcome { Owned, AlreadyExists, Failed };

// Owns the lock file; the lock is held until this object (or the process) ends.
class NamedMutex {
 public:
  explicit NamedMutex(const std::string& name);
  ~NamedMutex();
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

  NamedMutexOutcome outcome() const { return outcome_; }

 private:
  int fd_ = -1;
  NamedMutexOutcome outcome_ = NamedMutexOutcome::Failed;
};

// The lock file of a named mutex: "<name>.lock" in XDG_RUNTIME_DIR, which is the
// user's own; in the shared temporary directory the user id is part of the name.
std::string named_mutex_path(const std::string& name);
