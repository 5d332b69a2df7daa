#include "terminal/core/server_limits.h"

#include <cstdlib>
#include <optional>

#include <libpq-fe.h>

#include "terminal/core/pq_handles.h"
#include "terminal/core/terminal_state.h"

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
  const long limit = std::strtol(PQgetvalue(result.get(), 0, 0), nullptr, 10);
  if (limit <= 0) return std::nullopt;
  return static_cast<std::size_t>(limit);
}

}  // namespace

std::size_t identifier_limit() {
  PGconn* connection = terminal.connection.get();
  if (connection == nullptr || PQstatus(connection) != CONNECTION_OK)
    return kOlderServersIdentifierLimit;
  if (terminal.identifier_limit_of != connection) {
    const std::optional<std::size_t> asked = ask_identifier_limit(connection);
    if (!asked) return kOlderServersIdentifierLimit;
    terminal.identifier_limit = *asked;
    terminal.identifier_limit_of = connection;
  }
  return terminal.identifier_limit;
}
