// The shell on POSIX: /bin/sh through system() and popen(), mkstemp for the
// editor's file.

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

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

FILE* private_file_create(std::string* name) {
  const char* folder = std::getenv("TMPDIR");
  std::string path = std::string(folder != nullptr ? folder : "/tmp") + "/kelm.edit.XXXXXX";
  *name = sjis_or_marks(path);
  // mkstemp creates the file exclusively with mode 0600; when it fails no file
  // of ours exists, so nothing is to be removed.
  const int descriptor = mkstemp(path.data());
  if (descriptor < 0) return nullptr;
  *name = sjis_or_marks(path);
  FILE* stream = fdopen(descriptor, "w");
  if (stream == nullptr) {
    const int error = errno;
    close(descriptor);
    unlink(path.c_str());
    errno = error;
  }
  return stream;
}

bool file_remove(const std::string& name) {
  return unlink(system_text_or_bytes(name).c_str()) == 0;
}
