// Single instance and the data folder default.

#include "manager/manager_start.h"

#include <cstdlib>

#include "manager/manager_texts.h"
#include "platform/named_mutex_posix.h"

bool is_another_instance_running() {
  static NamedMutex instance(manager_texts::mutex_name);
  return instance.outcome() == NamedMutexOutcome::AlreadyExists;
}

void default_pgdata() {
  setenv("PGDATA", manager_texts::data_directory, 0);
}
