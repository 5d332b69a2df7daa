#pragma once
// The manager's dialog: resource 102 with Startup (1), Cancel (2) and
// ResetXlog (1000). A thin shell over ManagerSession.

#include <wx/dialog.h>
#include <wx/icon.h>

#include <string>

#include "manager/manager_session.h"

class ManagerDialog : public wxDialog {
 public:
  // Serves the data folder given. False from is_loaded() when the resource
  // could not be made into a dialog.
  explicit ManagerDialog(std::string data_folder);
  bool is_loaded() const { return loaded_; }

 private:
  void on_init_dialog(wxInitDialogEvent& event);
  void on_ok(wxCommandEvent& event);  // Startup; the dialog stays open
  void on_cancel(wxCommandEvent& event);
  void on_close(wxCloseEvent& event);
  void on_reset_xlog(wxCommandEvent& event);
  void on_left_double_click(wxMouseEvent& event);

  void show_buttons();
  void enable_button(int id, bool enabled);
  void show_failure(const std::string& message);

  bool loaded_ = false;
  bool initialised_ = false;
  wxIcon icon_;
  ManagerSession session_;

  wxDECLARE_EVENT_TABLE();
};
