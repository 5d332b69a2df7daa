// Reading the command line: a BSD-style option scanner and the table of the
// options with their effects.

#include "terminal/app/startup_options.h"

#include <cstring>
#include <string>
#include <string_view>

#include "terminal/app/startup.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/query_output.h"
#include "terminal/core/terminal_state.h"
#include "terminal/output/help_texts.h"
#include "terminal/output/print_settings.h"

// What the options' effects work on while the command line is read.
struct CommandLineScan {
  Terminal& terminal;  // takes the print settings, variables and password choice
  StartupOptions& options;
  // Valid only while an effect runs: parse_command_line may point it at a string that lives for
  // one round of its loop. handle_option_error is its reader.
  const char* handled;  // the argument the current letter came from
  // Set by -u but acted on only after the whole line is read, so a -q that comes later still
  // silences the warning.
  bool warn_about_u = false;
};

namespace {

// The scanner's own messages carry this fixed name.
constexpr const char* kScannerName = "kelm";

// Index and group change together: an empty group is what tells the next call to begin a new
// argument at next_index.
void step_to_next_argument(OptionScanState& state) {
  ++state.next_index;
  state.group = "";
}

const char* program(const Terminal& terminal) { return terminal.run.program_name.c_str(); }

// The options' failures, like the scanner's, end the run with this code.
constexpr int kOptionFailure = 1;

using RunGoesOn = std::optional<int>;
// Empty means the scan carries on; a value, even 0, ends the run with that exit code.
constexpr RunGoesOn kGoOn = std::nullopt;

TableFormatOptions& table(CommandLineScan& scan) { return scan.terminal.print_options.table; }
VariableStore* variables(CommandLineScan& scan) { return scan.terminal.variables.get(); }

// Splits at the first '=' only, so "name=a=b" gives the value "a=b", and "name" alone passes a
// null value, which differs from the empty value of "name=".
bool apply_print_option(Terminal& terminal, const char* setting) {
  std::string name = setting;
  const char* value = nullptr;
  if (const char* equals = std::strchr(setting, '=')) {
    name.assign(setting, equals);
    value = equals + 1;
  }
  const PrintSettingResult result =
      apply_print_setting(name.c_str(), value, terminal.print_options, true);
  // The message and the outcome are looked at separately: a result may carry text and still count
  // as applied, and only applied decides whether the option fails.
  if (!result.error.empty()) report_error(terminal, "%s", result.error.c_str());
  if (!result.applied) {
    fprintf(stderr, "%s: 印刷パラメータ %s をセットできませんでした。\n", program(terminal),
            name.c_str());
    return false;
  }
  return true;
}

// "name=value" sets, "name=" sets the empty string, and a bare "name" deletes the variable. Later
// '=' signs belong to the value: "x=1=2" stores "1=2" in x.
bool apply_variable_option(CommandLineScan& scan, const char* setting) {
  if (const char* equals = std::strchr(setting, '=')) {
    std::string name(setting, equals);
    if (!variable_set(variables(scan), name.c_str(), equals + 1)) {
      fprintf(stderr, "%s: 変数 %s をセットできませんでした。\n", program(scan.terminal),
              name.c_str());
      return false;
    }
  } else if (!variable_delete(variables(scan), setting)) {
    fprintf(stderr, "%s: 変数 %s を削除できませんでした。\n", program(scan.terminal), setting);
    return false;
  }
  return true;
}

// The exit code after the scanner's error letter: "-?" and "--help" ask for the usage.
RunGoesOn handle_option_error(const char*, CommandLineScan& scan) {
  // A request for help and a scanner error both arrive as '?', so only the text in handled tells
  // them apart. It must be the complete argument: "-x?" gets the hint below and code 1, not the
  // usage.
  if (std::strcmp(scan.handled, "-?") == 0 || std::strcmp(scan.handled, "--help") == 0) {
    return usage_printed(scan.terminal) ? 0 : 1;
  }
  fprintf(stderr, "詳細は '%s --help' をごらんください。\n", program(scan.terminal));
  return kOptionFailure;
}

// -c and -f run in the order given; -l instead of them all, whichever comes last.
void add_step(StartupOptions& options, StepKind kind, const char* text) {
  // Steps survive only while the action stays RunSteps. With "-c a -l -c b", -l drops a and
  // switches to the list, then the second -c switches back, leaving b alone.
  if (options.action != StartupAction::RunSteps) options.steps.clear();
  options.action = StartupAction::RunSteps;
  options.steps.push_back({kind, text});
}

// The first character chooses the kind of step. The backslash is dropped, so "\dt" is stored as a
// backslash command with the text "dt"; empty text becomes a query.
RunGoesOn run_command(const char* text, CommandLineScan& scan) {
  if (text[0] == '\\')
    add_step(scan.options, StepKind::BackslashCommand, text + 1);
  else
    add_step(scan.options, StepKind::Query, text);
  return kGoOn;
}

RunGoesOn run_script(const char* file, CommandLineScan& scan) {
  add_step(scan.options, StepKind::Script, file);
  return kGoOn;
}

RunGoesOn list_databases_option(const char*, CommandLineScan& scan) {
  scan.options.action = StartupAction::ShowDatabaseList;
  scan.options.steps.clear();
  return kGoOn;
}

RunGoesOn set_variable_option(const char* setting, CommandLineScan& scan) {
  return apply_variable_option(scan, setting) ? kGoOn : RunGoesOn(kOptionFailure);
}

RunGoesOn set_print_option(const char* setting, CommandLineScan& scan) {
  return apply_print_option(scan.terminal, setting) ? kGoOn : RunGoesOn(kOptionFailure);
}

// Nothing is asked here. The marker makes main prompt for the name once the line is read. A later
// -U replaces the marker, but ask_password stays set, so the password is still asked for.
RunGoesOn ask_user_name(const char*, CommandLineScan& scan) {
  scan.terminal.run.ask_password = true;
  scan.options.user_name = kAskMarker;
  scan.warn_about_u = true;
  return kGoOn;
}

RunGoesOn show_version(const char*, CommandLineScan&) {
  print_version();
  return 0;
}

// Reached by a lone "-" or by a dash inside a group such as "-q-". An argument that starts with
// "--" is dealt with in next_option before letters are looked at.
RunGoesOn refuse_long_option(const char*, CommandLineScan& scan) {
  fprintf(stderr,
          "%s のコンパイル時に、長いオプションのサポートが組み込まれていません。\n"
          "--help で起動時オプションが表示できます。\n",
          program(scan.terminal));
  return kOptionFailure;
}

constexpr OptionListing kListed = OptionListing::Everywhere;

// The usage text, the bash completion and the man pages are checked against
// this table by a test; the scanner's letters come from it.
constexpr StartupOption kStartupOptions[] = {
    {'a', false, "echo-all", kListed,
     [](const char*, CommandLineScan& scan) -> RunGoesOn {
       // Shares one variable with -e, so whichever of the two comes last decides.
       variable_set(variables(scan), Setting::Echo, "all");
       return kGoOn;
     }},
    {'A', false, "no-align", kListed,
     [](const char*, CommandLineScan& scan) -> RunGoesOn {
       // -A, -H and --csv write the same field; the last one given wins.
       table(scan).format = OutputFormat::FormatUnaligned;
       return kGoOn;
     }},
    {'c', true, "command", kListed, run_command},
    {'d', true, "dbname", kListed,
     [](const char* name, CommandLineScan& scan) -> RunGoesOn {
       // Once this is set, the first plain word is taken as the user name: "-d sales bob" connects
       // to sales as bob.
       scan.options.database_name = name;
       return kGoOn;
     }},
    {'e', false, "echo-queries", kListed,
     [](const char*, CommandLineScan& scan) -> RunGoesOn {
       variable_set(variables(scan), Setting::Echo, "queries");
       return kGoOn;
     }},
    {'E', false, "echo-hidden", kListed,
     [](const char*, CommandLineScan& scan) -> RunGoesOn {
       variable_set_bool(variables(scan), Setting::EchoHidden);
       return kGoOn;
     }},
    {'f', true, "file", kListed, run_script},
    {'F', true, "field-separator", kListed,
     [](const char* text, CommandLineScan& scan) -> RunGoesOn {
       // main fills in "|" only when nothing was set, so an empty text given here is kept as the
       // separator.
       table(scan).field_separator = text;
       return kGoOn;
     }},
    {'h', true, "host", kListed,
     [](const char* host, CommandLineScan& scan) -> RunGoesOn {
       scan.options.host = host;
       return kGoOn;
     }},
    {'H', false, "html", kListed,
     [](const char*, CommandLineScan& scan) -> RunGoesOn {
       table(scan).format = OutputFormat::FormatHtml;
       return kGoOn;
     }},
    {'l', false, "list", kListed, list_databases_option},
    {'n', false, "no-readline", kListed,
     [](const char*, CommandLineScan& scan) -> RunGoesOn {
       scan.options.no_line_editing = true;
       return kGoOn;
     }},
    {'o', true, "output", kListed,
     [](const char* target, CommandLineScan& scan) -> RunGoesOn {
       // Takes effect while the line is still being read, unlike the host or port, which wait in
       // the options until the connection is made.
       set_query_output(scan.terminal.output, scan.terminal.reporter, target);
       return kGoOn;
     }},
    {'p', true, "port", kListed,
     [](const char* port, CommandLineScan& scan) -> RunGoesOn {
       scan.options.port = port;
       return kGoOn;
     }},
    {'P', true, "pset", kListed, set_print_option},
    {'q', false, "quiet", kListed,
     [](const char*, CommandLineScan& scan) -> RunGoesOn {
       variable_set_bool(variables(scan), Setting::Quiet);
       return kGoOn;
     }},
    {'R', true, "record-separator", kListed,
     [](const char* text, CommandLineScan& scan) -> RunGoesOn {
       table(scan).record_separator = text;
       return kGoOn;
     }},
    {'s', false, "single-step", kListed,
     [](const char*, CommandLineScan& scan) -> RunGoesOn {
       variable_set_bool(variables(scan), Setting::SingleStep);
       return kGoOn;
     }},
    {'S', false, "single-line", kListed,
     [](const char*, CommandLineScan& scan) -> RunGoesOn {
       variable_set_bool(variables(scan), Setting::SingleLine);
       return kGoOn;
     }},
    {'t', false, "tuples-only", kListed,
     [](const char*, CommandLineScan& scan) -> RunGoesOn {
       table(scan).tuples_only = true;
       return kGoOn;
     }},
    {'T', true, "table-attr", kListed,
     [](const char* text, CommandLineScan& scan) -> RunGoesOn {
       table(scan).table_attributes = text;
       return kGoOn;
     }},
    {'u', false, nullptr, OptionListing::Obsolete, ask_user_name},
    {'U', true, "username", kListed,
     [](const char* name, CommandLineScan& scan) -> RunGoesOn {
       scan.options.user_name = name;
       return kGoOn;
     }},
    {'v', true, "set", kListed, set_variable_option, "variable"},
    {'V', false, "version", kListed, show_version, nullptr, true},
    {'W', false, "password", kListed,
     [](const char*, CommandLineScan& scan) -> RunGoesOn {
       scan.terminal.run.ask_password = true;
       return kGoOn;
     }},
    {'x', false, "expanded", kListed,
     [](const char*, CommandLineScan& scan) -> RunGoesOn {
       table(scan).expanded = true;
       return kGoOn;
     }},
    {'X', false, "no-kelmrc", kListed,
     [](const char*, CommandLineScan& scan) -> RunGoesOn {
       scan.options.skip_startup_file = true;
       return kGoOn;
     }},
    {'1', false, "single-transaction", kListed,
     [](const char*, CommandLineScan& scan) -> RunGoesOn {
       scan.options.single_transaction = true;
       return kGoOn;
     }},
    // A long option only: no letter of its own.
    {'\0', false, "csv", kListed,
     [](const char*, CommandLineScan& scan) -> RunGoesOn {
       // The zero letter travels through the scanner like any other, since only -1 ends the scan.
       // This must stay the only row with it: option_of_letter returns the first match, so a
       // second such row would run this effect.
       table(scan).format = OutputFormat::FormatCsv;
       return kGoOn;
     }},
    // The scanner answers '?' for "-?" and for every error alike.
    {'?', false, "help", OptionListing::ManPages, handle_option_error, nullptr, true},
    {'-', false, nullptr, OptionListing::Nowhere, refuse_long_option},
};

// The scanner's letter string: each letter, with ':' after one that takes an argument.
const std::string& option_letters() {
  // Built once and kept for the whole run, so the pointer next_option passes on stays valid. The
  // string begins "aAc:d:eEf:F:".
  static const std::string letters = [] {
    std::string built;
    for (const StartupOption& option : kStartupOptions) {
      // A zero byte here would end the C string early, and the letters of the rows after it, '?'
      // and '-', would become unknown.
      if (option.letter == '\0') continue;  // long only
      built += option.letter;
      if (option.takes_argument) built += ':';
    }
    return built;
  }();
  return letters;
}

// The row a long name (or a unique start of one) names: null, after the
// scanner's message, when none or several do.
const StartupOption* option_of_long_name(std::string_view name) {
  // Looks for an exact spelling and counts the rows that merely start with the name. "--he" finds
  // help alone; "--echo" fits three rows and is ambiguous, as is the empty name in "--=x".
  const StartupOption* found = nullptr;
  int starts = 0;
  for (const StartupOption& option : kStartupOptions) {
    for (const char* spelling : {option.long_name, option.long_alias}) {
      if (spelling == nullptr) continue;
      if (name == spelling) return &option;
      // A row has up to two spellings, visited one after the other; comparing with found counts it
      // once even if both start with the name.
      if (std::string_view(spelling).starts_with(name) && found != &option) {
        found = &option;
        ++starts;
      }
    }
  }
  if (starts == 1) return found;
  // The view may stop at an '=' in the middle of the argument, so it has no terminator of its own
  // and is copied for printing.
  const std::string shown(name);
  if (starts == 0) {
    fprintf(stderr, "%s: --%s は無効なオプションです。\n", kScannerName, shown.c_str());
  } else {
    fprintf(stderr, "%s: オプション --%s は曖昧です。\n", kScannerName, shown.c_str());
  }
  return nullptr;
}

// "--name[=value]" at the next argument: its option's letter, or '?' after the message.
int next_long_option(OptionScanState& state, int argc, char* const* argv) {
  const char* argument = argv[state.next_index] + 2;
  const char* equals = std::strchr(argument, '=');
  const std::string_view name =
      equals != nullptr ? std::string_view(argument, equals - argument) : argument;
  // Moves on before the lookup, so a rejected option is already passed and next_index stands at
  // the word that may be the value.
  step_to_next_argument(state);
  const StartupOption* option = option_of_long_name(name);
  if (option == nullptr) return '?';
  // Cleared so that neither a flag nor an error hands the previous option's argument to an effect.
  state.argument = nullptr;
  if (!option->takes_argument) {
    if (equals == nullptr) {
      // Set only on success. After an error it stays null, and parse_command_line then uses the
      // argument as typed: "--help=x" is not "--help" and ends with the hint.
      state.long_option = option;
      return option->letter;
    }
    fprintf(stderr, "%s: オプション --%s は引数をとりません。\n", kScannerName, option->long_name);
    return '?';
  }
  if (equals != nullptr) {
    // An '=' settles the value even when nothing follows it: "--port=" gives an empty string and
    // leaves the next word alone.
    state.argument = equals + 1;
  } else if (state.next_index < argc) {
    // The next word is taken whatever it looks like, so "--file -q" names a script called "-q".
    state.argument = argv[state.next_index++];
  } else {
    fprintf(stderr, "%s: オプション --%s には引数が必要です。\n", kScannerName, option->long_name);
    return '?';
  }
  state.long_option = option;
  return option->letter;
}

// Every letter the scanner answers is one of the table's ('?' for its errors too).
const StartupOption& option_of_letter(int letter) {
  // The search has no end test, so it relies on every answer of the scanner having a row; without
  // the '?' row an error would run past the table.
  const StartupOption* found = kStartupOptions;
  while (found->letter != letter) ++found;
  return *found;
}

}  // namespace

std::span<const StartupOption> startup_option_rows() { return kStartupOptions; }

// Answers one letter per call and keeps its place in state.group. "-xp 5432" gives 'x', then 'p'
// with the argument "5432"; -1 means the options are over.
int next_option_letter(OptionScanState& state, int argc, char* const* argv, const char* letters) {
  if (*state.group == '\0') {
    // next_index is not moved, so the plain words start exactly here. Dashes after the first plain
    // word no longer count: "sales -q" offers "-q" as a user name.
    if (state.next_index >= argc || argv[state.next_index][0] != '-') return -1;
    const char* argument = argv[state.next_index];
    if (argument[1] == '-') {
      ++state.next_index;
      return -1;
    }
    // A lone "-" is a group whose only letter is "-".
    state.group = argument[1] == '\0' ? argument : argument + 1;
  }
  char letter = *state.group++;
  // ':' only marks letters that take an argument in this string, so it must not be found as an
  // option itself.
  const char* known = letter == ':' ? nullptr : std::strchr(letters, letter);
  if (known == nullptr || letter == '\0') {
    if (*state.group == '\0') step_to_next_argument(state);
    fprintf(stderr, "%s: illegal option -- %c\n", kScannerName, letter);
    return '?';
  }
  if (known[1] != ':') {
    state.argument = nullptr;
    if (*state.group == '\0') step_to_next_argument(state);
    return letter;
  }
  // What is left of the group is the argument: "-qp5432" gives 'q', then 'p' with "5432". The
  // pointer goes into argv, so it outlives the reset of the group.
  if (*state.group != '\0') {
    state.argument = state.group;
    step_to_next_argument(state);
  } else if (state.next_index + 1 < argc) {
    // Both the option and its argument are passed: for "-p" at index 1 the argument is argv[2] and
    // scanning resumes at 3.
    state.argument = argv[state.next_index + 1];
    state.next_index += 2;
    state.group = "";
  } else {
    step_to_next_argument(state);
    fprintf(stderr, "%s: option requires an argument -- %c\n", kScannerName, letter);
    return '?';
  }
  return letter;
}

int next_option(OptionScanState& state, int argc, char* const* argv) {
  state.long_option = nullptr;
  // Long names are looked for only between groups; in the middle of one, the remaining characters
  // are letters.
  if (*state.group == '\0' && state.next_index < argc) {
    const char* argument = argv[state.next_index];
    // A bare "--" is skipped and ends the options, so in "-- -q" the "-q" becomes a plain word.
    if (std::strcmp(argument, "--") == 0) {
      ++state.next_index;
      return -1;
    }
    if (argument[0] == '-' && argument[1] == '-') return next_long_option(state, argc, argv);
  }
  return next_option_letter(state, argc, argv, option_letters().c_str());
}

// Looks at the first argument alone and accepts only the full spelling or the letter by itself. A
// shortened "--vers" gets nothing here and is left to parse_command_line.
std::optional<int> first_argument_ends_run(Terminal& terminal, const char* first) {
  for (const StartupOption& option : kStartupOptions) {
    if (!option.ends_run_first) continue;
    // A row marked to end the run first must have a long name, as a null one cannot be appended to
    // a string.
    const std::string long_form = std::string("--") + option.long_name;
    const char short_form[] = {'-', option.letter, '\0'};
    if (long_form == first || std::strcmp(short_form, first) == 0) {
      StartupOptions unused;
      // handled has to be the argument itself, or handle_option_error would answer "--help" with
      // the hint instead of the usage.
      CommandLineScan scan{terminal, unused, first};
      return option.effect(nullptr, scan);
    }
  }
  return std::nullopt;
}

// Applies each option as it is scanned, then hands out the plain words. A returned value is the
// exit code for main; an empty result lets start-up go on.
std::optional<int> parse_command_line(Terminal& terminal, int argc, char* const* argv,
                                      StartupOptions& options) {
  CommandLineScan scan{terminal, options, ""};
  OptionScanState state;
  int letter;
  while ((letter = next_option(state, argc, argv)) != -1) {
    const StartupOption& option = option_of_letter(letter);
    // A long form, however shortened, is handled as its full spelling ("--help").
    const StartupOption* long_option = state.long_option;
    // Must live until the effect returns, because handled points into it.
    const std::string long_form =
        long_option != nullptr ? std::string("--") + long_option->long_name : "";
    scan.handled = !long_form.empty() ? long_form.c_str() : argv[state.next_index - 1];
    if (const RunGoesOn end = option.effect(state.argument, scan)) return end;
  }

  // Read after the last option, so -q works from any position on the line.
  bool quiet = terminal_flag(terminal, Setting::Quiet);
  // Each plain word fills the first free slot, database before user. With "-U bob sales x", sales
  // is the database and x is only warned about, as the user is already set.
  for (int i = state.next_index; i < argc; ++i) {
    if (!options.database_name)
      options.database_name = argv[i];
    else if (!options.user_name)
      options.user_name = argv[i];
    else if (!quiet)
      fprintf(stderr, "%s: 警告: 余分な引数 %s は無視されます。\n", program(terminal), argv[i]);
  }
  if (scan.warn_about_u && !quiet)
    fprintf(stderr, "%s: 警告: -u は旧式です。-U を使ってください。\n", program(terminal));
  return std::nullopt;
}
