// What a failed statement or query of the terminal's own leaves to do.

#include "terminal/core/query_failure.h"

#include "terminal/core/terminal_state.h"

void probe_after_failure(const ServerSession& session) {
  PGconn* connection = session.connection.get();
  if (connection != nullptr && PQstatus(connection) == CONNECTION_OK) PQconsumeInput(connection);
}

void remember_error(ServerSession& session, const PGresult* result) {
  if (result == nullptr) return;
  char* verbose = PQresultVerboseErrorMessage(result, PQERRORS_VERBOSE, PQSHOW_CONTEXT_ALWAYS);
  if (verbose == nullptr) return;
  session.last_error_verbose = verbose;
  PQfreemem(verbose);
}
