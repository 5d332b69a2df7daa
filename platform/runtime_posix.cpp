// POSIX meaning of the run-time facilities the terminal was written against.

#include "platform/runtime.h"

#include "platform/console.h"

#include <cstdlib>
#include <cstring>

#include <unistd.h>

bool sockets_start() { return true; }

void sockets_cleanup() {}

FILE* pipe_open(const char* command, const char* mode) {
  fflush(nullptr);  // the child must not inherit unwritten output
  return popen(command, mode);
}

int pipe_close(FILE* pipe) { return pclose(pipe); }

bool stream_is_terminal(FILE* stream) { return isatty(console_stream_descriptor(stream)) == 1; }

bool file_exists(const char* path) { return access(path, F_OK) == 0; }

bool put_environment(const char* assignment) {
  const char* equals = std::strchr(assignment, '=');
  if (equals == nullptr) return false;
  std::string name(assignment, equals);
  return setenv(name.c_str(), equals + 1, 1) == 0;
}

std::string program_name_from_path(const char* path) {
  const char* separator = std::strrchr(path, '/');
  return separator != nullptr ? std::string(separator + 1) : std::string(path);
}
