// The manager's actions.

#include "manager/manager_session.h"

#include <cstdio>
#include <thread>

#include "manager/data_folder.h"
#include "manager/manager_texts.h"
#include "manager/server_files.h"
#include "manager/server_programs.h"
#include "platform/folder_files.h"
#include "platform/process.h"
#include "platform/system_text.h"

namespace {

// Both waits that use this run on the calling thread, so a front's call returns only after the
// second has passed.
constexpr std::chrono::milliseconds kStepPause{1000};

// Handed to the supervisor as its server_command, so it runs on the supervisor thread before each
// start; an empty result there ends supervision with kServerStartFailed.
std::optional<std::vector<std::string>> locate_server_command() {
  std::optional<std::string> program = locate_server_program();
  if (!program) return std::nullopt;
  return server_command_line(*program);
}

std::string parent_open_warning(const std::string& data_folder) {
  const std::string folder = sjis_from_system_text(data_folder).value_or(data_folder);
  const char* format = manager_texts::kDataFolderParentOpen;
  // The first snprintf only measures; the second fills the string, its closing zero landing on the
  // string's own terminator. A negative length, an encoding error, leaves the message empty.
  const int length = std::snprintf(nullptr, 0, format, folder.c_str());
  std::string message(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  std::snprintf(message.data(), message.size() + 1, format, folder.c_str());
  return message;
}

}  // namespace

ButtonStates buttons_for(ManagerState state) {
  switch (state) {
    case ManagerState::Ready: return {true, true, true};
    case ManagerState::Supervising: return {false, false, true};
    case ManagerState::Gone: break;
  }
  return {false, false, false};
}

// Members are initialised in the order the class declares them, so data_folder_ is set before
// pid_file_of and log_file_of read it for the supervisor's settings; moving supervisor_ above it
// would hand them an unbuilt string. report_failure is copied first and moved last, as session and
// supervisor each keep one.
ManagerSession::ManagerSession(std::string data_folder,
                               std::function<void(const char* message)> report_failure,
                               std::size_t log_lines_shown)
    : data_folder_(std::move(data_folder)),
      report_failure_(report_failure),
      supervisor_({.server_command = locate_server_command,
                   .pid_file = pid_file_of(data_folder_),
                   .report_failure = std::move(report_failure),
                   .data_folder = data_folder_,
                   .log_file = log_file_of(data_folder_),
                   .log_lines_shown = log_lines_shown}) {}

// Ready is worked out here and not stored: state_ stays Supervising after supervision gives up,
// and the next start() clears the supervisor's flag, which turns the answer back.
ManagerState ManagerSession::manager_state() const {
  if (state_ == ManagerState::Supervising && supervisor_.ended_for_a_new_start()) {
    return ManagerState::Ready;
  }
  return state_;
}

void ManagerSession::open_dialog() {
  if (parent_writable_by_others(data_folder_))
    report_failure_(parent_open_warning(data_folder_).c_str());
  remove_stale_pid_file(pid_file_of(data_folder_));
  std::this_thread::sleep_for(kStepPause);
}

bool ManagerSession::startup(const std::function<void()>& minimize) {
  // Done again although open_dialog did it, since a server may have ended and left its file in
  // between.
  remove_stale_pid_file(pid_file_of(data_folder_));
  if (minimize) minimize();
  std::this_thread::sleep_for(kStepPause);
  state_ = ManagerState::Supervising;
  return supervisor_.start();
}

void ManagerSession::reset_transaction_log() {
  // The reset tool refuses to run while a process-id file is present, so a leftover goes first; a
  // live server's file stays and still holds the reset back.
  remove_stale_pid_file(pid_file_of(data_folder_));
  std::optional<std::string> program = locate_reset_program();
  if (!program) return;
  std::optional<ProcessId> reset =
      process_start(reset_command_line(*program, data_folder_), ChildStreams::Inherited);
  if (reset) process_release_when_ended(*reset);
}

void ManagerSession::cancel() {
  state_ = ManagerState::Gone;
  // Blocks until the supervisor thread has ended: the grace time only decides when the immediate
  // shutdown is asked for, and the join after it has no limit.
  supervisor_.shut_down(kShutdownGrace);
  end_manager(1);
}

void end_manager(int exit_code) {
  std::fflush(nullptr);
  process_exit_now(exit_code);
}
