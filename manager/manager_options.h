#pragma once
// brannock's command line, read before a front is chosen, so that both fronts
// run with the same options and an argument nobody knows is refused before
// anything is shown. One table declares each option; the parser, the usage
// text and the tests of both man pages read it.

#include <optional>
#include <span>
#include <string>

struct ManagerOptionRow {
  char short_name;         // '\0' when the option has none
  const char* long_name;   // without its dashes
  const char* value_name;  // nullptr: the option takes no value
  const char* help;        // its line in the usage text
};

// The options, in the usage text's order.
std::span<const ManagerOptionRow> manager_option_rows();

struct ManagerOptions {
  enum class Action {
    Run,      // the manager itself
    Usage,    // --help: the usage text, exit code 0
    Refused,  // an unknown argument: a message and the usage, exit code 1
    NoValue,  // an option without its value: a message and the usage, exit code 1
  };
  Action action = Action::Run;
  std::string refused_argument;  // Refused, NoValue: the argument, in Shift_JIS
  // -D/--data: the data folder, first in the order of data folders; the
  // system's text, as file names are.
  std::optional<std::string> data_folder;
};

ManagerOptions parse_manager_options(int argc, const char* const* argv);

// The usage text (Shift_JIS): the fixed lines, then a line per option.
std::string manager_usage();

// Writes what the action asks for (usage to standard output, a refusal with the
// usage to standard error) and returns the exit code; nothing for Run.
int report_manager_options(const ManagerOptions& options);
