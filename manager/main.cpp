// brannock: the dialog when a display can be opened, else the same on the terminal.

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdlib>

#include "manager/manager_app.h"
#include "manager/manager_options.h"
#include "manager/manager_start.h"
#include "manager/text_front.h"
#include "platform/console.h"

namespace {

bool display_named() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// The toolkit started on a display; false leaves the terminal to the text front.
bool toolkit_started(int& argc, char** argv, const ManagerStart& start) {
  wxApp::SetInstance(new ManagerApp(start));
  wxLogNull quiet;  // a display that cannot be opened is no error here
  return wxEntryStart(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
  console_install();  // the manager's Shift_JIS messages readable on a UTF-8 terminal
  // The command line first: an argument nobody knows is refused before anything shows.
  const ManagerOptions options = parse_manager_options(argc, argv);
  if (options.action != ManagerOptions::Action::Run) return report_manager_options(options);
  // One manager per user, then the data folder it serves; the same for both fronts.
  const ManagerStart start = begin_manager(options);
  if (start.instance == InstanceCheck::AnotherRuns) return 0;  // silently, as designed
  if (!display_named() || !toolkit_started(argc, argv, start)) return run_text_front(start);
  wxTheApp->CallOnInit();
  wxEntryCleanup();
  return 0;
}
