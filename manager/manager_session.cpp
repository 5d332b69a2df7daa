// The manager's actions.

#include "manager/manager_session.h"

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "manager/manager_texts.h"
#include "manager/server_files.h"
#include "manager/server_programs.h"
#include "platform/process.h"

namespace {

std::optional<std::vector<std::string>> locate_server_command() {
  std::optional<std::string> program = locate_server_program();
  if (!program) return std::nullopt;
  return server_command_line(*program);
}

std::string data_directory() {
  const char* pgdata = std::getenv("PGDATA");
  return pgdata != nullptr ? pgdata : manager_texts::kDataDirectory;
}

}  // namespace

ButtonStates buttons_for(ManagerState state) {
  switch (state) {
    case ManagerState::Ready:
      return {true, true, true};
    case ManagerState::Supervising:
      return {false, false, true};
    case ManagerState::Gone:
      break;
  }
  return {false, false, false};
}

ManagerSession::ManagerSession(std::function<void(const char* message)> report_failure)
    : supervisor_({locate_server_command, manager_texts::kPidFile, std::move(report_failure)}) {}

void ManagerSession::prepare_startup() { remove_stale_pid_file(manager_texts::kPidFile); }

bool ManagerSession::start_supervision() {
  state_ = ManagerState::Supervising;
  return supervisor_.start();
}

void ManagerSession::reset_transaction_log() {
  remove_stale_pid_file(manager_texts::kPidFile);
  std::optional<std::string> program = locate_reset_program();
  if (!program) return;
  std::optional<ProcessId> reset =
      process_start(reset_command_line(*program, data_directory()), ChildStreams::Inherited);
  if (reset) process_release_when_ended(*reset);
}

void ManagerSession::cancel() {
  state_ = ManagerState::Gone;
  supervisor_.shut_down(kShutdownGrace);
  end_manager(1);
}

void end_manager(int exit_code) {
  std::fflush(nullptr);
  _exit(exit_code);
}
