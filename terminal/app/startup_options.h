#pragma once
// The terminal's command line: one table of its options, from which the
// option scanner takes its letters and the run its effects.

#include <optional>
#include <span>
#include <string>
#include <vector>

struct Terminal;

enum class StartupAction {
  RunInteractive,
  ShowDatabaseList,
  RunSteps,  // the -c and -f options, in the order given
};

// One -c or -f option: what it runs.
enum class StepKind {
  Query,             // -c text
  BackslashCommand,  // -c \text (the text after the backslash)
  Script,            // -f file
};

struct StartupStep {
  StepKind kind;
  std::string text;
};

// The user name that means "ask for it" (-u, or -U with this one byte).
inline constexpr const char* kAskMarker = "\x01";

struct StartupOptions {
  std::optional<std::string> database_name;
  std::optional<std::string> host;
  std::optional<std::string> port;
  std::optional<std::string> user_name;
  StartupAction action = StartupAction::RunInteractive;
  std::vector<StartupStep> steps;  // for RunSteps
  bool no_line_editing = false;
  bool skip_startup_file = false;
  // -1: the -c and -f steps run inside one transaction.
  bool single_transaction = false;
};

// Where an option is written down besides this table.
enum class OptionListing {
  Everywhere,  // the usage text, the bash completion and both man pages
  ManPages,    // only the man pages (-?: the usage text is what it prints)
  Obsolete,    // only a note of the man pages (-u)
  Nowhere,     // the scanner's own letter (-: long options are refused)
};

struct CommandLineScan;

// The effect of one option; an exit code when it ends the run, after its message.
using OptionEffect = std::optional<int> (*)(const char* argument, CommandLineScan& scan);

// One option of the command line.
struct StartupOption {
  char letter;
  bool takes_argument;
  // The long form, "--name" with "=value" or the value as the next argument,
  // spelled as PostgreSQL's own programs spell it; null for none.
  const char* long_name;
  OptionListing listing;
  OptionEffect effect;
  // A second long form of the same option (--variable beside --set), or null.
  const char* long_alias = nullptr;
  // Understood as the whole first argument, before anything is set up
  // ("--help", "-V").
  bool ends_run_first = false;
};

// Every option, in the order the usage text lists them.
std::span<const StartupOption> startup_option_rows();

// The BSD option scanner's state, kept between calls by the caller.
struct OptionScanState {
  int next_index = 1;
  const char* group = "";  // the rest of the current group of letters
  const char* argument = nullptr;
  // The row of the long form just read, or null for a letter.
  const struct StartupOption* long_option = nullptr;
};

// The next option letter, '?' for an error, or -1 when the options end.
int next_option_letter(OptionScanState& state, int argc, char* const* argv,
                       const char* option_letters);
// The same with the table's long forms too: "--name=value" and "--name value"
// (a unique start of a name will do); a lone "--" ends the options.
int next_option(OptionScanState& state, int argc, char* const* argv);
// The exit code when the first argument alone ends the run ("--help", "-V", ...),
// after its output; checked before anything else is set up.
std::optional<int> first_argument_ends_run(Terminal& terminal, const char* first);
// Fills options from the command line. An exit code when the command line ends
// the run (an option error, -V, -? and --help), after its message. The
// terminal takes the print settings, variables and password choice given.
std::optional<int> parse_command_line(Terminal& terminal, int argc, char* const* argv,
                                      StartupOptions& options);
