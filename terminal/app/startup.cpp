// Start-up pieces: version text, password reading, connecting, the start-up
// file and the five actions.

#include "terminal/app/startup.h"

#include <cstdlib>
#include <cstring>

#include "kelm_version.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "terminal/catalog/object_lists.h"
#include "terminal/commands/dispatcher.h"
#include "terminal/app/input_loop.h"
#include "terminal/app/script_runner.h"
#include "terminal/core/connection.h"
#include "terminal/core/line_input.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/query_execution.h"
#include "terminal/core/terminal_state.h"
#include "terminal/output/copyright_notice.h"

namespace {

std::optional<std::string> ask_masked_password() { return read_masked_password(); }

}  // namespace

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

std::string read_masked_password() {
  ConsoleKeys keys;  // from before the prompt: keys typed ahead are not echoed
  fputs("パスワード: ", stdout);
  fflush(stdout);
  std::string password;
  for (;;) {
    int key = console_getch();
    if (key == 13 || password.size() == kPasswordLimit) break;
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
  std::string versioned = std::string(home) + "/.kelmrc-" KELM_VERSION;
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

bool connect_to_server(const StartupOptions& options, std::string host, std::string user,
                       std::optional<std::string> password) {
  ConnectionParameters parameters;
  if (options.action == StartupAction::ShowDatabaseList)
    parameters.add("dbname", "template1");
  else
    parameters.add("dbname", options.database_name);
  parameters.add("host", host.c_str());
  parameters.add("port", options.port);
  parameters.add("user", user.c_str());
  const PasswordRetry retry{
      .ask = ask_masked_password, .fallback = std::nullopt, .stop_at_empty_answer = true};
  terminal.connection = open_connection(parameters, std::move(password), retry);
  // The user name is discarded with the password.
  std::fill(user.begin(), user.end(), '\0');
  for (auto& setting : parameters.settings)
    std::fill(setting.second.begin(), setting.second.end(), '\0');

  if (PQstatus(terminal.connection.get()) == CONNECTION_BAD) {
    fprintf(stderr, "%s: %s", terminal.program_name.c_str(),
            PQerrorMessage(terminal.connection.get()));
    terminal.connection.reset();
    return false;
  }
  PQsetNoticeProcessor(terminal.connection.get(), forward_notice, nullptr);
  terminal.client_encoding = PQclientEncoding(terminal.connection.get());
  return true;
}

int run_startup_action(const StartupOptions& options) {
  const char* text = options.action_text ? options.action_text->c_str() : nullptr;
  const char* echo = terminal_variable("ECHO");
  bool echo_all = echo != nullptr && std::strcmp(echo, "all") == 0;
  switch (options.action) {
    case StartupAction::RunScript:
      if (!options.skip_startup_file) run_startup_file();
      return run_script_file(text);
    case StartupAction::RunBackslashCommand:
      if (echo_all) printf("%s\n", text);
      return dispatch_backslash_command(text, nullptr, nullptr) == CommandStatus::CommandFailed ? 1
                                                                                                : 0;
    case StartupAction::RunQuery:
      if (echo_all) printf("%s\n", text);
      return execute_statement(text) ? 0 : 1;
    case StartupAction::ShowDatabaseList:
    case StartupAction::RunInteractive: break;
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
