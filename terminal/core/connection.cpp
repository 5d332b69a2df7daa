// Connecting with a password retry, and the superuser test.

#include "terminal/core/connection.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/wire_text.h"
#include "terminal/core/cancel_on_interrupt.h"
#include "terminal/core/connection_variables.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/query_execution.h"
#include "terminal/core/server_limits.h"
#include "terminal/core/side_query.h"
#include "terminal/core/sql_literal.h"
#include "terminal/core/terminal_state.h"
#include "terminal/text/shift_jis.h"

namespace {

// libpq puts the server it tried in front of "fe_sendauth: no password
// supplied\n", so only the end of its message is compared.
bool server_wants_password(PGconn* connection) {
  static constexpr std::string_view kNoPassword = "fe_sendauth: no password supplied\n";
  const std::string_view message = PQerrorMessage(connection);
  return PQstatus(connection) == CONNECTION_BAD && message.ends_with(kNoPassword);
}

// Names the program in pg_stat_activity; libpq uses it only when neither the
// parameters, a connection string nor PGAPPNAME give an application_name.
constexpr const char* kFallbackApplicationName = "kelmj";

PGconn* connect_once(const ConnectionParameters& parameters, const char* password) {
  // First, so that a fallback_application_name of the user's comes later and wins.
  std::vector<const char*> keywords{"fallback_application_name"};
  std::vector<const char*> values{kFallbackApplicationName};
  for (const auto& [keyword, value] : parameters.settings) {
    keywords.push_back(keyword.c_str());
    values.push_back(value.c_str());
  }
  if (password != nullptr) {
    keywords.push_back("password");
    values.push_back(password);
  }
  keywords.push_back(nullptr);
  values.push_back(nullptr);
  return PQconnectdbParams(keywords.data(), values.data(), parameters.expand_database ? 1 : 0);
}

}  // namespace

void ConnectionParameters::add(const char* keyword, const char* value) {
  if (value != nullptr) settings.emplace_back(keyword, value);
}

void ConnectionParameters::add(const char* keyword, const std::optional<std::string>& value) {
  if (value) settings.emplace_back(keyword, *value);
}

void wipe(std::optional<std::string>& secret) {
  if (secret) std::fill(secret->begin(), secret->end(), '\0');
  secret.reset();
}

PgConnection open_connection(const ConnectionParameters& parameters,
                             std::optional<std::string> password, PasswordRetry retry) {
  PgConnection connection;
  for (;;) {
    connection.reset(connect_once(parameters, password ? password->c_str() : nullptr));
    const bool empty_answer = password && password->empty();
    if (!server_wants_password(connection.get()) || std::feof(stdin) ||
        (retry.stop_at_empty_answer && empty_answer))
      break;
    std::optional<std::string> answer = retry.ask();
    if (!answer && retry.fallback) answer = retry.fallback;
    // No question could be asked (no terminal): the failure stands, as at end of input.
    if (!answer) break;
    connection.reset();
    wipe(password);
    password = std::move(answer);
  }
  wipe(password);
  wipe(retry.fallback);
  return connection;
}

std::string superuser_query(PGconn* connection, const char* user, std::size_t name_limit,
                            int encoding) {
  const std::size_t cut = boundary_cut(user, std::strlen(user), name_limit, encoding);
  // The rest is escaped so that a quote in a user name cannot change the query.
  return "SELECT usesuper FROM pg_user WHERE usename = '" +
         sql_literal_body(connection, std::string_view(user, cut)) + "'";
}

bool query_superuser(Terminal& terminal, const char* user) {
  ServerSession& session = terminal.session;
  if (user == nullptr || !session.connection) return false;
  PGconn* connection = session.connection.get();
  const std::size_t cut = identifier_cut(connection, session.client_encoding, user,
                                         std::strlen(user), identifier_limit(session));
  const std::string query = superuser_query(connection, user, cut, session.client_encoding);
  PgResult result = exec_internal_query(terminal, query.c_str());
  return result && PQntuples(result.get()) > 0 && PQnfields(result.get()) > 0 &&
         !PQgetisnull(result.get(), 0, 0) && std::strcmp(PQgetvalue(result.get(), 0, 0), "t") == 0;
}

void forget_connection_caches(ServerSession& session) {
  // A new connection may reuse the address of the one they were kept for.
  session.identifier_limit_of = nullptr;
  session.sql_ascii_hint_given_to = nullptr;
  forget_cancel_request(session);
}

void adopt_connection(Terminal& terminal, bool ask_superuser) {
  PGconn* connection = terminal.session.connection.get();
  if (connection != nullptr) terminal.session.lost_connection.reset();
  terminal.session.encoding_before_sql_ascii = -1;
  forget_connection_caches(terminal.session);
  side_connection_close();  // the lookups' connection belonged to the previous one
  PQsetNoticeProcessor(connection, forward_notice, &terminal);
  // Without a connection the terminal keeps reading its commands in the last
  // encoding it had (libpq would say -1: byte by byte).
  if (connection != nullptr) {
    terminal.session.client_encoding = PQclientEncoding(connection);
    tell_console_client_encoding(terminal.session.client_encoding);
  }
  publish_connection_variables(terminal);
  const std::string user = connection_user_name(connection);
  terminal.session.user_is_superuser =
      ask_superuser && PQuser(connection) != nullptr && query_superuser(terminal, user.c_str());
}

namespace {

const char* server_encoding_of(PGconn* connection) {
  return connection != nullptr ? PQparameterStatus(connection, "server_encoding") : nullptr;
}

}  // namespace

std::string name_from_server(const char* name, PGconn* connection) {
  if (name == nullptr) return "";
  return sjis_from_wire_text(name, server_encoding_of(connection));
}

std::string connection_database_name(PGconn* connection) {
  return name_from_server(PQdb(connection), connection);
}

std::string connection_user_name(PGconn* connection) {
  return name_from_server(PQuser(connection), connection);
}

void print_tls_line(PGconn* connection) {
  if (!PQsslInUse(connection)) return;
  const char* protocol = PQsslAttribute(connection, "protocol");
  const char* cipher = PQsslAttribute(connection, "cipher");
  printf("SSL 接続 (プロトコル: %s、暗号方式: %s)\n", protocol != nullptr ? protocol : "?",
         cipher != nullptr ? cipher : "?");
}

std::string name_for_server(const std::string& name, PGconn* connection) {
  return wire_text_from_sjis(name, server_encoding_of(connection));
}

int client_encoding_in_force(const ServerSession& session) {
  PGconn* connection = session.connection.get();
  if (connection != nullptr && PQstatus(connection) == CONNECTION_OK)
    return PQclientEncoding(connection);
  return session.client_encoding;
}

namespace {

// The encoding a name out of a script or a command is in. SQL_ASCII tells
// nothing of the bytes: then the one in force before it, else the terminal's
// own Shift_JIS.
const char* names_encoding(const ServerSession& session) {
  const int in_force = client_encoding_in_force(session);
  if (in_force != pg_char_to_encoding("SQL_ASCII")) return pg_encoding_to_char(in_force);
  if (session.encoding_before_sql_ascii >= 0)
    return pg_encoding_to_char(session.encoding_before_sql_ascii);
  return "SJIS";
}

}  // namespace

std::string client_name_for_server(std::string_view name, const ServerSession& session,
                                   PGconn* server) {
  return wire_text_from_client(name, names_encoding(session), server_encoding_of(server));
}

std::string client_name_shown(std::string_view name, const ServerSession& session) {
  return sjis_from_wire_text(name, names_encoding(session));
}

std::string libpq_message_shown(PGconn* connection, const char* message) {
  if (message == nullptr) return "";
  const char* encoding = nullptr;
  if (connection != nullptr) {
    encoding = PQparameterStatus(connection, "client_encoding");
    if (encoding == nullptr) encoding = server_encoding_of(connection);
  }
  return sjis_from_libpq_message(message, encoding);
}

std::string libpq_error_shown(PGconn* connection) {
  return libpq_message_shown(connection, PQerrorMessage(connection));
}
