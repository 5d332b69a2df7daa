/*
 * Works out how much of a name the server would keep, and quotes that part for a query.
 * identifier_limit gets the byte limit over the session's connection and stores it there; callers
 * hand that number to the other functions. server_name_quoted cuts the name by way of
 * server_kept_name and identifier_cut, and quotes it only afterwards, so that doubled quotes do
 * not count toward the limit.
 */
#include "terminal/core/server_limits.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system_text.h"
#include "platform/wire_text.h"
#include "terminal/core/pq_handles.h"
#include "terminal/core/sql_literal.h"
#include "terminal/core/terminal_state.h"
#include "terminal/text/shift_jis.h"

namespace {

constexpr std::size_t kOlderServersIdentifierLimit = 32;

std::optional<std::size_t> ask_identifier_limit(PGconn* connection) {
  // Inside a failed transaction block the server answers nothing but errors.
  if (PQtransactionStatus(connection) != PQTRANS_IDLE &&
      PQtransactionStatus(connection) != PQTRANS_INTRANS)
    return std::nullopt;
  PgResult result(PQexec(connection, "SHOW max_identifier_length"));
  if (PQresultStatus(result.get()) != PGRES_TUPLES_OK || PQntuples(result.get()) != 1)
    return std::nullopt;
  // Text that is no number gives 0 here, so the test below turns it away together with zero and
  // negative values.
  const long limit = std::strtol(PQgetvalue(result.get(), 0, 0), nullptr, 10);
  if (limit <= 0) return std::nullopt;
  return static_cast<std::size_t>(limit);
}

}  // namespace

std::size_t identifier_limit(ServerSession& session) {
  PGconn* connection = session.connection.get();
  if (connection == nullptr || PQstatus(connection) != CONNECTION_OK)
    return kOlderServersIdentifierLimit;
  // The stored limit holds only for the connection it was asked on. A failed ask is not stored: a
  // call inside a failed transaction gets 32, and a later one asks again.
  if (session.identifier_limit_of != connection) {
    const std::optional<std::size_t> asked = ask_identifier_limit(connection);
    if (!asked) return kOlderServersIdentifierLimit;
    session.identifier_limit = *asked;
    session.identifier_limit_of = connection;
  }
  return session.identifier_limit;
}

std::size_t identifier_cut(PGconn* connection, int client_encoding, const char* name,
                           std::size_t size, std::size_t limit) {
  const char* charset =
      connection != nullptr
          ? charset_of_server_encoding(PQparameterStatus(connection, "server_encoding"))
          : nullptr;
  if (charset == nullptr) return boundary_cut(name, size, limit, client_encoding);
  std::size_t kept = 0;
  std::size_t server_bytes = 0;
  // kept counts the client's bytes, server_bytes the server's. With limit 63 and UTF8, 21 two-byte
  // kanji make 63 there; the 22nd would make 66, so kept stays at 42.
  while (kept < size) {
    const std::size_t length = character_length(name + kept, size - kept, client_encoding);
    // A length of zero would leave kept where it is and the loop would never end.
    if (length == 0) break;
    const std::optional<std::string> converted =
        sjis_in_charset(std::string_view(name + kept, length), charset);
    // A byte the server could not read counts as itself; the server refuses it anyway.
    server_bytes += converted ? converted->size() : length;
    if (server_bytes > limit) break;
    kept += length;
  }
  return kept;
}

std::string_view server_kept_name(PGconn* connection, int client_encoding, std::string_view name,
                                  std::size_t limit) {
  // The result points into the caller's bytes and must not outlive them.
  return name.substr(0,
                     identifier_cut(connection, client_encoding, name.data(), name.size(), limit));
}

std::string server_name_quoted(PGconn* connection, int client_encoding, std::string_view name,
                               std::size_t limit, NameQuoting quoting) {
  const std::string_view kept = server_kept_name(connection, client_encoding, name, limit);
  switch (quoting) {
    case NameQuoting::LiteralBody: return sql_literal_body(connection, kept);
    case NameQuoting::Identifier: return sql_quoted_name(kept);
  }
  return sql_quoted_name(kept);
}
