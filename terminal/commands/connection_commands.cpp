// \c and \connect: another database, another user, or both.

#include <optional>
#include <string>

#include "terminal/commands/command_table.h"
#include "terminal/commands/reconnect.h"

namespace {

// reconnect reads the empty string as "the current one".
bool names_current(const std::string& argument, char quote_kind) {
  return quote_kind == 0 && argument == "-";
}

}  // namespace

CommandStatus connect_command(CommandCall& call) {
  char database_quote = 0;
  char user_quote = 0;
  const std::optional<std::string> database = next_argument(call, &database_quote);
  const std::optional<std::string> user = next_argument(call, &user_quote);
  if (!database) return status_of(reconnect(nullptr, nullptr));

  const std::string database_name = names_current(*database, database_quote) ? "" : *database;
  const std::string user_name = user && !names_current(*user, user_quote) ? *user : "";
  return status_of(reconnect(database_name.c_str(), user_name.c_str()));
}
