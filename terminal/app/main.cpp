// kelmj: the interactive terminal. Start-up in the order it must happen.

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "kelm_version.h"
#include "platform/console.h"
#include "platform/interrupt.h"
#include "platform/line_editor.h"
#include "platform/runtime.h"
#include "platform/system_text.h"
#include "terminal/app/command_line_text.h"
#include "terminal/app/script_runner.h"
#include "terminal/app/startup.h"
#include "terminal/catalog/object_lists.h"
#include "terminal/core/connection.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/held_output.h"
#include "terminal/core/out_of_memory.h"
#include "terminal/core/query_output.h"
#include "terminal/core/terminal_exit.h"
#include "terminal/core/terminal_state.h"
#include "terminal/output/table_printer.h"

namespace {

// Connects, runs the chosen action and returns the exit code.
int connect_and_run(Terminal& terminal, const StartupOptions& options,
                    std::optional<std::string> user, std::optional<std::string> password) {
  if (!sockets_start()) {
    fputs("WSAStartup error.\n", stderr);
    return 1;
  }
  if (!connect_to_server(terminal, options, std::move(user), std::move(password))) return 2;
  // Only the interactive action shows whether the user is a superuser.
  adopt_connection(terminal.link, options.action == StartupAction::RunInteractive);

  if (options.action == StartupAction::ShowDatabaseList) {
    bool listed = list_databases(terminal.catalog, false);
    terminal.session.connection.reset();
    return listed ? 0 : 1;
  }

  int result = run_startup_action(terminal, options);
  // The end of the run is a wait too; a failed write is reported, not lost.
  write_held_output(terminal.reporter);

  sockets_cleanup();
  terminal.session.connection.reset();
  set_query_output(terminal.output, terminal.reporter, nullptr);
  return result;
}

// KELM_CLIENT_ENCODING names the client encoding instead of Shift_JIS (the
// kit sets PGCLIENTENCODING itself, so the server's variable cannot); the
// console and the doors then carry content in it. False, after a message,
// for a name the client library does not know.
bool choose_client_encoding() {
  const char* chosen = std::getenv("KELM_CLIENT_ENCODING");
  if (chosen == nullptr || *chosen == '\0') {
    put_environment("PGCLIENTENCODING=SJIS");
    return true;
  }
  const int encoding = pg_char_to_encoding(chosen);
  if (encoding < 0) {
    std::fprintf(stderr, "KELM_CLIENT_ENCODING: %s: 無効なエンコーディング名です。\n",
                 sjis_or_marks(chosen).c_str());
    return false;
  }
  put_environment(("PGCLIENTENCODING=" + std::string(pg_encoding_to_char(encoding))).c_str());
  tell_console_client_encoding(encoding);
  return true;
}

}  // namespace

int main(int system_argc, char** system_argv) {
  // The one terminal of the run, handed to everything below. Static, so that the
  // parameterless handlers installed next can report through it.
  static Terminal terminal;
  // Before anything opens a file: a closed 0, 1 or 2 would be the next
  // descriptor libpq's socket gets, and the terminal's output would go there.
  standard_descriptors_open();
  runtime_install();  // broken pipes are errors, not the end of the terminal
  console_install();  // Shift_JIS meets a UTF-8 terminal only at this boundary
  // A script on standard input is read in large blocks (COPY data in it is
  // taken in place from the block); a terminal keeps its own buffering.
  if (!stream_is_terminal(stdin)) {
    static char block[std::size_t{64} << 10];  // the C library would take the size only with one
    std::setvbuf(stdin, block, _IOFBF, sizeof block);
  }
  install_out_of_memory_handler(
      terminal.reporter);  // fatal everywhere, with the script position in front
  printer_report = [](const char* message) {
    report_error(terminal, "%s", message);
  };  // pager failures

  terminal.run.program_name = program_name_from_path(system_argv[0]);
  // Every connection asks for Shift_JIS, or the client encoding the kit was
  // given, so this comes before anything connects (and before the arguments,
  // which are content in it).
  if (!choose_client_encoding()) return 1;
  // Every argument is text for the core, which reads only Shift_JIS.
  std::optional<SjisArguments> arguments = sjis_arguments(system_argc, system_argv);
  if (!arguments) return 1;
  const int argc = arguments->count();
  char** argv = arguments->values();

  if (argc > 1) {
    if (const std::optional<int> end = first_argument_ends_run(terminal, argv[1])) return *end;
  }

  terminal.input.stream = stdin;
  terminal.input.interactive = false;
  terminal.session.client_encoding = PQenv2encoding();
  terminal.run.script_runner = run_script_file;  // \i reaches the input loop through it
  terminal.output.stream = stdout;
  variable_set(terminal.variables.get(), "VERSION",
               "PostgreSQL " KELM_VERSION " on Windows-NT, compiled by MS-cl ");
  terminal.run.stdout_is_terminal = stream_is_terminal(stdout);
  terminal.run.stdio_not_terminal = !(stream_is_terminal(stdin) && terminal.run.stdout_is_terminal);

  StartupOptions options;
  terminal.run.ask_password = false;
  if (const std::optional<int> end = parse_command_line(terminal, argc, argv, options)) return *end;
  // An interactive run that edits its lines opens the editor while it connects.
  if (options.action == StartupAction::RunInteractive && !terminal.run.stdio_not_terminal &&
      !options.no_line_editing)
    line_editor_load_early();

  // Separators the command line left unset get their defaults only now.
  TableFormatOptions& table = terminal.print_options.table;
  if (!table.field_separator) table.field_separator = "|";
  if (!table.record_separator) table.record_separator = "\n";

  // What the command line leaves out comes from libpq's defaults; only the ask
  // option asks, for the user name and then the password.
  std::optional<std::string> user = options.user_name;
  if (user && *user == kAskMarker) {
    terminal.run.ask_password = true;
    user = ask_user_name().value_or("");
  }
  std::optional<std::string> password;
  if (terminal.run.ask_password) password = read_masked_password();

  int code = 0;
  try {
    code = connect_and_run(terminal, options, std::move(user), std::move(password));
  } catch (const TerminalExit& end) {
    code = end.code;
  }
  // SIGTERM or SIGHUP of an interactive run waited for its end (the history).
  end_by_pending_signal();
  return code;
}
