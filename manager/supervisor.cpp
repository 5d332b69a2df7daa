// Supervision of the server process.

#include "manager/supervisor.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "manager/manager_texts.h"
#include "manager/server_files.h"
#include "platform/system_text.h"

bool pause_before_restart(std::chrono::steady_clock::duration lifetime) {
  // A server that lived 400 ms waits before its next start. One that lived 3 s does not, though it
  // still counts as a short run.
  return lifetime < kQuickExitLimit;
}

int short_runs_after(int short_runs_in_a_row, std::chrono::steady_clock::duration lifetime) {
  // Lifetimes of 2 s, 1 s and 8 s give 1, 2 and 0: one longer run clears the count.
  return lifetime < kShortRunLimit ? short_runs_in_a_row + 1 : 0;
}

bool gives_up_after(int short_runs_in_a_row) {
  return short_runs_in_a_row >= kShortRunsBeforeGivingUp;
}

std::size_t log_lines_fitting(int screen_lines) {
  const int room = screen_lines - kMessageOwnLines;
  if (room < 1) return 1;
  return std::min(static_cast<std::size_t>(room), kLogLinesShown);
}

namespace {

// The line cut to at most `limit` bytes, never inside a double-byte character.
std::string cut_on_character(const std::string& line, std::size_t limit) {
  std::size_t end = 0;
  while (end < line.size()) {
    const auto byte = static_cast<unsigned char>(line[end]);
    const bool pair = byte >= 0x80 && !(byte >= 0xA1 && byte <= 0xDF) && end + 1 < line.size();
    const std::size_t next = end + (pair ? 2 : 1);
    if (next > limit) break;
    end = next;
  }
  return line.substr(0, end);
}

// Each line of the text cut to at most `limit` bytes.
std::string lines_cut(const std::string& text, std::size_t limit) {
  std::string cut;
  std::size_t begin = 0;
  while (begin <= text.size()) {
    std::size_t newline = text.find('\n', begin);
    if (newline == std::string::npos) newline = text.size();
    if (!cut.empty() || begin > 0) cut += '\n';
    cut += cut_on_character(text.substr(begin, newline - begin), limit);
    begin = newline + 1;
  }
  return cut;
}

// printf of the manager's texts into a string.
template <typename... Values>
std::string formatted(const char* format, Values... values) {
  const int length = std::snprintf(nullptr, 0, format, values...);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  std::snprintf(text.data(), text.size() + 1, format, values...);
  return text;
}

}  // namespace

ServerSupervisor::ServerSupervisor(SupervisorSettings settings) : settings_(std::move(settings)) {}

ServerSupervisor::~ServerSupervisor() {
  // The stop has to come first, or join would wait for as long as the server keeps running.
  // Destroying a thread that is still joinable would terminate the process.
  stop();
  join();
}

bool ServerSupervisor::start() {
  join();  // a supervision that ended by itself
  {
    std::lock_guard<std::mutex> guard(lock_);
    ended_ = false;
    may_start_again_ = false;
  }
  try {
    supervisor_thread_ = std::thread(&ServerSupervisor::run_supervision, this);
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void ServerSupervisor::stop() {
  std::lock_guard<std::mutex> guard(lock_);
  // Set under the lock that start_server also takes, and never cleared, so no later round can
  // start a server.
  stopping_ = true;
  if (server_process_) process_request_fast_shutdown(*server_process_);
  // Wakes a supervisor that is pausing before a restart, which then ends without sitting out the
  // pause.
  stop_requested_.notify_all();
}

void ServerSupervisor::join() {
  // Not joinable when start was never called or failed, or after an earlier join, so repeated
  // calls do nothing.
  if (supervisor_thread_.joinable()) supervisor_thread_.join();
}

void ServerSupervisor::shut_down(std::chrono::milliseconds grace) {
  stop();
  if (!supervisor_thread_.joinable()) return;
  {
    // The wait gives up lock_ while it sleeps, which lets the supervisor thread forget the server
    // and set ended_.
    std::unique_lock<std::mutex> guard(lock_);
    // Under the lock the server is either still unreleased or already forgotten,
    // so the signal cannot reach a process that took over its id.
    if (!supervision_ended_.wait_for(guard, grace, [this] { return ended_; }) && server_process_) {
      process_request_immediate_shutdown(*server_process_);
    }
  }
  // This wait has no time limit: it lasts until the supervisor thread has seen the server end.
  join();
}

void ServerSupervisor::run_supervision() {
  std::thread log_keeper;
  if (!settings_.log_file.empty()) {
    log_.emplace(settings_.log_file);
    try {
      log_keeper = std::thread(&ServerSupervisor::keep_log_bounded, this);
    } catch (const std::system_error&) {
      // The log is then bounded at each start only.
    }
  }
  supervise();
  {
    std::lock_guard<std::mutex> guard(lock_);
    ended_ = true;
    supervision_ended_.notify_all();
  }
  if (log_keeper.joinable()) log_keeper.join();
}

void ServerSupervisor::keep_log_bounded() {
  std::unique_lock<std::mutex> guard(lock_);
  while (!supervision_ended_.wait_for(guard, settings_.log_check_interval,
                                      [this] { return ended_; })) {
    // The lock is dropped while the log is copied, so that stop and start_server are not held up
    // by file work.
    guard.unlock();
    cap_log();
    guard.lock();
  }
}

void ServerSupervisor::cap_log() {
  const std::lock_guard<std::mutex> guard(log_cap_lock_);
  if (log_) log_->cap(settings_.log_limit);
}

bool ServerSupervisor::stop_requested() {
  std::lock_guard<std::mutex> guard(lock_);
  return stopping_;
}

std::optional<ProcessId> ServerSupervisor::server_process() {
  std::lock_guard<std::mutex> guard(lock_);
  return server_process_;
}

std::optional<ProcessId> ServerSupervisor::start_server(const std::vector<std::string>& command) {
  // Under the lock, so that stop() either sees the new server or keeps it from
  // being started.
  std::lock_guard<std::mutex> guard(lock_);
  if (stopping_) return std::nullopt;
  server_process_ = log_ ? process_start(command, ChildStreams::LogFile, log_->descriptor())
                         : process_start(command, ChildStreams::Inherited);
  return server_process_;
}

bool ServerSupervisor::ended_for_a_new_start() const {
  std::lock_guard<std::mutex> guard(lock_);
  // Set before the message goes out, so a front that shows it and then asks
  // never finds Startup still grey; start() waits for the thread's end.
  return may_start_again_;
}

std::string ServerSupervisor::cannot_stay_up_message(int short_runs) const {
  std::string log_lines = log_ ? log_->last_lines(settings_.log_lines_shown) : std::string();
  // The folder's name and the server's lines are the system's text.
  const std::string folder =
      sjis_from_system_text(settings_.data_folder).value_or(settings_.data_folder);
  const std::string log = sjis_from_system_text(settings_.log_file).value_or(settings_.log_file);
  log_lines = log_lines.empty()
                  ? manager_texts::kServerLogEmpty
                  : lines_cut(sjis_from_system_text(log_lines).value_or(log_lines), kLogLineBytes);
  std::string message = formatted(manager_texts::kServerCannotStayUp, short_runs, folder.c_str(),
                                  log.c_str(), log_lines.c_str());
  std::error_code error;
  if (!std::filesystem::is_directory(settings_.data_folder, error)) {
    message += manager_texts::kDataFolderMissing;
  }
  return message;
}

std::string ServerSupervisor::folder_in_use_message(long other_server) const {
  const std::string folder =
      sjis_from_system_text(settings_.data_folder).value_or(settings_.data_folder);
  return formatted(manager_texts::kDataFolderInUse, folder.c_str(), other_server);
}

void ServerSupervisor::end_for_a_new_start(const std::string& message) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    may_start_again_ = true;
  }
  settings_.report_failure(message.c_str());
}

void ServerSupervisor::forget_server(ProcessId ended) {
  // Cleared before the id is released, so stop() never signals a reused id.
  std::lock_guard<std::mutex> guard(lock_);
  server_process_.reset();
  process_release(ended);
}

void ServerSupervisor::supervise() {
  int short_runs = 0;
  while (true) {
    remove_stale_pid_file(settings_.pid_file);
    std::optional<std::vector<std::string>> command = settings_.server_command();
    cap_log();
    std::optional<ProcessId> server;
    if (command) server = start_server(*command);
    if (!server) {
      if (!stop_requested()) settings_.report_failure(manager_texts::kServerStartFailed);
      return;
    }
    auto started = std::chrono::steady_clock::now();
    process_wait_for_end(*server);
    forget_server(*server);
    const auto lifetime = std::chrono::steady_clock::now() - started;
    short_runs = short_runs_after(short_runs, lifetime);
    // Ours has ended: a live server in the data folder's process-id file is
    // another one, which holds the folder; no crash, and no use trying again.
    const std::optional<long> other_server = running_server_named_in(settings_.pid_file);

    std::unique_lock<std::mutex> guard(lock_);
    if (stopping_) return;  // ended by the stop, not by itself
    if (other_server || gives_up_after(short_runs)) {
      guard.unlock();
      end_for_a_new_start(other_server ? folder_in_use_message(*other_server)
                                       : cannot_stay_up_message(short_runs));
      return;
    }
    if (pause_before_restart(lifetime)) {
      stop_requested_.wait_for(guard, kQuickExitLimit, [this] { return stopping_; });
    }
    if (stopping_) return;
  }
}
