// \c and \connect: another database, another user, or both.

#include <cstring>
#include <optional>
#include <string>

#include "terminal/commands/command_table.h"
#include "terminal/commands/reconnect.h"
#include "terminal/core/diagnostics.h"

namespace {

constexpr const char* kReuseOption = "-reuse-previous=";

// reconnect reads the empty string as "the current one".
bool names_current(const std::string& argument, char quote_kind) {
  return quote_kind == 0 && argument == "-";
}

// A name in double quotes, as pg_dump writes it, without its quotes; "" inside
// stands for one quote.
std::string unquoted(const std::string& argument, char quote_kind) {
  if (quote_kind != '"' || argument.size() < 2) return argument;
  std::string name;
  for (std::size_t i = 1; i + 1 < argument.size(); ++i) {
    name.push_back(argument[i]);
    if (argument[i] == '"' && argument[i + 1] == '"') ++i;
  }
  return name;
}

// \connect -reuse-previous=on|off [database or connection string [user]]
CommandStatus connect_reusing(CommandCall& call, const std::string& option) {
  char target_quote = 0;
  char user_quote = 0;
  const std::optional<std::string> target = next_argument(call, &target_quote);
  const std::optional<std::string> user = next_argument(call, &user_quote);
  const std::string value = option.substr(std::strlen(kReuseOption));
  if (value != "on" && value != "off") {
    report_error("\\%s: -reuse-previous には on か off を指定してください。\n", call.name);
    return CommandStatus::CommandFailed;
  }
  const bool reuse = value == "on";
  if (!target) return status_of(reuse ? reconnect("", "") : reconnect(nullptr, nullptr));

  const bool current_database = names_current(*target, target_quote);
  std::optional<std::string> user_name;
  if (user) user_name = names_current(*user, user_quote) ? "" : unquoted(*user, user_quote);
  const char* user_text = user_name ? user_name->c_str() : nullptr;
  if (current_database) return status_of(reconnect("", user_text != nullptr ? user_text : ""));
  return status_of(reconnect_with(unquoted(*target, target_quote).c_str(), user_text, reuse));
}

}  // namespace

CommandStatus connect_command(CommandCall& call) {
  char database_quote = 0;
  char user_quote = 0;
  const std::optional<std::string> database = next_argument(call, &database_quote);
  if (database && database_quote == 0 && database->starts_with(kReuseOption))
    return connect_reusing(call, *database);
  const std::optional<std::string> user = next_argument(call, &user_quote);
  if (!database) return status_of(reconnect(nullptr, nullptr));

  const std::string database_name = names_current(*database, database_quote) ? "" : *database;
  const std::string user_name = user && !names_current(*user, user_quote) ? *user : "";
  return status_of(reconnect(database_name.c_str(), user_name.c_str()));
}
