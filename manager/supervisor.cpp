// Supervision of the server process.

#include "manager/supervisor.h"

#include <system_error>

#include "manager/manager_texts.h"
#include "manager/server_files.h"

bool pause_before_restart(std::chrono::steady_clock::duration lifetime) {
  return lifetime < kQuickExitLimit;
}

ServerSupervisor::ServerSupervisor(SupervisorSettings settings) : settings_(std::move(settings)) {}

ServerSupervisor::~ServerSupervisor() {
  stop();
  join();
}

bool ServerSupervisor::start() {
  try {
    supervisor_thread_ = std::thread(&ServerSupervisor::run, this);
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void ServerSupervisor::stop() {
  std::lock_guard<std::mutex> guard(lock_);
  stopping_ = true;
  if (server_process_) process_request_fast_shutdown(*server_process_);
  stop_requested_.notify_all();
}

void ServerSupervisor::join() {
  if (supervisor_thread_.joinable()) supervisor_thread_.join();
}

void ServerSupervisor::shut_down(std::chrono::milliseconds grace) {
  stop();
  if (!supervisor_thread_.joinable()) return;
  {
    std::unique_lock<std::mutex> guard(lock_);
    // Under the lock the server is either still unreleased or already forgotten,
    // so the signal cannot reach a process that took over its id.
    if (!supervision_ended_.wait_for(guard, grace, [this] { return ended_; }) && server_process_) {
      process_request_immediate_shutdown(*server_process_);
    }
  }
  join();
}

void ServerSupervisor::run() {
  supervise();
  std::lock_guard<std::mutex> guard(lock_);
  ended_ = true;
  supervision_ended_.notify_all();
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
  server_process_ = process_start(command, ChildStreams::Nowhere);
  return server_process_;
}

void ServerSupervisor::forget_server(ProcessId ended) {
  // Cleared before the id is released, so stop() never signals a reused id.
  std::lock_guard<std::mutex> guard(lock_);
  server_process_.reset();
  process_release(ended);
}

void ServerSupervisor::supervise() {
  while (true) {
    remove_stale_pid_file(settings_.pid_file);
    std::optional<std::vector<std::string>> command = settings_.server_command();
    std::optional<ProcessId> server;
    if (command) server = start_server(*command);
    if (!server) {
      if (!stop_requested()) settings_.report_failure(manager_texts::kServerStartFailed);
      return;
    }
    auto started = std::chrono::steady_clock::now();
    process_wait_for_end(*server);
    forget_server(*server);

    std::unique_lock<std::mutex> guard(lock_);
    if (pause_before_restart(std::chrono::steady_clock::now() - started)) {
      stop_requested_.wait_for(guard, kQuickExitLimit, [this] { return stopping_; });
    }
    if (stopping_) return;
  }
}
