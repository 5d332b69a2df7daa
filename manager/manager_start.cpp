// Single instance and the data folder.

#include "manager/manager_start.h"

#include <cstdio>
#include <cstring>

#include "manager/data_folder.h"
#include "manager/manager_texts.h"
#include "platform/named_mutex.h"

namespace {

// The errno text serves SystemError; None shares its case so that the switch covers every value.
std::string lock_failure_reason(const NamedMutex& mutex) {
  namespace t = manager_texts;
  const char* why = "";
  switch (mutex.failure()) {
    case NamedMutexFailure::FolderOfAnotherUser: why = t::kLockFolderOfAnotherUser; break;
    case NamedMutexFailure::FolderOpenToOthers: why = t::kLockFolderOpenToOthers; break;
    case NamedMutexFailure::NotAFolder: why = t::kLockNotAFolder; break;
    case NamedMutexFailure::SystemError:
    case NamedMutexFailure::None: why = std::strerror(mutex.error_number()); break;
  }
  const std::string path = named_mutex_path(t::kMutexName);
  const int length = std::snprintf(nullptr, 0, t::kLockUnusable, path.c_str(), why);
  std::string reason(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  std::snprintf(reason.data(), reason.size() + 1, t::kLockUnusable, path.c_str(), why);
  return reason;
}

}  // namespace

InstanceCheck take_single_instance_lock(std::string& reason) {
  // Static, so the lock outlives this call and is held until the process ends. A second call does
  // not try again: it reads the outcome of the first.
  static NamedMutex instance(manager_texts::kMutexName);
  switch (instance.outcome()) {
    case NamedMutexOutcome::Owned: return InstanceCheck::Alone;
    case NamedMutexOutcome::AlreadyExists: return InstanceCheck::AnotherRuns;
    case NamedMutexOutcome::Failed: break;
  }
  // Only a failure gets here, so reason keeps the caller's text in the other two cases.
  reason = lock_failure_reason(instance);
  return InstanceCheck::Failed;
}

ManagerStart begin_manager(const ManagerOptions& options) {
  ManagerStart start;
  start.instance = take_single_instance_lock(start.reason);
  // A manager that is not alone leaves before a data folder is settled, so data_folder stays empty
  // and instance must be checked before it is used.
  if (start.instance == InstanceCheck::Alone) {
    start.data_folder = settle_data_folder(options.data_folder);
  }
  return start;
}
