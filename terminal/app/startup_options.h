#pragma once
// The terminal's command line.

#include <optional>
#include <string>

struct Terminal;

enum class StartupAction {
  RunInteractive = 0,
  RunBackslashCommand = 1,
  ShowDatabaseList = 2,
  RunQuery = 3,
  RunScript = 4,
};

// The user name that means "ask for it" (-u, or -U with this one byte).
inline constexpr const char* kAskMarker = "\x01";

struct StartupOptions {
  std::optional<std::string> database_name;
  std::optional<std::string> host;
  std::optional<std::string> port;
  std::optional<std::string> user_name;
  StartupAction action = StartupAction::RunInteractive;
  std::optional<std::string> action_text;
  bool no_line_editing = false;
  bool skip_startup_file = false;
};

// The BSD option scanner's state, kept between calls.
struct OptionScanState {
  int next_index = 1;
  const char* group = "";  // the rest of the current group of letters
  const char* argument = nullptr;
};
extern OptionScanState option_scan;

// The next option letter, '?' for an error, or -1 when the options end.
int next_option_letter(int argc, char* const* argv, const char* option_letters);
// Fills options from the command line. An exit code when the command line ends
// the run (an option error, -V, -? and --help), after its message. The
// terminal takes the print settings, variables and password choice given.
std::optional<int> parse_command_line(Terminal& terminal, int argc, char* const* argv,
                                      StartupOptions& options);
