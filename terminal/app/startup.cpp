// Start-up pieces: version text, password reading, connecting, the start-up
// file and the five actions.

#include "terminal/app/startup.h"

#include <cstring>

#include "kelm_version.h"
#include "platform/console.h"
#include "platform/interrupt.h"
#include "platform/line_editor.h"
#include "platform/runtime.h"
#include "platform/system_text.h"
#include "terminal/app/command_line_steps.h"
#include "terminal/app/completion.h"
#include "terminal/app/input_loop.h"
#include "terminal/app/script_runner.h"
#include "terminal/core/connection.h"
#include "terminal/core/line_input.h"
#include "terminal/core/terminal_state.h"
#include "terminal/output/copyright_notice.h"
#include "terminal/output/help_texts.h"

namespace {

// Writes the history when the interactive run ends, however it ends.
struct LineInputFinish {
  Terminal& terminal;
  ~LineInputFinish() {
    finish_line_input(terminal.history, terminal.variables.get(), terminal.run.program_name);
  }
};

// libpq's own defaults (PGHOST, a service file, the socket, the login name)
// fill what neither the command line nor a connection string names. The names
// go to the server as UTF-8, the encoding of a server not yet known.
ConnectionParameters startup_parameters(const StartupOptions& options,
                                        const std::optional<std::string>& user) {
  ConnectionParameters parameters;
  if (options.action == StartupAction::ShowDatabaseList)
    parameters.add("dbname", "template1");
  else if (options.database_name)
    parameters.add("dbname", name_for_server(*options.database_name, nullptr).c_str());
  parameters.add("host", options.host);
  parameters.add("port", options.port);
  if (user) parameters.add("user", name_for_server(*user, nullptr).c_str());
  return parameters;
}

}  // namespace

bool usage_printed(Terminal& terminal) {
  const int error = print_usage();
  if (error == 0) return true;
  fprintf(stderr, "%s: %s\n", terminal.run.program_name.c_str(), std::strerror(error));
  return false;
}

void print_version() {
  puts("kelm (PostgreSQL) " KELM_VERSION);
  fputs("contains ", stdout);
  fputs("multibyte", stdout);
  puts(" support");
  puts(kCopyrightNoticeLines[0]);
  puts(kCopyrightNoticeLines[1]);
  puts("Read the file COPYRIGHT or use the command \\copyright to see the");
  puts("usage and distribution terms.");
}

std::optional<std::string> read_masked_password() {
  // Asked on the terminal only: standard output may be a file of results and
  // standard input a script.
  if (!console_tty_present()) return std::nullopt;
  ConsoleKeys keys;  // from before the prompt: keys typed ahead are not echoed
  console_tty_write("パスワード: ");
  std::string password;
  for (;;) {
    int key = console_getch();
    if (key == 13 || password.size() == kPasswordLimit) break;
    password.push_back(static_cast<char>(key));
    console_tty_write("*");
  }
  console_tty_write("\n");
  return password;
}

std::optional<std::string> ask_user_name() {
  if (!console_tty_write("ユーザ名: ")) return std::nullopt;
  std::optional<std::string> name = console_tty_read_line();
  if (name && name->size() > kPasswordLimit) name->resize(kPasswordLimit);
  return name;
}

namespace {

// Written in ASCII: in this locale nothing else is sure to be readable.
void print_ascii_locale_hint() {
  fputs(
      "kelmj: the locale is C/POSIX, so Japanese text stays raw Shift_JIS; "
      "start kelmj under a UTF-8 locale (for example LANG=C.UTF-8) to see it converted.\n",
      stderr);
}

}  // namespace

void print_welcome(Terminal& terminal) {
  printf(
      "PostgreSQL の会話型端末 %s へようこそ。\n\n"
      "\\copyright をタイプすると、配布条件を表示します。\n"
      "\\h で SQL コマンドのヘルプを表示します。\n"
      "\\? で内部のスラッシュコマンドを表示します。\n"
      "\\g またはセミコロンで終わらせることにより、クエリーを実行します。\n"
      "\\q で終了します。\n\n",
      terminal.run.program_name.c_str());
}

bool connect_to_server(Terminal& terminal, const StartupOptions& options,
                       std::optional<std::string> user, std::optional<std::string> password) {
  ConnectionParameters parameters = startup_parameters(options, user);
  const PasswordRetry retry{
      .ask = read_masked_password, .fallback = std::nullopt, .stop_at_empty_answer = true};
  terminal.session.connection = open_connection(parameters, std::move(password), retry);
  // The user name is discarded with the password.
  wipe(user);
  for (auto& setting : parameters.settings)
    std::fill(setting.second.begin(), setting.second.end(), '\0');

  if (PQstatus(terminal.session.connection.get()) == CONNECTION_BAD) {
    fprintf(stderr, "%s: %s", terminal.run.program_name.c_str(),
            libpq_error_shown(terminal.session.connection.get()).c_str());
    terminal.session.connection.reset();
    return false;
  }
  return true;
}

int run_startup_action(Terminal& terminal, const StartupOptions& options) {
  switch (options.action) {
    case StartupAction::RunSteps: return run_command_line_steps(terminal, options);
    case StartupAction::ShowDatabaseList:
    case StartupAction::RunInteractive: break;
  }
  if (!terminal_flag(terminal, Setting::Quiet) && !terminal.run.stdio_not_terminal) {
    print_welcome(terminal);
    PGconn* connection = terminal.session.connection.get();
    print_tls_line(connection);
    if (PQsslInUse(connection)) putchar('\n');  // a blank line before the prompt
  }
  if (!terminal.run.stdio_not_terminal && system_charset_is_ascii()) print_ascii_locale_hint();
  variable_set(terminal.variables.get(), "PROMPT1", "%/%R%# ");
  variable_set(terminal.variables.get(), "PROMPT2", "%/%R%# ");
  variable_set(terminal.variables.get(), "PROMPT3", ">> ");
  // At the console Ctrl-C cancels and returns to the prompt instead of ending kelmj.
  if (!terminal.run.stdio_not_terminal) interrupt_stays_interactive();
  if (!options.skip_startup_file) run_startup_file(terminal);
  if (!terminal.run.stdio_not_terminal) {
    start_line_input(terminal.history, terminal.variables.get(), terminal.run.program_name,
                     !options.no_line_editing);
    if (line_editor_enabled()) attach_completion(terminal);
  }
  // The history is written on every way out: \q, the end of input, a signal
  // that ends the run, a lost connection that ends it (an exception).
  const LineInputFinish history{terminal};
  return run_input_loop(terminal, stdin);
}
