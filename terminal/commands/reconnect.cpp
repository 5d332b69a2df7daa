// Reconnecting and the superuser test.

#include "terminal/commands/reconnect.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "terminal/core/connection_variables.h"
#include "terminal/core/password_request.h"
#include "terminal/core/query_execution.h"
#include "terminal/core/terminal_state.h"
#include "terminal/core/sql_literal.h"

namespace {

constexpr int password_limit = 100;

// A parameter of a connection that may be gone by the time it is used.
std::optional<std::string> copied(const char* text) {
  if (text == nullptr) return std::nullopt;
  return std::string(text);
}

const char* or_null(const std::optional<std::string>& text) {
  return text ? text->c_str() : nullptr;
}

void wipe(std::optional<std::string>& secret) {
  if (secret) std::fill(secret->begin(), secret->end(), '\0');
  secret.reset();
}

// The answer to the password question, an empty one included: only a failed
// question falls back to the previous connection's password.
std::optional<std::string> ask_password() {
  return prompt_for_input("Password: ", password_limit, false);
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

void print_connected(bool same_user, bool same_database, const char* database, const char* user) {
  if (terminal_flag("QUIET")) return;
  PGconn* connection = terminal.connection.get();
  if (same_user)
    printf("データベース %s に接続しました。\n", database);
  else if (same_database)
    printf("新規ユーザ %s として接続しました。\n", user);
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

}  // namespace

bool reconnect(const char* database, const char* user) {
  PgConnection previous = std::move(terminal.connection);
  PreviousConnection old = previous_of(previous.get());
  forget_connection_variables();

  bool same_database = previous && database != nullptr && *database == '\0' && old.database;
  bool same_user = user != nullptr && *user == '\0' && old.user;
  const char* database_used = same_database ? old.database->c_str() : database;
  const char* user_used = same_user ? old.user->c_str() : user;

  std::optional<std::string> prompted;
  if (terminal.ask_password) prompted = ask_password();
  for (;;) {
    const char* password = prompted ? prompted->c_str() : or_null(old.password);
    terminal.connection.reset(PQsetdbLogin(or_null(old.host), or_null(old.port), nullptr,
                                           nullptr, database_used, user_used, password));
    if (!server_wants_password(terminal.connection.get()) || feof(stdin)) break;
    terminal.connection.reset();
    wipe(prompted);
    prompted = ask_password();
  }
  wipe(prompted);
  wipe(old.password);

  bool connected = PQstatus(terminal.connection.get()) != CONNECTION_BAD;
  if (connected) {
    print_connected(same_user, same_database, database_used, user);
    previous.reset();
  } else {
    report_failure(std::move(previous));
  }
  publish_connection();
  return connected;
}

bool query_superuser(const char* user) {
  if (user == nullptr || !terminal.connection) return false;
  // Names are cut at 32 bytes; the rest of the text is escaped so that a quote
  // in a user name cannot change the query.
  std::string query = "SELECT usesuper FROM pg_user WHERE usename = '" +
                      sql_literal_body(std::string_view(user, strnlen(user, 32))) + "'";
  PgResult result = exec_internal_query(query.c_str());
  return result && PQntuples(result.get()) > 0 && PQnfields(result.get()) > 0 &&
         !PQgetisnull(result.get(), 0, 0) && std::strcmp(PQgetvalue(result.get(), 0, 0), "t") == 0;
}
