#pragma once
// The steps of start-up that come before either front shows the dialog.

#include <string>

#include "manager/manager_options.h"

enum class InstanceCheck {
  Alone,        // this manager holds the single-instance lock
  AnotherRuns,  // another manager of this user holds it
  Failed,       // the lock cannot be had; the manager must not run
};

// Takes the single-instance lock "brannock" and holds it for the life of the
// process. On Failed, reason says why, as one line for the user.
InstanceCheck take_single_instance_lock(std::string& reason);

// What start-up found out before either front shows the dialog.
struct ManagerStart {
  InstanceCheck instance = InstanceCheck::Failed;
  std::string reason;       // why the lock cannot be had (Failed)
  std::string data_folder;  // the data folder served (Alone), also in PGDATA
};

// The single-instance lock, then, when this manager is alone, the data folder
// (the one the options name first).
ManagerStart begin_manager(const ManagerOptions& options);
