// POSIX meaning of the run-time facilities the terminal was written against.

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/runtime.h"

// Runs shell commands behind pipes and answers small questions about files, folders, sockets and
// the environment. pipe_open records each child under its stream in pipe_children, and pipe_close
// looks it up there to wait for it, so such a stream must be closed with pipe_close, not fclose.
// runtime_install makes this process ignore SIGPIPE, which children would inherit, so pipe_open
// resets it for them.
extern char** environ;

namespace {

// The children behind open pipes, for pipe_close to wait for.
std::map<FILE*, pid_t> pipe_children;

}  // namespace

void standard_descriptors_open() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    // The lower ones are open by now, so open() returns this one.
    int opened = open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
    // When open() returned the wanted descriptor it must stay open, so only a higher one is moved
    // down and closed.
    if (opened > descriptor) {
      dup2(opened, descriptor);
      close(opened);
    }
  }
}

void runtime_install() {
  // A write to a pipe whose reader is gone fails with EPIPE, as it does on the
  // console platforms the terminal grew up on, instead of ending the process.
  std::signal(SIGPIPE, SIG_IGN);
}

bool sockets_start() { return true; }

void sockets_cleanup() {}

FILE* pipe_open(const char* command, const char* mode) {
  bool child_reads = mode[0] == 'w';
  int ends[2];
  // Close-on-exec drops both original ends in the child; the dup2 copy made below does not carry
  // the flag and survives as its standard stream.
  if (pipe2(ends, O_CLOEXEC) != 0) return nullptr;
  int child_end = child_reads ? ends[0] : ends[1];
  int our_end = child_reads ? ends[1] : ends[0];

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, child_end, child_reads ? 0 : 1);
  // The child gets the default broken-pipe behaviour back: a pager or filter
  // whose reader ends must end too.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  fflush(nullptr);  // the child must not inherit unwritten output
  char shell[] = "/bin/sh", dash_c[] = "-c";
  char* argv[] = {shell, dash_c, const_cast<char*>(command), nullptr};
  pid_t child;
  int failed = posix_spawn(&child, shell, &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // If we kept the child's end, a read from the command would never see end of file.
  close(child_end);
  if (failed != 0) {
    close(our_end);
    errno = failed;
    return nullptr;
  }
  FILE* stream = fdopen(our_end, child_reads ? "w" : "r");
  if (stream == nullptr) {
    // Our end closes before the wait, or a child reading from the pipe could wait for input
    // forever.
    close(our_end);
    waitpid(child, nullptr, 0);
    return nullptr;
  }
  pipe_children[stream] = child;
  return stream;
}

// Closing comes before waiting: a child that reads the pipe ends only once it sees end of file. A
// stream that pipe_open did not make is closed as well, but gives -1.
int pipe_close(FILE* pipe) {
  auto child = pipe_children.find(pipe);
  fclose(pipe);
  if (child == pipe_children.end()) return -1;
  int status = -1;
  while (waitpid(child->second, &status, 0) < 0 && errno == EINTR) {
  }
  pipe_children.erase(child);
  return status;
}

// On Linux exit code 3 arrives as status 768 and comes out as 3; a child killed by signal 9 gives
// -1.
int exit_code_of(int status) {
  if (status == -1 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

bool socket_wait_readable(int socket, int milliseconds) {
  pollfd waited{socket, POLLIN, 0};
  int ready;
  do {
    ready = poll(&waited, 1, milliseconds);
  } while (ready < 0 && errno == EINTR);
  // An error or hang-up also counts as readable, so the caller's next read meets it.
  return ready != 0;
}

bool file_exists(const char* path) { return access(path, F_OK) == 0; }

bool is_plain_file(const char* path) {
  struct stat status {};
  return stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

std::vector<DirectoryEntry> directory_entries(const char* folder) {
  std::vector<DirectoryEntry> entries;
  DIR* directory = opendir(*folder != '\0' ? folder : ".");
  if (directory == nullptr) return entries;
  while (const dirent* entry = readdir(directory)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool is_directory = entry->d_type == DT_DIR;
    // The entry type does not settle these two, so stat follows the link; a dangling link is
    // listed as no directory.
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      struct stat status {};
      const std::string path = std::string(*folder != '\0' ? folder : ".") + "/" + name;
      is_directory = stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    }
    entries.push_back({name, is_directory});
  }
  closedir(directory);
  return entries;
}

FILE* open_private_file(const char* path) {
  // The mode applies only to a newly created file; an existing one keeps its permissions.
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  FILE* stream = fdopen(fd, "wb");
  if (stream == nullptr) {
    const int error = errno;
    close(fd);
    errno = error;
  }
  return stream;
}

bool stream_is_directory(FILE* stream) {
  struct stat status {};
  return fstat(fileno(stream), &status) == 0 && S_ISDIR(status.st_mode);
}

void flush_pending_output(FILE* stream) {
  if (__fpending(stream) != 0) std::fflush(stream);
}

bool output_pending(FILE* stream) { return __fpending(stream) != 0; }

bool put_environment(const char* assignment) {
  // The first equals sign splits, so "A=b=c" sets A to "b=c".
  const char* equals = std::strchr(assignment, '=');
  if (equals == nullptr) return false;
  std::string name(assignment, equals);
  return setenv(name.c_str(), equals + 1, 1) == 0;
}

std::string program_name_from_path(const char* path) {
  if (path == nullptr) return "";  // started with an empty argument list
  const char* separator = std::strrchr(path, '/');
  return separator != nullptr ? std::string(separator + 1) : std::string(path);
}
