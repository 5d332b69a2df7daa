#pragma once
// What the manager's buttons do and the state they leave it in, shared by the
// dialog and the text front; the fronts only draw and ask.

#include <functional>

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
  // report_failure is called on the supervisor thread; the front hands the
  // message to its own thread.
  explicit ManagerSession(std::function<void(const char* message)> report_failure);

  ManagerState state() const { return state_; }

  // Startup, before the supervisor starts: clears a stale process-id file.
  void prepare_startup();
  // Startup: the supervisor thread. False on a thread error; the state is
  // Supervising either way, so that only Cancel is left.
  bool start_supervision();
  // ResetXlog after the user said Yes: the reset tool, started and not waited for.
  void reset_transaction_log();
  // Cancel: the server is never started again and is asked for a fast shutdown;
  // then the manager ends with exit code 1.
  [[noreturn]] void cancel();

 private:
  ManagerState state_ = ManagerState::Ready;
  ServerSupervisor supervisor_;
};

// Ends the process at once with the code, as the supervisor thread may still run.
[[noreturn]] void end_manager(int exit_code);
