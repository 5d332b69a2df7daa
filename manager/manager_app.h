#pragma once
// The manager's application object: start-up as one modal dialog.

#include <wx/app.h>

class ManagerApp : public wxApp {
 public:
  // Runs the whole manager; returns false so that the program ends after it.
  bool OnInit() override;
};
