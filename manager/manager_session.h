#pragma once
// What the manager's buttons do and the state they leave it in, shared by the
// dialog and the text front: the steps of opening the dialog and of Startup
// live here once, and the fronts only draw and ask.

#include <functional>
#include <string>

#include "manager/supervisor.h"

enum class ManagerState { Ready, Supervising, Gone };

struct ButtonStates {
  bool startup;
  bool reset;
  bool cancel;
};

ButtonStates buttons_for(ManagerState state);

class ManagerSession {
 public:
  // The session serves the data folder given (the one start-up settled).
  // report_failure is called on the supervisor thread; the front hands the
  // message to its own thread.
  // log_lines_shown: the log lines its messages show, as many as the front's
  // screen holds.
  ManagerSession(std::string data_folder, std::function<void(const char* message)> report_failure,
                 std::size_t log_lines_shown = kLogLinesShown);

  // Supervising until Cancel, or until supervision ends by itself on a server
  // that cannot stay up, when Startup may try again.
  ManagerState manager_state() const;

  // As the dialog opens: a data folder whose parent others may write draws a
  // warning through report_failure, an old server's leftover process-id file
  // goes, then the manager waits a second.
  void open_dialog();
  // Startup: the stale process-id file goes, minimize (the front's, may be
  // empty) is called, a second's wait, then the supervisor thread. False on a
  // thread error; the state is Supervising either way, so that only Cancel is left.
  bool startup(const std::function<void()>& minimize);
  // ResetXlog after the user said Yes: the reset tool, started and not waited for.
  void reset_transaction_log();
  // Cancel: the server is never started again and is asked for a fast shutdown;
  // then the manager ends with exit code 1.
  [[noreturn]] void cancel();

 private:
  std::string data_folder_;
  std::function<void(const char* message)> report_failure_;
  ManagerState state_ = ManagerState::Ready;
  ServerSupervisor supervisor_;
};

// Ends the process at once with the code, as the supervisor thread may still run.
[[noreturn]] void end_manager(int exit_code);
