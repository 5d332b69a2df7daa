// Start-up of the windowed manager.

#include "manager/manager_app.h"

#include "manager/manager_dialog.h"
#include "manager/manager_start.h"
#include "manager/manager_texts.h"

bool ManagerApp::OnInit() {
  SetAppName(manager_texts::program_name);
  // Another manager runs: end without showing anything.
  if (is_another_instance_running()) return false;
  default_pgdata();
  ManagerDialog dialog;
  if (!dialog.is_loaded()) return false;
  SetTopWindow(&dialog);
  dialog.ShowModal();
  return false;
}
