// Reconnecting: \connect and its -reuse-previous form.

#include "terminal/commands/reconnect.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "terminal/core/connection.h"
#include "terminal/core/connection_variables.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/line_input.h"
#include "terminal/core/terminal_state.h"

namespace {

// A parameter of a connection that may be gone by the time it is used.
std::optional<std::string> copied(const char* text) {
  if (text == nullptr) return std::nullopt;
  return std::string(text);
}

// The answer to the password question, an empty one included: only a failed
// question falls back to the previous connection's password.
std::optional<std::string> ask_password() {
  return prompt_for_input("Password: ", static_cast<int>(kPasswordLimit), false);
}

// What the previous connection leaves for the next one to reuse.
struct PreviousConnection {
  std::optional<std::string> database;
  std::optional<std::string> user;
  std::optional<std::string> password;
  std::optional<std::string> host;
  std::optional<std::string> port;
};

PreviousConnection previous_of(PGconn* connection) {
  if (connection == nullptr) return {};
  return {copied(PQdb(connection)), copied(PQuser(connection)), copied(PQpass(connection)),
          copied(PQhost(connection)), copied(PQport(connection))};
}

// One switch: what the new connection is opened with and what it took from
// the previous one, for the message.
struct Switch {
  ConnectionParameters parameters;  // the password aside
  std::optional<std::string> password;
  std::optional<std::string> database_used;
  const char* user_argument = nullptr;
  bool same_database = false;
  bool same_user = false;
};

void print_connected(const Switch& plan) {
  if (terminal_flag("QUIET")) return;
  PGconn* connection = terminal.connection.get();
  if (plan.same_user)
    printf("データベース %s に接続しました。\n",
           plan.database_used ? plan.database_used->c_str() : "(null)");
  else if (plan.same_database)
    printf("新規ユーザ %s として接続しました。\n", plan.user_argument);
  else
    printf("ユーザ %s としてデータベース %s に接続しました。\n", PQuser(connection),
           PQdb(connection));
}

void report_failure(PgConnection previous) {
  const char* message = PQerrorMessage(terminal.connection.get());
  if (terminal.input_is_interactive) {
    report_error("%s", message);
    terminal.connection.reset();
    if (previous) {
      fputs("Previous connection kept\n", stderr);
      terminal.connection = std::move(previous);
    }
  } else {
    report_error("\\connect: %s", message);
    terminal.connection.reset();
  }
}

// Whatever connection the terminal has now, possibly none, is described afresh.
void publish_connection() {
  PGconn* connection = terminal.connection.get();
  PQsetNoticeProcessor(connection, forward_notice, nullptr);
  terminal.client_encoding = PQclientEncoding(connection);
  publish_connection_variables();
  terminal.user_is_superuser = query_superuser(PQuser(connection));
}

bool switch_connection(Switch plan) {
  PgConnection previous = std::move(terminal.connection);
  forget_connection_variables();

  std::optional<std::string> prompted;
  if (terminal.ask_password) prompted = ask_password();
  std::optional<std::string> first = prompted ? std::move(prompted) : plan.password;
  terminal.connection = open_connection(plan.parameters, std::move(first),
                                        {.ask = ask_password, .fallback = plan.password});
  wipe(prompted);
  wipe(plan.password);

  const bool connected = PQstatus(terminal.connection.get()) != CONNECTION_BAD;
  if (connected) {
    print_connected(plan);
    previous.reset();
  } else {
    report_failure(std::move(previous));
  }
  publish_connection();
  return connected;
}

// A connection string as libpq reads it (a URI, or keyword=value pairs).
bool is_connection_string(const char* text) {
  return std::strchr(text, '=') != nullptr || std::strncmp(text, "postgresql://", 13) == 0 ||
         std::strncmp(text, "postgres://", 11) == 0;
}

// What a -reuse-previous argument names itself.
struct GivenParameters {
  std::optional<std::string> database;
  std::optional<std::string> user;
  std::optional<std::string> host;
  std::optional<std::string> port;
  std::optional<std::string> password;
  ConnectionParameters others;  // sslmode=... and the like, in their order
};

// What a connection string names; none, after the message, when libpq cannot read it.
std::optional<GivenParameters> parse_connection_string(const char* text) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(text, &error);
  if (options == nullptr) {
    report_error("\\connect: %s", error != nullptr ? error : "メモリ不足です。\n");
    PQfreemem(error);
    return std::nullopt;
  }
  GivenParameters given;
  for (PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
    if (option->val == nullptr) continue;
    const std::string_view keyword = option->keyword;
    if (keyword == "dbname")
      given.database = option->val;
    else if (keyword == "user")
      given.user = option->val;
    else if (keyword == "host")
      given.host = option->val;
    else if (keyword == "port")
      given.port = option->val;
    else if (keyword == "password")
      given.password = option->val;
    else
      given.others.add(option->keyword, option->val);
  }
  PQconninfoFree(options);
  return given;
}

// With reuse, what is not given comes from the previous connection. A user
// argument ("" for the current one) outranks the string's.
Switch plan_reusing(GivenParameters given, const char* user, bool reuse,
                    const PreviousConnection& old) {
  Switch plan;
  plan.parameters = std::move(given.others);
  plan.parameters.expand_database = false;  // a name, even one holding "="
  bool user_kept = false;
  if (user != nullptr) {
    plan.user_argument = user;
    user_kept = *user == '\0' && old.user;
    given.user = *user == '\0' ? old.user : copied(user);
  }
  auto pick = [reuse](const std::optional<std::string>& own,
                      const std::optional<std::string>& kept) {
    return own ? own : reuse ? kept : std::nullopt;
  };
  plan.same_database = reuse && !given.database && old.database;
  plan.same_user = user_kept || (reuse && !given.user && old.user);
  plan.database_used = pick(given.database, old.database);
  plan.password = pick(given.password, old.password);
  plan.parameters.add("dbname", plan.database_used);
  plan.parameters.add("host", pick(given.host, old.host));
  plan.parameters.add("port", pick(given.port, old.port));
  plan.parameters.add("user", pick(given.user, old.user));
  wipe(given.password);
  return plan;
}

}  // namespace

bool reconnect(const char* database, const char* user) {
  PreviousConnection old = previous_of(terminal.connection.get());
  Switch plan;
  plan.same_database = old.database && database != nullptr && *database == '\0';
  plan.same_user = user != nullptr && *user == '\0' && old.user;
  plan.database_used = plan.same_database ? old.database : copied(database);
  plan.user_argument = user;
  plan.password = std::move(old.password);
  plan.parameters.add("dbname", plan.database_used);
  plan.parameters.add("host", old.host);
  plan.parameters.add("port", old.port);
  plan.parameters.add("user", plan.same_user ? old.user->c_str() : user);
  return switch_connection(std::move(plan));
}

bool reconnect_with(const char* target, const char* user, bool reuse_previous) {
  std::optional<GivenParameters> given;
  if (is_connection_string(target)) {
    given = parse_connection_string(target);
    if (!given) return false;
  } else {
    given.emplace();
    given->database = target;
  }
  PreviousConnection old = previous_of(terminal.connection.get());
  Switch plan = plan_reusing(std::move(*given), user, reuse_previous, old);
  wipe(old.password);
  return switch_connection(std::move(plan));
}
