#pragma once
// Child processes of the manager: starting, waiting, signalling, and finding
// programs the way the manager's command lines need.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

using ProcessId = pid_t;

// Where the child's standard input, output and error go.
enum class ChildStreams {
  Nowhere,    // all three on the null device
  Inherited,  // output and error are the manager's, input is the null device
  LogFile,    // output and error to the log's descriptor given, open for appending
              // (the manager's own when there is none), input is the null device
};

// Starts the program at path argv[0]. The child keeps no descriptor of ours beyond
// the three standard ones, starts with default signal handling and runs in a
// session of its own, so the terminal's signals and hang-up do not reach it.
std::optional<ProcessId> process_start(const std::vector<std::string>& argv, ChildStreams streams,
                                       int log_descriptor = -1);

// Ends the process at once with the code: no destructors, no exit handlers, so
// that threads still running are not raced by the clean-up.
[[noreturn]] void process_exit_now(int exit_code);

// Blocks until the child has ended but leaves it unreaped: its id stays reserved
// until process_release, so a signal sent meanwhile cannot hit a stranger.
void process_wait_for_end(ProcessId child);
void process_release(ProcessId child);
// For a child nobody waits for: reaps it in the background when it ends.
void process_release_when_ended(ProcessId child);

// SIGINT: a PostgreSQL server's fast shutdown.
bool process_request_fast_shutdown(ProcessId child);
// SIGQUIT: a PostgreSQL server's immediate shutdown, for one that does not end
// after the fast one; the server still ends its own children and its files.
bool process_request_immediate_shutdown(ProcessId child);

// Whether a process with this id exists, whoever owns it.
bool process_exists(long id);
// The name of the program a process runs (its command name, as the system
// keeps it); empty when there is no such process or it cannot be told.
std::string process_program_name(long id);

// The folder of the running program (empty when it cannot be told).
std::string executable_directory();
// The folders of PATH, in order; an empty entry is the current directory.
std::vector<std::string> path_directories();
// Path of the first executable file called name in the folders, if any.
std::optional<std::string> find_executable(const std::string& name,
                                           const std::vector<std::string>& folders);
// The first line a shell command writes to its output, without the newline;
// none when the command fails or writes nothing.
std::optional<std::string> command_output_line(const char* command);
