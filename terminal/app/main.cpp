// kelmj: the interactive terminal. Start-up in the order it must happen.

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "kelm_version.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "terminal/app/script_runner.h"
#include "terminal/app/startup.h"
#include "terminal/catalog/object_lists.h"
#include "terminal/core/connection_variables.h"
#include "terminal/core/out_of_memory.h"
#include "terminal/core/query_output.h"
#include "terminal/core/line_input.h"
#include "terminal/core/terminal_exit.h"
#include "terminal/core/terminal_state.h"
#include "terminal/output/help_texts.h"

namespace {

// Answers to the questions the command line left open.
std::string ask(const char* prompt) { return prompt_for_input(prompt, 100, true).value_or(""); }

// Connects, runs the chosen action and returns the exit code.
int connect_and_run(const StartupOptions& options, std::string host, std::string user,
                    std::optional<std::string> password) {
  if (!sockets_start()) {
    fputs("WSAStartup error.\n", stderr);
    return 1;
  }
  if (!connect_to_server(options, std::move(host), std::move(user), std::move(password)))
    return 2;

  if (options.action == StartupAction::ShowDatabaseList) {
    bool listed = list_databases(false);
    terminal.connection.reset();
    return listed ? 0 : 1;
  }

  publish_connection_variables();
  int result = run_startup_action(options);

  sockets_cleanup();
  terminal.connection.reset();
  set_query_output(nullptr);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything opens a file: a closed 0, 1 or 2 would be the next
  // descriptor libpq's socket gets, and the terminal's output would go there.
  standard_descriptors_open();
  runtime_install();  // broken pipes are errors, not the end of the terminal
  console_install();  // Shift_JIS meets a UTF-8 terminal only at this boundary
  install_out_of_memory_handler();  // fatal everywhere, with the script position in front

  // Every connection asks for Shift_JIS, so this comes before anything connects.
  put_environment("PGCLIENTENCODING=SJIS");
  terminal.program_name = program_name_from_path(argv[0]);

  if (argc > 1) {
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-?") == 0) {
      print_usage();
      return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-V") == 0) {
      print_version();
      return 0;
    }
  }

  terminal.input_stream = stdin;
  terminal.input_is_interactive = false;
  terminal.client_encoding = PQenv2encoding();
  terminal.variables = variable_store_create();
  terminal.script_runner = run_script_file;  // \i reaches the input loop through it
  terminal.query_output = stdout;
  variable_set(terminal.variables.get(), "VERSION",
               "PostgreSQL " KELM_VERSION " on Windows-NT, compiled by MS-cl ");
  terminal.stdio_not_terminal = !(stream_is_terminal(stdin) && stream_is_terminal(stdout));

  StartupOptions options;
  terminal.ask_password = false;
  if (const std::optional<int> end = parse_command_line(argc, argv, options)) return *end;

  // Separators the command line left unset get their defaults only now.
  TableFormatOptions& table = terminal.print_options.table;
  if (!table.field_separator) table.field_separator = "|";
  if (!table.record_separator) table.record_separator = "\n";

  std::string host = options.host ? *options.host : ask("ホスト名: ");
  std::string user;
  if (!options.user_name || *options.user_name == kAskMarker) {
    terminal.ask_password = true;
    user = ask("ユーザ名: ");
  } else {
    user = *options.user_name;
  }

  std::optional<std::string> password;
  if (terminal.ask_password) password = read_masked_password();

  try {
    return connect_and_run(options, std::move(host), std::move(user), std::move(password));
  } catch (const TerminalExit& end) {
    return end.code;
  }
}
