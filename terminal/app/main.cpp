// kelmj: the interactive terminal. Start-up in the order it must happen.

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "kelm_version.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "terminal/app/command_line_text.h"
#include "terminal/app/script_runner.h"
#include "terminal/app/startup.h"
#include "terminal/catalog/object_lists.h"
#include "terminal/core/connection.h"
#include "terminal/core/diagnostics.h"
#include "terminal/output/table_printer.h"
#include "terminal/core/out_of_memory.h"
#include "terminal/core/query_output.h"
#include "terminal/core/line_input.h"
#include "terminal/core/terminal_exit.h"
#include "terminal/core/terminal_state.h"

namespace {

// Connects, runs the chosen action and returns the exit code.
int connect_and_run(const StartupOptions& options, std::optional<std::string> user,
                    std::optional<std::string> password) {
  if (!sockets_start()) {
    fputs("WSAStartup error.\n", stderr);
    return 1;
  }
  if (!connect_to_server(options, std::move(user), std::move(password))) return 2;
  // Only the interactive action shows whether the user is a superuser.
  adopt_connection(options.action == StartupAction::RunInteractive);

  if (options.action == StartupAction::ShowDatabaseList) {
    bool listed = list_databases(false);
    terminal.connection.reset();
    return listed ? 0 : 1;
  }

  int result = run_startup_action(options);

  sockets_cleanup();
  terminal.connection.reset();
  set_query_output(nullptr);
  return result;
}

}  // namespace

int main(int system_argc, char** system_argv) {
  // Before anything opens a file: a closed 0, 1 or 2 would be the next
  // descriptor libpq's socket gets, and the terminal's output would go there.
  standard_descriptors_open();
  runtime_install();  // broken pipes are errors, not the end of the terminal
  console_install();  // Shift_JIS meets a UTF-8 terminal only at this boundary
  install_out_of_memory_handler();  // fatal everywhere, with the script position in front
  printer_report = [](const char* message) { report_error("%s", message); };  // pager failures

  // Every connection asks for Shift_JIS, so this comes before anything connects.
  put_environment("PGCLIENTENCODING=SJIS");
  terminal.program_name = program_name_from_path(system_argv[0]);
  // Every argument is text for the core, which reads only Shift_JIS.
  std::optional<SjisArguments> arguments = sjis_arguments(system_argc, system_argv);
  if (!arguments) return 1;
  const int argc = arguments->count();
  char** argv = arguments->values();

  if (argc > 1) {
    if (const std::optional<int> end = first_argument_ends_run(argv[1])) return *end;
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

  // What the command line leaves out comes from libpq's defaults; only the ask
  // option asks, for the user name and then the password.
  std::optional<std::string> user = options.user_name;
  if (user && *user == kAskMarker) {
    terminal.ask_password = true;
    user = ask_user_name().value_or("");
  }
  std::optional<std::string> password;
  if (terminal.ask_password) password = read_masked_password();

  try {
    return connect_and_run(options, std::move(user), std::move(password));
  } catch (const TerminalExit& end) {
    return end.code;
  }
}
