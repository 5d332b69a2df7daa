// ManagerDialog in-process on an X display: the resource as built, the message
// boxes with their texts and captions (answered by wxTEST_DIALOG), the state the
// buttons show, and the one way out that Cancel, Escape and the close box share.

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/init.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

// Unmet or unexpected dialogs fail the test instead of asserting.
class GTestModalHook;
// wxTEST_DIALOG names its hook through this macro, so it is defined ahead of wx/testing.h, which
// otherwise falls back to wxTestingModalHook. The forward declaration is enough here, as the macro
// is expanded only in the tests further down.
#define wxTEST_DIALOG_HOOK_CLASS GTestModalHook
#include <wx/testing.h>

class GTestModalHook : public wxTestingModalHook {
 public:
  using wxTestingModalHook::wxTestingModalHook;

 protected:
  // ADD_FAILURE is not fatal: the test is marked failed but runs on, so its later checks still
  // report.
  void ReportFailure(const wxString& message) override { ADD_FAILURE() << message.ToStdString(); }
};

#include "fake_programs.h"
#include "manager/manager_dialog.h"

namespace {

// A message box with this caption, text and style, answered with answer.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage> {
 public:
  // text is UTF-8; with text_begins, the message only has to begin with it.
  ExpectMessage(std::string caption, std::string text, long style, int answer,
                std::atomic<bool>* shown = nullptr, bool text_begins = false)
      : caption_(std::move(caption)),
        text_(std::move(text)),
        style_(style),
        answer_(answer),
        shown_(shown),
        text_begins_(text_begins) {}

 protected:
  // Called in place of showing the box; the returned id is what ShowModal gives the dialog's code.
  // The checks are EXPECTs, so a wrong caption or text still gets an answer and the caller goes
  // on.
  int OnInvoked(wxMessageDialog* box) const override {
    EXPECT_EQ(box->GetTitle().ToStdString(), caption_);
    // Taken as UTF-8 whatever the locale, since the expected text may be Japanese.
    const std::string message = box->GetMessage().utf8_string();
    // The cut is in bytes, at the length of the expected text. A message shorter than that stays
    // whole and so compares unequal.
    EXPECT_EQ(text_begins_ ? message.substr(0, text_.size()) : message, text_);
    // Only the button and icon bits are compared; other style bits the box carries are masked out.
    EXPECT_EQ(box->GetMessageDialogStyle() & (wxOK | wxYES_NO | wxICON_MASK), style_);
    if (shown_ != nullptr) *shown_ = true;
    return answer_;
  }

 private:
  std::string caption_;
  std::string text_;
  long style_;
  int answer_;
  // Not owned, and may be null; a test that polls for the box passes its own flag, which has to
  // outlive the expectation.
  std::atomic<bool>* shown_;
  bool text_begins_;
};

class DialogTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string log = folder / "programs.log";
  // Both old values are read while the fixture is being constructed, before SetUp changes them.
  std::string old_path = std::getenv("PATH");
  std::string old_directory = std::filesystem::current_path().string();

  void SetUp() override {
    std::filesystem::create_directory(folder / "cwd");
    std::filesystem::create_directory(folder / "data");
    std::filesystem::create_directory(folder / "bin");
    // From here "../data" means folder/data, the path the tests hand to the dialog and expect back
    // in messages and arguments. The folder has to exist first, or current_path throws.
    std::filesystem::current_path(folder / "cwd");
    // PATH holds this one folder, so a program is found by name only if the test has put it there;
    // an empty bin stands for a missing installation.
    setenv("PATH", (folder / "bin").c_str(), 1);
    setenv("PGDATA", "../data", 1);
  }
  // Runs before the fixture's members are destroyed, so the process has left the folder by the
  // time the TempFolder goes.
  void TearDown() override {
    setenv("PATH", old_path.c_str(), 1);
    std::filesystem::current_path(old_directory);
  }

  // Delivers the event synchronously, without an event loop; as a command event it travels from
  // the button up to the dialog. It does not look at whether the button is enabled. A missing
  // button ends only this helper, not the calling test.
  static void click(wxWindow& dialog, int id) {
    wxWindow* button = dialog.FindWindow(id);
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
  }

  // In the order Startup, Cancel, ResetXlog: {false, true, false} means that only Cancel can be
  // pressed. All three ids must exist, as the pointers are not checked.
  static std::vector<bool> enabled(wxWindow& dialog) {
    return {dialog.FindWindow(1)->IsEnabled(), dialog.FindWindow(2)->IsEnabled(),
            dialog.FindWindow(1000)->IsEnabled()};
  }
};

TEST_F(DialogTest, IsBuiltFromTheResourceInDialogUnits) {
  ManagerDialog dialog("../data");
  ASSERT_TRUE(dialog.is_loaded());
  EXPECT_EQ(dialog.GetTitle(), "Brannock Version 0.1.9R");
  // Dialog units scale with the dialog's font, so the expected pixels are computed through the
  // dialog itself rather than written down.
  EXPECT_EQ(dialog.GetClientSize(), dialog.ConvertDialogToPixels(wxSize(319, 153)));
  EXPECT_EQ(dialog.GetFont().GetPointSize(), 10);
  // MS Sans Serif is not there; the kit's Japanese font is.
  EXPECT_EQ(dialog.GetFont().GetFaceName(), "IPAPGothic");
  for (long style : {wxCAPTION, wxSYSTEM_MENU, wxMINIMIZE_BOX, wxCLOSE_BOX}) {
    EXPECT_TRUE(dialog.HasFlag(style)) << style;
  }
  EXPECT_FALSE(dialog.HasFlag(wxRESIZE_BORDER));
  EXPECT_FALSE(dialog.HasFlag(wxMAXIMIZE_BOX));

  struct Control {
    int id;  // -1: no id of its own
    const wxClassInfo* kind;
    const char* label;
    wxPoint position;
    wxSize size;
  };
  // The rows stand in the order of the dialog's children, because the loop below pairs them by
  // position; the static bitmap is at index 2, which the icon check relies on.
  const Control controls[] = {
      {1, wxCLASSINFO(wxButton), "&Startup", {267, 7}, {45, 17}},
      {2, wxCLASSINFO(wxButton), "&Cancel", {268, 27}, {44, 16}},
      {-1, wxCLASSINFO(wxStaticBitmap), "", {7, 7}, {20, 20}},
      {-1,
       wxCLASSINFO(wxStaticText),
       "PostgreSQL Version 7.1.3\nFor the windows native mode developer",
       {45, 7},
       {193, 21}},
      {-1,
       wxCLASSINFO(wxStaticText),
       "This doesn't have the function which is equal to standard product.",
       {38, 46},
       {193, 16}},
      {-1,
       wxCLASSINFO(wxStaticText),
       "It is likely to become covered with the fatal difficulty by the operation.",
       {38, 65},
       {197, 17}},
      {-1,
       wxCLASSINFO(wxStaticText),
       "Use it only with the purpose of the development.",
       {38, 85},
       {191, 9}},
      {-1, wxCLASSINFO(wxStaticBox), "Precaution", {29, 32}, {228, 70}},
      {1000, wxCLASSINFO(wxButton), "&ResetXlog", {268, 90}, {44, 17}},
  };
  const wxWindowList& children = dialog.GetChildren();
  // Fatal, since the loop advances the child iterator once per row and would run past the end if
  // there were fewer children.
  ASSERT_EQ(children.size(), std::size(controls));
  auto child = children.begin();
  for (const Control& expected : controls) {
    wxWindow* control = *child++;
    SCOPED_TRACE(expected.label);
    EXPECT_TRUE(control->IsKindOf(expected.kind));
    if (expected.id > 0) {
      EXPECT_EQ(control->GetId(), expected.id);
    } else {
      // wxWidgets gives controls created without an id a negative one of its own choosing, so only
      // the sign can be checked.
      EXPECT_LT(control->GetId(), 0);
    }
    EXPECT_EQ(control->GetLabel().ToStdString(), expected.label);
    EXPECT_EQ(control->GetPosition(), dialog.ConvertDialogToPixels(expected.position));
    EXPECT_EQ(control->GetSize(), dialog.ConvertDialogToPixels(expected.size));
  }
  EXPECT_EQ(dialog.GetDefaultItem(), dialog.FindWindow(1));

  // Sends the init event by hand, as the dialog is never shown in this test; the icon checks come
  // after it.
  dialog.InitDialog();
  auto* icon = dynamic_cast<wxStaticBitmap*>(*std::next(children.begin(), 2));
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(icon->GetBitmap().IsOk());
  EXPECT_EQ(icon->GetBitmap().GetSize(), wxSize(32, 32));
  EXPECT_TRUE(dialog.GetIcon().IsOk());
}

TEST_F(DialogTest, ResetAsksAndRunsTheResetToolOnlyOnYes) {
  write_script(folder / "bin/pg_resetwal", "echo \"reset $*\" >>" + log + "\n");
  ManagerDialog dialog("../data");
  const char* caption = "May I really reset it?";
  const char* question = "Resetting the xlog may cause data to be lost!";
  // Answered No first: had that run the tool too, the log compared below would hold a second line.
  wxTEST_DIALOG(click(dialog, 1000),
                ExpectMessage(caption, question, wxYES_NO | wxICON_QUESTION, wxID_NO));
  wxTEST_DIALOG(click(dialog, 1000),
                ExpectMessage(caption, question, wxYES_NO | wxICON_QUESTION, wxID_YES));
  ASSERT_TRUE(wait_for_lines(log, "reset", 1));
  EXPECT_EQ(read_lines(log), std::vector<std::string>{"reset -f -D ../data"});
  EXPECT_EQ(enabled(dialog), (std::vector<bool>{true, true, true}));
}

TEST_F(DialogTest, StartupLeavesOnlyCancelAndTheSupervisorReportsOnTheDialogsThread) {
  ManagerDialog dialog("../data");  // no postmaster anywhere on PATH
  std::atomic<bool> shown = false;
  wxTEST_DIALOG(
      {
        click(dialog, 1);
        EXPECT_EQ(enabled(dialog), (std::vector<bool>{false, true, false}));
        for (int tries = 0; !shown && tries < 6000; ++tries) {
          // The supervisor reports from its own thread and no event loop runs here, so pending
          // events are handled by hand until the box has appeared. 6000 tries of 10 ms bound the
          // wait at about a minute; after that the unmet expectation fails the test.
          wxTheApp->ProcessPendingEvents();
          wxMilliSleep(10);
        }
      },
      ExpectMessage("brannock", "postmaster.exe couldn't start.", wxOK | wxICON_EXCLAMATION,
                    wxID_OK, &shown));
  EXPECT_EQ(wxWindow::FindFocus(), dialog.FindWindow(2));
  // This failure leaves Startup disabled, unlike giving up after repeated quick ends, which the
  // next test covers.
  EXPECT_EQ(enabled(dialog), (std::vector<bool>{false, true, false}));
}

// The message about a server that cannot stay up is Japanese: the box shows it
// converted from the manager's Shift_JIS, with the server's own last words.
// Then Startup works again: the mended server starts.
TEST_F(DialogTest, AServerThatCannotStayUpIsReportedInJapaneseAndStartupTriesAgain) {
  write_script(folder / "bin/postmaster", failing_server_body(log));
  ManagerDialog dialog("../data");
  std::atomic<bool> shown = false;
  // The cast is needed where u8 literals are char8_t. The text stops at the opening parenthesis
  // because the process id that follows differs from run to run.
  const std::string text(reinterpret_cast<const char*>(
      u8"サーバが起動してすぐに終了することが 3 回続いたため、起動し直すのをやめました。\n"
      u8"データフォルダ: ../data\nサーバのログ ../data/brannock.log の最後の行:\n"
      u8"FATAL:  cannot use this data folder ("));
  wxTEST_DIALOG(
      {
        click(dialog, 1);
        for (int tries = 0; !shown && tries < 6000; ++tries) {
          wxTheApp->ProcessPendingEvents();
          wxMilliSleep(10);
        }
      },
      ExpectMessage("brannock", text, wxOK | wxICON_EXCLAMATION, wxID_OK, &shown, true));
  // Matches the count of 3 in the message: the server was started three times before the box came
  // up.
  EXPECT_EQ(lines_starting(log, "start").size(), 3u);
  EXPECT_EQ(enabled(dialog), (std::vector<bool>{true, true, true}));

  write_program(folder / "bin/postmaster", waiting_server_program(log, "../data/postmaster.pid"));
  click(dialog, 1);
  EXPECT_EQ(enabled(dialog), (std::vector<bool>{false, true, false}));
  ASSERT_TRUE(wait_for_lines(log, "start", 4));
}

TEST_F(DialogTest, StartupStartsTheServer) {
  write_program(folder / "bin/postmaster", waiting_server_program(log, "../data/postmaster.pid"));
  {
    // The inner scope destroys the dialog while the server is running; the interrupt line awaited
    // afterwards shows that this stops the server.
    ManagerDialog dialog("../data");
    click(dialog, 1);
    ASSERT_TRUE(wait_for_lines(log, "start", 1));
    // Fields count from 0: "start", the process id, the time, whether the process-id file was
    // there, then the first server argument.
    EXPECT_EQ(field(lines_starting(log, "start")[0], 4), "-N16");
  }
  ASSERT_TRUE(wait_for_lines(log, "interrupt", 1));
}

// Records minimizing instead of asking a window manager (Xvfb has none) for it.
class MinimizeRecordingDialog : public ManagerDialog {
 public:
  MinimizeRecordingDialog() : ManagerDialog("../data") {}
  int minimized = 0;
  // Counts only requests to minimize; Iconize(false), a restore, adds nothing.
  void Iconize(bool iconize) override { minimized += iconize ? 1 : 0; }
};

TEST_F(DialogTest, ADoubleClickOnTheClientAreaOrAStaticControlMinimizes) {
  MinimizeRecordingDialog dialog;
  std::vector<wxWindow*> targets{&dialog};
  for (wxWindow* child : dialog.GetChildren()) {
    // Nine children less three buttons leave six, and the dialog itself makes seven.
    if (!child->IsKindOf(wxCLASSINFO(wxButton))) targets.push_back(child);
  }
  ASSERT_EQ(targets.size(), 7u);  // the dialog, the icon, four texts, the group box
  for (wxWindow* target : targets) {
    SCOPED_TRACE(target->GetClassInfo()->GetClassName());
    // Compared per target, so both a control that ignores the double click and one that minimizes
    // twice are caught. Mouse events do not travel up to the parent as button events do, hence the
    // test on every control.
    int before = dialog.minimized;
    wxMouseEvent double_click(wxEVT_LEFT_DCLICK);
    double_click.SetEventObject(target);
    target->ProcessWindowEvent(double_click);
    EXPECT_EQ(dialog.minimized, before + 1);
  }
}

TEST_F(DialogTest, StartupMinimizesWithoutSettingTheDialogUpAgain) {
  write_program(folder / "bin/postmaster", waiting_server_program(log, "../data/postmaster.pid"));
  MinimizeRecordingDialog dialog;
  // The first showing sets the dialog up and gives it its icon; without that, the missing icon at
  // the end would prove nothing.
  dialog.Show();
  ASSERT_TRUE(dialog.GetIcon().IsOk());
  // Set up again, the dialog would get its icons back (and wait another second).
  dialog.SetIcons(wxIconBundle());
  click(dialog, 1);
  EXPECT_EQ(dialog.minimized, 1);
  EXPECT_FALSE(dialog.GetIcon().IsOk());
  ASSERT_TRUE(wait_for_lines(log, "start", 1));
}

using DialogDeathTest = DialogTest;

// EXPECT_EXIT runs its statement in a child process, so the exit leaves this process and its
// dialog alive and the same dialog serves all four ways out.
TEST_F(DialogDeathTest, CancelEscapeAndTheCloseBoxEndTheManagerWithOne) {
  ManagerDialog dialog("../data");
  EXPECT_EXIT(click(dialog, 2), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(
      {
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(&dialog);
        dialog.ProcessWindowEvent(escape);
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(dialog.Close(), ::testing::ExitedWithCode(1), "");
  // Close(true) tells the handler that it cannot veto; the outcome has to be the same as for a
  // plain Close.
  EXPECT_EXIT(dialog.Close(true), ::testing::ExitedWithCode(1), "");
}

}  // namespace

// GoogleTest takes its own flags out of argv before wxWidgets sees it. The toolkit is started
// without entering an event loop, so the tests deliver events themselves.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Set before wxEntryStart, which then uses this plain wxApp as the application object.
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) {
    std::fprintf(stderr, "no X display\n");
    return 1;
  }
  // The result is kept so that wxWidgets can be shut down after the last test and before the exit
  // code is returned.
  int result = RUN_ALL_TESTS();
  wxEntryCleanup();
  return result;
}
