// The dialog's handlers, in the order of its buttons.

#include "manager/manager_dialog.h"

#include <wx/button.h>
#include <wx/gdicmn.h>
#include <wx/iconbndl.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/strconv.h>
#include <wx/xrc/xmlres.h>

#include "manager/dialog_resource.h"
#include "manager/manager_texts.h"

namespace {

constexpr int kStartupId = 1;
constexpr int kCancelId = 2;
constexpr int kResetId = 1000;

// Lines of the toolkit's message text that the screen holds, so that a message
// box with the server's log fits on it.
int screen_text_lines() {
  const int screen = wxGetClientDisplayRect().height;
  int line = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPixelSize().y;
  if (line <= 0) line = 16;
  return screen / (line + line / 4);  // the text's line spacing
}

}  // namespace

ManagerDialog::ManagerDialog(std::string data_folder)
    : icon_(load_manager_icon()),
      // The message is shown by the dialog's thread: the toolkit allows no other.
      session_(
          std::move(data_folder),
          [this](const char* message) {
            std::string text(message);
            CallAfter([this, text] { show_failure(text); });
          },
          log_lines_fitting(screen_text_lines())) {
  loaded_ = load_dialog_resource() &&
            wxXmlResource::Get()->LoadDialog(this, nullptr, kDialogResourceName);
  if (!loaded_) return;
  wxSize size = dialog_resource_size();
  if (size != wxDefaultSize) SetClientSize(ConvertDialogToPixels(size));
  // Escape and the close box go the way of Cancel; Startup is no affirmative
  // button, so pressing it leaves the dialog open.
  SetEscapeId(kCancelId);
  SetAffirmativeId(wxID_NONE);
  // The toolkit gives a click on a static control to the control, not to the
  // dialog; a double click there is one on the client area all the same.
  for (wxWindow* child : GetChildren()) {
    if (!child->IsKindOf(wxCLASSINFO(wxButton))) {
      child->Bind(wxEVT_LEFT_DCLICK, &ManagerDialog::on_left_double_click, this);
    }
  }
}

void ManagerDialog::on_init_dialog(wxInitDialogEvent& event) {
  event.Skip();
  // The toolkit initialises a dialog again on every Show(true), Startup's too;
  // the dialog is set up once, when it opens.
  if (initialised_) return;
  initialised_ = true;
  wxIconBundle icons;
  icons.AddIcon(icon_);
  SetIcons(icons);
  for (wxWindow* child : GetChildren()) {
    if (auto* picture = dynamic_cast<wxStaticBitmap*>(child)) picture->SetIcon(icon_);
  }
  session_.open_dialog();
}

void ManagerDialog::on_ok(wxCommandEvent&) {
  const bool started = session_.startup([this] {
    enable_button(kStartupId, true);
    enable_button(kResetId, true);
    Iconize(true);
  });
  if (!started) {
    wxMessageBox(manager_texts::kThreadError, manager_texts::kProgramName,
                 wxOK | wxICON_EXCLAMATION, this);
  }
  Show(true);
  show_buttons();
}

void ManagerDialog::on_cancel(wxCommandEvent&) { session_.cancel(); }

void ManagerDialog::on_close(wxCloseEvent&) { session_.cancel(); }

void ManagerDialog::on_reset_xlog(wxCommandEvent&) {
  int answer = wxMessageBox(manager_texts::kResetQuestion, manager_texts::kResetQuestionCaption,
                            wxYES_NO | wxICON_QUESTION, this);
  if (answer == wxYES) session_.reset_transaction_log();
}

void ManagerDialog::on_left_double_click(wxMouseEvent&) { Iconize(true); }

void ManagerDialog::show_buttons() {
  ButtonStates buttons = buttons_for(session_.manager_state());
  enable_button(kStartupId, buttons.startup);
  enable_button(kResetId, buttons.reset);
  enable_button(kCancelId, buttons.cancel);
  // The toolkit leaves the keyboard nowhere when the focused button is disabled,
  // and Escape would then reach no one.
  wxWindow* focused = FindFocus();
  if (focused == nullptr || !focused->IsEnabled()) {
    if (wxWindow* cancel = FindWindow(kCancelId)) cancel->SetFocus();
  }
}

void ManagerDialog::enable_button(int id, bool enabled) {
  if (wxWindow* control = FindWindow(id)) control->Enable(enabled);
}

void ManagerDialog::show_failure(const std::string& message) {
  wxMessageBox(wxString(message.c_str(), wxCSConv("CP932")), manager_texts::kProgramName,
               wxOK | wxICON_EXCLAMATION, this);
  // Supervision that ended by itself leaves Startup to try again.
  show_buttons();
}

// The toolkit's table, one entry a line; it closes the file, as the layout
// tool cannot tell where the macros end.
// clang-format off
wxBEGIN_EVENT_TABLE(ManagerDialog, wxDialog)
  EVT_INIT_DIALOG(ManagerDialog::on_init_dialog)
  EVT_BUTTON(kStartupId, ManagerDialog::on_ok)
  EVT_BUTTON(kCancelId, ManagerDialog::on_cancel)
  EVT_CLOSE(ManagerDialog::on_close)
  EVT_BUTTON(kResetId, ManagerDialog::on_reset_xlog)
  EVT_LEFT_DCLICK(ManagerDialog::on_left_double_click)
wxEND_EVENT_TABLE()
