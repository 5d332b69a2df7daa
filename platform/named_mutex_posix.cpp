// Named mutex as an flock()ed lock file.

#include "platform/named_mutex_posix.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

std::string named_mutex_path(const std::string& name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime != '\0') return std::string(runtime) + "/" + name + ".lock";
  std::error_code error;
  std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (error) temp = "/tmp";
  return (temp / (name + "-" + std::to_string(getuid()) + ".lock")).string();
}

NamedMutex::NamedMutex(const std::string& name) {
  // Close-on-exec: a server started by the manager must not keep the lock alive.
  fd_ = open(named_mutex_path(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) return;
  if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    outcome_ = NamedMutexOutcome::Owned;
  } else if (errno == EWOULDBLOCK) {
    outcome_ = NamedMutexOutcome::AlreadyExists;
  }
}

NamedMutex::~NamedMutex() {
  if (fd_ >= 0) close(fd_);
}
