#pragma once
// The manager's application object: start-up as one modal dialog.

#include <wx/app.h>

#include "manager/manager_start.h"

class ManagerApp : public wxApp {
 public:
  explicit ManagerApp(ManagerStart start) : start_(std::move(start)) {}

  // Runs the whole manager; returns false so that the program ends after it.
  bool OnInit() override;

 private:
  ManagerStart start_;
};
