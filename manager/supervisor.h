#pragma once
// The supervisor thread: starts the server, waits for it, and starts it again
// every time it ends, until told to stop. It shares only the running server's
// process with the dialog, behind one lock.

// <chrono> itself cannot be compiled for the Shift_JIS execution charset (it holds
// a micro sign); the durations come with <condition_variable>.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "manager/server_files.h"
#include "platform/process.h"

// The server's log is moved aside when it has grown beyond this.
inline constexpr std::uintmax_t kServerLogLimit = 1024 * 1024;
inline constexpr std::chrono::milliseconds kLogCheckInterval{10'000};
// The lines of the log that the message about a server that cannot stay up
// shows at most, and the bytes of each line (a longer one is cut on a
// character boundary): the whole log is named by its path.
inline constexpr std::size_t kLogLinesShown = 8;
inline constexpr std::size_t kLogLineBytes = 160;
// The lines of the message besides the log's, with the box's caption, margins
// and button, in lines of its text.
inline constexpr int kMessageOwnLines = 10;
// How many of the log's lines a message box shows on a screen that holds
// screen_lines lines of its text: at most kLogLinesShown, at least one.
std::size_t log_lines_fitting(int screen_lines);

struct SupervisorSettings {
  // The server's command line, looked up anew before every start; none when the
  // program cannot be found.
  std::function<std::optional<std::vector<std::string>>()> server_command;
  std::string pid_file;
  // Called on the supervisor thread, once, when the server cannot be started
  // or cannot stay up; supervision ends after it.
  std::function<void(const char* message)> report_failure;
  // The data folder, named in the message about a server that cannot stay up.
  std::string data_folder;
  // Where the server's output and error go, appended; empty: the manager's own.
  std::string log_file;
  // The log lines the message about a server that cannot stay up shows, as
  // many as fit the front's screen.
  std::size_t log_lines_shown = kLogLinesShown;
  // The log is kept below this size, looked at before each start and at this
  // interval while the server runs.
  std::uintmax_t log_limit = kServerLogLimit;
  std::chrono::milliseconds log_check_interval = kLogCheckInterval;
};

// A server that ends sooner than this after its start is started again only
// after the same time, so a server that cannot run does not spin the processor.
inline constexpr std::chrono::milliseconds kQuickExitLimit{1000};
bool pause_before_restart(std::chrono::steady_clock::duration lifetime);

// A server that ends within this time of its start, so many times in a row,
// cannot stay up (a data folder it cannot use, a port taken): supervision stops
// with a message instead of starting it forever. A server that ran longer is
// started again at once, however often.
inline constexpr std::chrono::milliseconds kShortRunLimit{5000};
inline constexpr int kShortRunsBeforeGivingUp = 3;
int short_runs_after(int short_runs_in_a_row, std::chrono::steady_clock::duration lifetime);
bool gives_up_after(int short_runs_in_a_row);

// How long a server is given for its fast shutdown before it is told to shut
// down at once. The manager's server has 1 MB of shared buffers, so its
// shutdown checkpoint is short; a server still busy after this is stuck.
inline constexpr std::chrono::milliseconds kShutdownGrace{30'000};

class ServerSupervisor {
 public:
  explicit ServerSupervisor(SupervisorSettings settings);
  // Stops and waits for the thread, so that tests end cleanly; the manager itself
  // ends its process without coming here.
  ~ServerSupervisor();
  ServerSupervisor(const ServerSupervisor&) = delete;
  ServerSupervisor& operator=(const ServerSupervisor&) = delete;

  // Starts the supervisor thread, afresh after one that ended by itself;
  // false when the thread cannot be made.
  bool start();
  // The server is never started again; a running one is asked for a fast
  // shutdown and finishes it by itself.
  void stop();
  // Waits for the supervisor thread to end (after stop or a failed start).
  void join();
  // stop, then waits until the server has ended: one still running after the
  // grace time is asked for an immediate shutdown (never killed outright, so
  // that it can end its own children and leave its data recoverable).
  void shut_down(std::chrono::milliseconds grace);

  std::optional<ProcessId> server_process();
  // Supervision ended by itself on a server that could not stay up or on a
  // data folder another server uses: a new start may try again.
  bool ended_for_a_new_start() const;

 private:
  void run_supervision();
  void supervise();
  // Keeps the log below its limit until supervision has ended.
  void keep_log_bounded();
  // Caps the server's log; the keeper and each start both do it.
  void cap_log();
  // Starts the server unless stopping; records it as server_process.
  std::optional<ProcessId> start_server(const std::vector<std::string>& command);
  void forget_server(ProcessId ended);
  bool stop_requested();
  std::string cannot_stay_up_message(int short_runs) const;
  std::string folder_in_use_message(long other_server) const;
  // Ends supervision with the message, leaving a new start possible.
  void end_for_a_new_start(const std::string& message);

  SupervisorSettings settings_;
  // The log, opened once as supervision begins (when a log file is named).
  std::optional<ServerLog> log_;
  mutable std::mutex lock_;
  // One cap of the log at a time: a cap copies the log aside, then empties it.
  std::mutex log_cap_lock_;
  std::condition_variable stop_requested_;
  std::condition_variable supervision_ended_;
  std::optional<ProcessId> server_process_;  // guarded by lock_
  bool stopping_ = false;                    // guarded by lock_
  bool ended_ = false;                       // guarded by lock_
  bool may_start_again_ = false;             // guarded by lock_
  std::thread supervisor_thread_;
};
