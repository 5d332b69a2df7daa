// :'name' and :"name": a variable's value quoted for the server.

#include "terminal/core/quoted_variables.h"

#include <libpq-fe.h>

#include "terminal/core/connection.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/sql_literal.h"
#include "terminal/core/terminal_state.h"

// Tells an unset variable from a failed quoting by its silence: a bad name or a missing value
// returns none without a word, and a message comes only once a value was found.
std::optional<std::string> quoted_variable(const VariableStore* variables,
                                           const ServerSession& session, const Reporter& reporter,
                                           const std::string& name, char quote) {
  if (!variable_name_is_valid(name.c_str())) return std::nullopt;
  const char* value = variable_get(variables, name.c_str());
  if (value == nullptr) return std::nullopt;
  PGconn* connection = session.connection.get();
  if (connection == nullptr) {
    // The quoting follows the connection's encoding and string rules.
    report_error(reporter, "接続がないので変数 %s を引用符で囲めません。\n", name.c_str());
    return std::nullopt;
  }
  // The outer quotes are part of the result, so a"b as an identifier comes back as "a""b". The
  // error text is read at once, before another libpq call replaces it.
  std::optional<std::string> quoted = sql_quoted_by_connection(connection, value, quote);
  if (!quoted)
    report_error(reporter, "変数 %s: %s", name.c_str(), libpq_error_shown(connection).c_str());
  return quoted;
}
