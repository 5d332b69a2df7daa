// Named mutex as an flock()ed lock file in a private folder.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/named_mutex.h"

namespace {

const char* runtime_folder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime != nullptr && *runtime != '\0' ? runtime : nullptr;
}

}  // namespace

std::string named_mutex_folder(const std::string& name) {
  if (const char* runtime = runtime_folder()) return runtime;
  std::error_code error;
  std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (error) temp = "/tmp";
  return (temp / (name + "-" + std::to_string(getuid()))).string();
}

std::string named_mutex_path(const std::string& name) {
  return named_mutex_folder(name) + "/" + name + ".lock";
}

NamedMutex::NamedMutex(const std::string& name) {
  const std::string folder_path = named_mutex_folder(name);
  const bool shared_parent = runtime_folder() == nullptr;
  // In the shared temporary directory anyone may have made the folder first:
  // it is used only when it is this user's, a real folder, closed to others.
  if (shared_parent && mkdir(folder_path.c_str(), 0700) != 0 && errno != EEXIST) {
    error_number_ = errno;
    failure_ = NamedMutexFailure::SystemError;
    return;
  }
  // The checks and the lock file go through one descriptor of the folder, so
  // that nothing can be swapped in between them.
  const int folder = open(folder_path.c_str(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC | (shared_parent ? O_NOFOLLOW : 0));
  if (folder < 0) {
    error_number_ = errno;
    failure_ = errno == ENOTDIR || errno == ELOOP ? NamedMutexFailure::NotAFolder
                                                  : NamedMutexFailure::SystemError;
    return;
  }
  struct stat facts {};
  if (fstat(folder, &facts) != 0) {
    error_number_ = errno;
    failure_ = NamedMutexFailure::SystemError;
  } else if (facts.st_uid != geteuid()) {
    failure_ = NamedMutexFailure::FolderOfAnotherUser;
  } else if ((facts.st_mode & 077) != 0) {
    failure_ = NamedMutexFailure::FolderOpenToOthers;
  } else {
    // Close-on-exec: a server started by the manager must not keep the lock alive.
    fd_ = openat(folder, (name + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
      error_number_ = errno;
      failure_ = NamedMutexFailure::SystemError;
    } else if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      outcome_ = NamedMutexOutcome::Owned;
    } else if (errno == EWOULDBLOCK) {
      outcome_ = NamedMutexOutcome::AlreadyExists;
    } else {
      error_number_ = errno;
      failure_ = NamedMutexFailure::SystemError;
    }
  }
  close(folder);
}

NamedMutex::~NamedMutex() {
  if (fd_ >= 0) close(fd_);
}
