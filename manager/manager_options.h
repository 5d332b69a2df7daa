#pragma once
// brannock's command line, read before a front is chosen, so that both fronts
// run with the same options and an argument nobody knows is refused before
// anything is shown.

#include <string>

struct ManagerOptions {
  enum class Action {
    Run,      // the manager itself
    Usage,    // --help: the usage text, exit code 0
    Refused,  // an unknown argument: a message and the usage, exit code 1
  };
  Action action = Action::Run;
  std::string refused_argument;
};

ManagerOptions parse_manager_options(int argc, const char* const* argv);

// Writes what the action asks for (usage to standard output, a refusal with the
// usage to standard error) and returns the exit code; nothing for Run.
int report_manager_options(const ManagerOptions& options);
