// The shell on POSIX: /bin/sh through system() and popen(), mkstemp for the
// editor's file.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/folder_files.h"
#include "platform/runtime.h"
#include "platform/shell.h"
#include "platform/system_text.h"

namespace {

// The terminal ignores SIGPIPE for itself; an ignored signal stays ignored
// across exec, so the child of system() would never die of a closed pipe
// ("yes | head" would run on). The terminal writes nothing while it waits.
class DefaultBrokenPipe {
 public:
  DefaultBrokenPipe() {
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    sigaction(SIGPIPE, &defaults, &saved_);
  }
  ~DefaultBrokenPipe() { sigaction(SIGPIPE, &saved_, nullptr); }
  DefaultBrokenPipe(const DefaultBrokenPipe&) = delete;
  DefaultBrokenPipe& operator=(const DefaultBrokenPipe&) = delete;

 private:
  struct sigaction saved_ {};
};

}  // namespace

int shell_run(const std::string& command) {
  std::fflush(nullptr);  // what we printed before must come before the child's output
  const std::string system_command = system_text_or_bytes(command);
  int status;
  {
    DefaultBrokenPipe child_pipe_handling;
    status = std::system(system_command.c_str());
  }
  if (status == -1) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

FILE* shell_pipe_open(const std::string& command, const char* mode) {
  return pipe_open(system_text_or_bytes(command).c_str(), mode);
}

std::string sjis_from_command_output(const std::string& output) { return sjis_or_marks(output); }

EditFile::EditFile() {
  const char* temporary = std::getenv("TMPDIR");
  std::string folder =
      std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") +
      "/kelm.edit.XXXXXX";
  name_ = sjis_or_marks(folder);
  // mkdtemp makes the folder exclusively with mode 0700: nobody else can enter
  // it, whatever TMPDIR's own mode is.
  if (mkdtemp(folder.data()) == nullptr) return;
  folder_path_ = folder;
  folder_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  std::string path = folder + "/query.XXXXXX.sql";
  name_ = sjis_or_marks(path);
  if (folder_ >= 0) file_ = mkostemps(path.data(), 4, O_CLOEXEC);
  if (file_ < 0) {
    const int error = errno;
    if (folder_ >= 0) close(folder_);
    folder_ = -1;
    rmdir(folder.c_str());
    folder_path_.clear();
    errno = error;
    return;
  }
  file_name_ = path.substr(folder.size() + 1);
  name_ = sjis_or_marks(path);
}

EditFile::~EditFile() {
  if (file_ >= 0) close(file_);
  if (folder_ >= 0) {
    // The editor may have left its own files beside ours (a swap file, a backup).
    if (DIR* listing = fdopendir(dup(folder_))) {
      while (const dirent* entry = readdir(listing)) {
        const std::string entry_name = entry->d_name;
        if (entry_name != "." && entry_name != "..") unlinkat(folder_, entry->d_name, 0);
      }
      closedir(listing);
    }
    close(folder_);
    rmdir(folder_path_.c_str());
  }
}

bool EditFile::write_content(const std::string& text) { return rewrite_file(file_, text); }

std::optional<std::string> EditFile::read() const {
  // Our descriptor, unless the editor put a new file at the name (in our own
  // folder, so it is this account's).
  int source = file_;
  struct stat ours {
  }, at_name{};
  const bool replaced = fstat(file_, &ours) == 0 &&
                        fstatat(folder_, file_name_.c_str(), &at_name, AT_SYMLINK_NOFOLLOW) == 0 &&
                        (ours.st_ino != at_name.st_ino || ours.st_dev != at_name.st_dev);
  int opened = -1;
  if (replaced) {
    opened = openat(folder_, file_name_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (opened < 0) return std::nullopt;
    source = opened;
  }
  std::string text;
  char block[16 * 1024];
  off_t offset = 0;
  while (true) {
    const ssize_t got = pread(source, block, sizeof block, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      const int error = errno;
      if (opened >= 0) close(opened);
      if (got < 0) {
        errno = error;
        return std::nullopt;
      }
      return text;
    }
    text.append(block, static_cast<std::size_t>(got));
    offset += got;
  }
}

bool file_remove(const std::string& name) {
  return unlink(system_text_or_bytes(name).c_str()) == 0;
}
