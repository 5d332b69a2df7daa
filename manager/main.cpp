// brannock: the dialog when a display can be opened, else the same on the terminal.

#include <cstdlib>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "manager/manager_app.h"
#include "manager/text_front.h"
#include "platform/console.h"

namespace {

bool display_named() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// The toolkit started on a display; false leaves the terminal to the text front.
bool toolkit_started(int& argc, char** argv) {
  wxApp::SetInstance(new ManagerApp);
  wxLogNull quiet;  // a display that cannot be opened is no error here
  return wxEntryStart(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
  console_install();  // the manager's Shift_JIS messages readable on a UTF-8 terminal
  if (!display_named() || !toolkit_started(argc, argv)) return run_text_front();
  wxTheApp->CallOnInit();
  wxEntryCleanup();
  return 0;
}
