// Start-up of the windowed manager.

#include "manager/manager_app.h"

#include <wx/msgdlg.h>
#include <wx/strconv.h>

#include <cstdio>
#include <string>

#include "manager/manager_dialog.h"
#include "manager/manager_session.h"
#include "manager/manager_texts.h"

bool ManagerApp::OnInit() {
  SetAppName(manager_texts::kProgramName);
  switch (start_.instance) {
    case InstanceCheck::Alone: break;
    case InstanceCheck::AnotherRuns: return false;  // end without showing anything
    case InstanceCheck::Failed:
      // The stream gets the bytes of the reason as they are, while the message box needs them
      // decoded from Shift_JIS.
      std::fprintf(stderr, "%s: %s\n", manager_texts::kProgramName, start_.reason.c_str());
      wxMessageBox(wxString(start_.reason.c_str(), wxCSConv("CP932")), manager_texts::kProgramName,
                   wxOK | wxICON_EXCLAMATION);
      // Does not return, so the dialog below is built only in the Alone case, the one with a
      // settled data folder.
      end_manager(1);
  }
  ManagerDialog dialog(start_.data_folder);
  if (!dialog.is_loaded()) return false;
  SetTopWindow(&dialog);
  // Runs its own event loop until the dialog ends, so no main loop is needed afterwards.
  dialog.ShowModal();
  return false;
}
