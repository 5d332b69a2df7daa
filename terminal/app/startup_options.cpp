// Reading the command line: a BSD-style option scanner and the options' effects.

#include "terminal/app/startup_options.h"

#include "terminal/app/startup.h"

#include <cstring>

#include "terminal/core/diagnostics.h"
#include "terminal/core/query_output.h"
#include "terminal/core/terminal_state.h"
#include "terminal/output/help_texts.h"
#include "terminal/output/print_settings.h"

void print_version();

OptionScanState option_scan;

namespace {

constexpr const char* kOptionLetters = "aAc:d:eEf:F:h:Hlno:p:P:qR:sStT:uU:v:VWxX?-";

// The scanner's own messages carry this fixed name.
constexpr const char* kScannerName = "kelm";

void step_to_next_argument() {
  ++option_scan.next_index;
  option_scan.group = "";
}

const char* program(const Terminal& terminal) { return terminal.run.program_name.c_str(); }

// The options' failures, like the scanner's, end the run with this code.
constexpr int kOptionFailure = 1;

bool apply_print_option(Terminal& terminal, const char* setting) {
  std::string name = setting;
  const char* value = nullptr;
  if (const char* equals = std::strchr(setting, '=')) {
    name.assign(setting, equals);
    value = equals + 1;
  }
  const PrintSettingResult result =
      apply_print_setting(name.c_str(), value, terminal.print_options, true);
  if (!result.error.empty()) report_error(terminal, "%s", result.error.c_str());
  if (!result.applied) {
    fprintf(stderr, "%s: 印刷パラメータ %s をセットできませんでした。\n", program(terminal),
            name.c_str());
    return false;
  }
  return true;
}

bool apply_variable_option(Terminal& terminal, const char* setting) {
  if (const char* equals = std::strchr(setting, '=')) {
    std::string name(setting, equals);
    if (!variable_set(terminal.variables.get(), name.c_str(), equals + 1)) {
      fprintf(stderr, "%s: 変数 %s をセットできませんでした。\n", program(terminal), name.c_str());
      return false;
    }
  } else if (!variable_delete(terminal.variables.get(), setting)) {
    fprintf(stderr, "%s: 変数 %s を削除できませんでした。\n", program(terminal), setting);
    return false;
  }
  return true;
}

// The exit code after the scanner's error letter: "-?" and "--help" ask for the usage.
int handle_option_error(Terminal& terminal, char* const* argv) {
  const char* handled = argv[option_scan.next_index - 1];
  if (std::strcmp(handled, "-?") == 0 || std::strcmp(handled, "--help") == 0) {
    return usage_printed(terminal) ? 0 : 1;
  }
  fprintf(stderr, "詳細は '%s --help' をごらんください。\n", program(terminal));
  return kOptionFailure;
}

void set_action(StartupOptions& options, StartupAction action, const char* text) {
  options.action = action;
  if (text != nullptr)
    options.action_text = text;
  else
    options.action_text.reset();
}

}  // namespace

int next_option_letter(int argc, char* const* argv, const char* letters) {
  if (*option_scan.group == '\0') {
    if (option_scan.next_index >= argc || argv[option_scan.next_index][0] != '-') return -1;
    const char* argument = argv[option_scan.next_index];
    if (argument[1] == '-' ) {
      ++option_scan.next_index;
      return -1;
    }
    // A lone "-" is a group whose only letter is "-".
    option_scan.group = argument[1] == '\0' ? argument : argument + 1;
  }
  char letter = *option_scan.group++;
  const char* known = letter == ':' ? nullptr : std::strchr(letters, letter);
  if (known == nullptr || letter == '\0') {
    if (*option_scan.group == '\0') step_to_next_argument();
    fprintf(stderr, "%s: illegal option -- %c\n", kScannerName, letter);
    return '?';
  }
  if (known[1] != ':') {
    option_scan.argument = nullptr;
    if (*option_scan.group == '\0') step_to_next_argument();
    return letter;
  }
  if (*option_scan.group != '\0') {
    option_scan.argument = option_scan.group;
    step_to_next_argument();
  } else if (option_scan.next_index + 1 < argc) {
    option_scan.argument = argv[option_scan.next_index + 1];
    option_scan.next_index += 2;
    option_scan.group = "";
  } else {
    step_to_next_argument();
    fprintf(stderr, "%s: option requires an argument -- %c\n", kScannerName, letter);
    return '?';
  }
  return letter;
}

std::optional<int> parse_command_line(Terminal& terminal, int argc, char* const* argv,
                                      StartupOptions& options) {
  bool warn_about_u = false;
  TableFormatOptions& table = terminal.print_options.table;
  VariableStore* variables = terminal.variables.get();
  int letter;
  while ((letter = next_option_letter(argc, argv, kOptionLetters)) != -1) {
    const char* argument = option_scan.argument;
    switch (letter) {
      case 'a': variable_set(variables, "ECHO", "all"); break;
      case 'A': table.format = OutputFormat::FormatUnaligned; break;
      case 'c':
        if (argument[0] == '\\')
          set_action(options, StartupAction::RunBackslashCommand, argument + 1);
        else
          set_action(options, StartupAction::RunQuery, argument);
        break;
      case 'd': options.database_name = argument; break;
      case 'e': variable_set(variables, "ECHO", "queries"); break;
      case 'E': variable_set_bool(variables, "ECHO_HIDDEN"); break;
      case 'f': set_action(options, StartupAction::RunScript, argument); break;
      case 'F': table.field_separator = argument; break;
      case 'h': options.host = argument; break;
      case 'H': table.format = OutputFormat::FormatHtml; break;
      case 'l': set_action(options, StartupAction::ShowDatabaseList, nullptr); break;
      case 'n': options.no_line_editing = true; break;
      case 'o': set_query_output(terminal, argument); break;
      case 'p': options.port = argument; break;
      case 'P':
        if (!apply_print_option(terminal, argument)) return kOptionFailure;
        break;
      case 'q': variable_set_bool(variables, "QUIET"); break;
      case 'R': table.record_separator = argument; break;
      case 's': variable_set_bool(variables, "SINGLESTEP"); break;
      case 'S': variable_set_bool(variables, "SINGLELINE"); break;
      case 't': table.tuples_only = true; break;
      case 'T': table.table_attributes = argument; break;
      case 'u':
        terminal.run.ask_password = true;
        options.user_name = kAskMarker;
        warn_about_u = true;
        break;
      case 'U': options.user_name = argument; break;
      case 'v':
        if (!apply_variable_option(terminal, argument)) return kOptionFailure;
        break;
      case 'V':
        print_version();
        return 0;
      case 'W': terminal.run.ask_password = true; break;
      case 'x': table.expanded = true; break;
      case 'X': options.skip_startup_file = true; break;
      case '-':
        fprintf(stderr,
                "%s のコンパイル時に、長いオプションのサポートが組み込まれていません。\n"
                "--help で起動時オプションが表示できます。\n",
                program(terminal));
        return kOptionFailure;
      default: return handle_option_error(terminal, argv);
    }
  }

  bool quiet = terminal_flag(terminal, "QUIET");
  for (int i = option_scan.next_index; i < argc; ++i) {
    if (!options.database_name)
      options.database_name = argv[i];
    else if (!options.user_name)
      options.user_name = argv[i];
    else if (!quiet)
      fprintf(stderr, "%s: 警告: 余分な引数 %s は無視されます。\n", program(terminal), argv[i]);
  }
  if (warn_about_u && !quiet)
    fprintf(stderr, "%s: 警告: -u は旧式です。-U を使ってください。\n", program(terminal));
  return std::nullopt;
}
