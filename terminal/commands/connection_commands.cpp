// \c and \connect: another database, another user, or both.

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "terminal/commands/argument_scanner.h"
#include "terminal/commands/command_table.h"
#include "terminal/core/connection.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/query_output.h"
#include "terminal/core/terminal_state.h"

namespace {

// Turns the arguments of a connect command into calls that open another connection, and prints
// where the present one leads. An unquoted first argument that begins with the option below goes
// to connect_reusing, which takes the target and user that follow; otherwise connect_command takes
// the user itself. Both tell three cases apart: null for nothing typed, the empty string for "-",
// and a name. The connection lives in terminal.link, and a reconnect's success becomes the
// command's status.
constexpr const char* kReuseOption = "-reuse-previous=";

// reconnect reads the empty string as "the current one".
bool names_current(const std::string& argument, char quote_kind) {
  // A quoted "-" is a real name, so only the bare dash stands for the current one.
  return quote_kind == 0 && argument == "-";
}

// A double-quoted name (as pg_dump writes every name with capitals or quotes)
// without its quotes; any other argument as it is.
std::string unquoted(const Terminal& terminal, const std::string& argument, char quote_kind) {
  return quote_kind == '"' ? dequoted_name(argument, terminal.session.client_encoding) : argument;
}

// \connect -reuse-previous=on|off [database or connection string [user]]
CommandStatus connect_reusing(Terminal& terminal, CommandCall& call, const std::string& option) {
  char target_quote = 0;
  char user_quote = 0;
  const std::optional<std::string> target = next_argument(call, &target_quote);
  const std::optional<std::string> user = next_argument(call, &user_quote);
  // "-reuse-previous=on" leaves "on". The target and user are taken before this is checked, so a
  // bad value does not leave them behind as surplus arguments.
  const std::string value = option.substr(std::strlen(kReuseOption));
  if (value != "on" && value != "off") {
    report_error(terminal, "\\%s: -reuse-previous には on か off を指定してください。\n",
                 call.name);
    return CommandStatus::CommandFailed;
  }
  const bool reuse = value == "on";
  // Arguments are taken in order, so without a target there is no user either; "off" then makes
  // the same call as a bare \connect.
  if (!target)
    return status_of(reuse ? reconnect(terminal.link, terminal.run.ask_password, "", "")
                           : reconnect(terminal.link, terminal.run.ask_password, nullptr, nullptr));

  const bool current_database = names_current(*target, target_quote);
  std::optional<std::string> user_name;
  if (user)
    user_name = names_current(*user, user_quote) ? "" : unquoted(terminal, *user, user_quote);
  // Null means no user was typed, while "" means "-" was. The pointer reads user_name's storage,
  // which must outlive the calls below.
  const char* user_text = user_name ? user_name->c_str() : nullptr;
  if (current_database)
    return status_of(reconnect(terminal.link, terminal.run.ask_password, "",
                               user_text != nullptr ? user_text : ""));
  return status_of(reconnect_with(terminal.link, terminal.run.ask_password,
                                  unquoted(terminal, *target, target_quote).c_str(), user_text,
                                  reuse));
}

}  // namespace

CommandStatus connect_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  char database_quote = 0;
  char user_quote = 0;
  const std::optional<std::string> database = next_argument(call, &database_quote);
  // Tested before the user is taken, because in this form the second argument is the target. In
  // quotes the same text is a database name.
  if (database && database_quote == 0 && database->starts_with(kReuseOption))
    return connect_reusing(terminal, call, *database);
  const std::optional<std::string> user = next_argument(call, &user_quote);
  if (!database)
    return status_of(reconnect(terminal.link, terminal.run.ask_password, nullptr, nullptr));

  const std::string database_name =
      names_current(*database, database_quote) ? "" : unquoted(terminal, *database, database_quote);
  // A missing user and "-" both give "": "\c sales" passes "sales" and "", "\c - bob" passes ""
  // and "bob".
  const std::string user_name =
      user && !names_current(*user, user_quote) ? unquoted(terminal, *user, user_quote) : "";
  return status_of(reconnect(terminal.link, terminal.run.ask_password, database_name.c_str(),
                             user_name.c_str()));
}

CommandStatus conninfo_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  PGconn* connection = connection_or_report(call);
  // The message has already been printed by connection_or_report.
  if (connection == nullptr) return CommandStatus::CommandFailed;
  const std::string database = connection_database_name(connection);
  const std::string user = connection_user_name(connection);
  // Both strings belong to the connection and must not be freed here.
  const char* host = PQhost(connection);
  const char* port = PQport(connection);
  // A host that is a folder names the Unix-domain socket's.
  const bool socket = host == nullptr || *host == '\0' || *host == '/';
  // Both formats take the same four strings in the same order, so a change to one must be made to
  // the other. A host of "/tmp" selects the socket wording, "localhost" the host wording.
  printf(socket ? "データベース \"%s\" にユーザ \"%s\" として、ソケット \"%s\" のポート \"%s\" で"
                  "接続しています。\n"
                : "データベース \"%s\" にユーザ \"%s\" として、ホスト \"%s\" のポート \"%s\" で"
                  "接続しています。\n",
         database.c_str(), user.c_str(), host != nullptr ? host : "", port != nullptr ? port : "");
  print_tls_line(connection);
  // The command's result depends on the text having reached standard output, not just on there
  // being a connection.
  return status_of(standard_output_written(terminal.reporter));
}
