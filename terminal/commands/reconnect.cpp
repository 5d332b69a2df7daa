// Reconnecting and the superuser test.

#include "terminal/commands/reconnect.h"

#include <cstring>
#include <string>

#include "terminal/commands/not_available.h"
#include "terminal/core/query_execution.h"
#include "terminal/core/terminal_state.h"

bool reconnect(const char*, const char*) { return report_not_available("connect"); }

bool query_superuser(const char* user) {
  if (user == nullptr || !terminal.connection) return false;
  // Names are cut at 32 bytes; the rest of the text is escaped so that a quote
  // in a user name cannot change the query.
  std::string name(user, strnlen(user, 32));
  std::string escaped(name.size() * 2 + 1, '\0');
  escaped.resize(PQescapeStringConn(terminal.connection.get(), escaped.data(), name.c_str(),
                                    name.size(), nullptr));
  std::string query = "SELECT usesuper FROM pg_user WHERE usename = '" + escaped + "'";
  PgResult result = exec_internal_query(query.c_str());
  return result && PQntuples(result.get()) > 0 && PQnfields(result.get()) > 0 &&
         !PQgetisnull(result.get(), 0, 0) && std::strcmp(PQgetvalue(result.get(), 0, 0), "t") == 0;
}
