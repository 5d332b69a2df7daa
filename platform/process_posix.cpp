// Child processes on POSIX: posix_spawn, waitid and signals.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/process.h"

// Starts a child in its own session with chosen streams and default signals, then waits for it,
// signals it and reaps it by process id. process_wait_for_end leaves an ended child unreaped, so
// its id stays taken until process_release collects it. Other helpers use /proc and PATH to name
// processes and find executables.
extern char** environ;

namespace {

// Owners of the spawn attribute records, released on every path.
struct SpawnActions {
  posix_spawn_file_actions_t actions;
  SpawnActions() { posix_spawn_file_actions_init(&actions); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
};

struct SpawnAttributes {
  posix_spawnattr_t attributes;
  SpawnAttributes() { posix_spawnattr_init(&attributes); }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
};

// File actions run in the child in the order added. A log at descriptor 7 is first copied onto 1
// and 2, and only then is everything from 3 up closed, 7 included. LogFile with a negative log
// leaves the inherited output streams.
void redirect_streams(posix_spawn_file_actions_t& actions, ChildStreams streams, int log) {
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (streams == ChildStreams::Nowhere) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  } else if (streams == ChildStreams::LogFile && log >= 0) {
    posix_spawn_file_actions_adddup2(&actions, log, 1);
    posix_spawn_file_actions_adddup2(&actions, log, 2);
  }
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
}

// Ignored or blocked signals are inherited; a server must get the usual ones.
void reset_signals(posix_spawnattr_t& attributes) {
  sigset_t all;
  sigfillset(&all);
  sigdelset(&all, SIGKILL);
  sigdelset(&all, SIGSTOP);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  // The two signal sets take effect only through these flags. SETSID gives the child a new
  // session, so an interrupt typed at our terminal does not reach it.
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);
}

}  // namespace

std::optional<ProcessId> process_start(const std::vector<std::string>& argv, ChildStreams streams,
                                       int log_descriptor) {
  if (argv.empty()) return std::nullopt;
  std::vector<char*> arguments;
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);

  SpawnActions actions;
  redirect_streams(actions.actions, streams, log_descriptor);
  SpawnAttributes attributes;
  reset_signals(attributes.attributes);
  if (streams != ChildStreams::Nowhere) {
    // Our buffered text goes out first, so it stands ahead of what the child writes to the same
    // place.
    fflush(stdout);
    fflush(stderr);
  }
  ProcessId child = 0;
  if (posix_spawn(&child, arguments[0], &actions.actions, &attributes.attributes, arguments.data(),
                  environ) != 0) {
    return std::nullopt;
  }
  return child;
}

void process_wait_for_end(ProcessId child) {
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
}

// After this the system may give the id to another process, so it must not be signalled or waited
// for again.
void process_release(ProcessId child) {
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

void process_release_when_ended(ProcessId child) {
  std::thread([child] { process_release(child); }).detach();
}

void process_exit_now(int exit_code) { _exit(exit_code); }

bool process_request_fast_shutdown(ProcessId child) { return kill(child, SIGINT) == 0; }

bool process_request_immediate_shutdown(ProcessId child) { return kill(child, SIGQUIT) == 0; }

// The cast check refuses numbers beyond pid_t: with 32 bits, 4294967297 would become 1. Signal 0
// only tests, and EPERM means the process exists but may not be signalled. An ended child not yet
// released still counts.
bool process_exists(long id) {
  if (id <= 0 || id != static_cast<pid_t>(id)) return false;
  return kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

std::string process_program_name(long id) {
  if (id <= 0 || id != static_cast<pid_t>(id)) return {};
  std::FILE* comm = std::fopen(("/proc/" + std::to_string(id) + "/comm").c_str(), "r");
  if (comm == nullptr) return {};
  char name[64] = {};
  const bool read = std::fgets(name, sizeof name, comm) != nullptr;
  std::fclose(comm);
  if (!read) return {};
  std::string program(name);
  if (!program.empty() && program.back() == '\n') program.pop_back();
  return program;
}

std::string executable_directory() {
  std::string path(4096, '\0');
  ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  // readlink cuts a long path without an error, so a completely filled buffer counts as cut.
  if (length <= 0 || static_cast<size_t>(length) >= path.size()) return {};
  path.resize(static_cast<size_t>(length));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

std::vector<std::string> path_directories() {
  std::vector<std::string> folders;
  const char* path = std::getenv("PATH");
  if (path == nullptr) return folders;
  std::string rest(path);
  size_t start = 0;
  while (true) {
    size_t colon = rest.find(':', start);
    std::string folder =
        rest.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    // An empty PATH entry means the current folder: "/bin::/usr/bin" gives "/bin", "." and
    // "/usr/bin".
    folders.push_back(folder.empty() ? "." : folder);
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return folders;
}

std::optional<std::string> find_executable(const std::string& name,
                                           const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    std::string candidate = folder + "/" + name;
    // A folder can pass X_OK too; "/." resolves only inside a folder, so the second test drops it.
    if (access(candidate.c_str(), X_OK) == 0 && access((candidate + "/.").c_str(), F_OK) != 0) {
      return candidate;
    }
  }
  return std::nullopt;
}

// Reads on past the first line to the end of the output, since closing early could end the command
// with SIGPIPE and spoil its status. A failed command or an empty first line gives none.
std::optional<std::string> command_output_line(const char* command) {
  FILE* pipe = popen(command, "r");
  if (pipe == nullptr) return std::nullopt;
  std::string line;
  int c;
  while ((c = std::fgetc(pipe)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
  while (c != EOF) c = std::fgetc(pipe);
  int status = pclose(pipe);
  if (status != 0 || line.empty()) return std::nullopt;
  return line;
}
