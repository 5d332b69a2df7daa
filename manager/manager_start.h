#pragma once
// The steps of start-up that come before either front shows the dialog.

#include <string>

enum class InstanceCheck {
  Alone,        // this manager holds the single-instance lock
  AnotherRuns,  // another manager of this user holds it
  Failed,       // the lock cannot be had; the manager must not run
};

// Takes the single-instance lock "brannock" and holds it for the life of the
// process. On Failed, reason says why, as one line for the user.
InstanceCheck take_single_instance_lock(std::string& reason);

// PGDATA=../data when PGDATA is unset; the server inherits it.
void default_pgdata();
