// Start-up pieces: version text, password reading, connecting, the start-up
// file and the five actions.

#include "terminal/app/startup.h"

#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "platform/runtime.h"
#include "terminal/catalog/object_lists.h"
#include "terminal/commands/dispatcher.h"
#include "terminal/commands/reconnect.h"
#include "terminal/app/input_loop.h"
#include "terminal/app/script_runner.h"
#include "terminal/core/line_input.h"
#include "terminal/core/password_request.h"
#include "terminal/core/query_execution.h"
#include "terminal/core/terminal_state.h"
#include "terminal/output/copyright_notice.h"

namespace {

constexpr int password_limit = 100;

const char* or_null(const std::optional<std::string>& text) {
  return text ? text->c_str() : nullptr;
}

}  // namespace

void print_version() {
  puts("kelm (PostgreSQL) 7.1.2");
  fputs("contains ", stdout);
  fputs("multibyte", stdout);
  puts(" support");
  puts(copyright_notice_lines[0]);
  puts(copyright_notice_lines[1]);
  puts("Read the file COPYRIGHT or use the command \\copyright to see the");
  puts("usage and distribution terms.");
}

std::string read_masked_password() {
  ConsoleKeys keys;  // from before the prompt: keys typed ahead are not echoed
  fputs("パスワード: ", stdout);
  fflush(stdout);
  std::string password;
  for (;;) {
    int key = console_getch();
    if (key == 13 || password.size() == password_limit) break;
    password.push_back(static_cast<char>(key));
    fputc('*', stdout);
    fflush(stdout);
  }
  fputc('\n', stdout);
  fflush(stdout);
  return password;
}

void run_startup_file() {
  const char* home = std::getenv("HOME");
  if (home == nullptr) return;
  std::string versioned = std::string(home) + "/.kelmrc-7.1.2";
  if (file_exists(versioned.c_str())) {
    run_script_file(versioned.c_str());
    return;
  }
  std::string plain = std::string(home) + "/.kelmrc";
  if (file_exists(plain.c_str())) run_script_file(plain.c_str());
}

void print_welcome() {
  printf("PostgreSQL の会話型端末 %s へようこそ。\n\n"
         "\\copyright をタイプすると、配布条件を表示します。\n"
         "\\h で SQL コマンドのヘルプを表示します。\n"
         "\\? で内部のスラッシュコマンドを表示します。\n"
         "\\g またはセミコロンで終わらせることにより、クエリーを実行します。\n"
         "\\q で終了します。\n\n",
         terminal.program_name.c_str());
}

void connect_to_server(const StartupOptions& options, std::string host, std::string user,
                       std::optional<std::string> password) {
  const char* database =
      options.action == ShowDatabaseList ? "template1" : or_null(options.database_name);
  for (;;) {
    terminal.connection.reset(PQsetdbLogin(host.c_str(), or_null(options.port), nullptr,
                                           nullptr, database, user.c_str(), or_null(password)));
    // An empty password is no password to libpq: asking again would never end
    // when no console answers.
    bool answered = !password || !password->empty();
    if (!server_wants_password(terminal.connection.get()) || feof(stdin) || !answered) break;
    password = read_masked_password();
  }
  std::fill(user.begin(), user.end(), '\0');
  if (password) std::fill(password->begin(), password->end(), '\0');

  if (PQstatus(terminal.connection.get()) == CONNECTION_BAD) {
    fprintf(stderr, "%s: %s", terminal.program_name.c_str(),
            PQerrorMessage(terminal.connection.get()));
    terminal.connection.reset();
    std::exit(2);
  }
  PQsetNoticeProcessor(terminal.connection.get(), forward_notice, nullptr);
  terminal.client_encoding = PQclientEncoding(terminal.connection.get());
}

int run_startup_action(const StartupOptions& options) {
  const char* text = or_null(options.action_text);
  const char* echo = terminal_variable("ECHO");
  bool echo_all = echo != nullptr && std::strcmp(echo, "all") == 0;
  switch (options.action) {
    case RunScript:
      if (!options.skip_startup_file) run_startup_file();
      return run_script_file(text);
    case RunBackslashCommand:
      if (echo_all) printf("%s\n", text);
      return dispatch_backslash_command(text, nullptr, nullptr) == CommandFailed ? 1 : 0;
    case RunQuery:
      if (echo_all) printf("%s\n", text);
      return execute_statement(text) ? 0 : 1;
    case ShowDatabaseList:
    case RunInteractive:
      break;
  }
  terminal.user_is_superuser = query_superuser(PQuser(terminal.connection.get()));
  if (!terminal_flag("QUIET") && !terminal.stdio_not_terminal) print_welcome();
  variable_set(terminal.variables.get(), "PROMPT1", "%/%R%# ");
  variable_set(terminal.variables.get(), "PROMPT2", "%/%R%# ");
  variable_set(terminal.variables.get(), "PROMPT3", ">> ");
  if (!options.skip_startup_file) run_startup_file();
  if (!terminal.stdio_not_terminal) start_line_input(!options.no_line_editing);
  return run_input_loop(stdin);
}
