// The connection's variables.

#include "terminal/core/connection_variables.h"

#include <string>

#include "platform/console.h"
#include "platform/wire_text.h"
#include "terminal/core/connection.h"
#include "terminal/core/terminal_state.h"

void publish_connection_variables(Terminal& terminal) {
  PGconn* connection = terminal.session.connection.get();
  VariableStore* variables = terminal.variables.get();
  // A null value deletes the variable.
  // The names as the terminal shows them; the server may hold them in another encoding.
  const std::string database = connection_database_name(connection);
  const std::string user = connection_user_name(connection);
  variable_set(variables, "DBNAME", PQdb(connection) != nullptr ? database.c_str() : nullptr);
  variable_set(variables, "USER", PQuser(connection) != nullptr ? user.c_str() : nullptr);
  variable_set(variables, "HOST", PQhost(connection));
  variable_set(variables, "PORT", PQport(connection));
  // Without a connection ENCODING names none, while the terminal goes on
  // reading its commands in the encoding it last had.
  variable_set(variables, "ENCODING",
               connection != nullptr ? pg_encoding_to_char(terminal.session.client_encoding) : "");
}

void forget_connection_variables(Terminal& terminal) {
  forget_connection_caches(terminal.session);
  for (const char* name : {"DBNAME", "HOST", "PORT", "USER", "ENCODING"})
    variable_delete(terminal.variables.get(), name);
}

void follow_client_encoding(Terminal& terminal) {
  const PGconn* connection = terminal.session.connection.get();
  if (connection == nullptr || PQstatus(connection) != CONNECTION_OK) return;
  const int encoding = PQclientEncoding(connection);
  if (encoding < 0 || encoding == terminal.session.client_encoding) return;
  terminal.session.client_encoding = encoding;
  variable_set(terminal.variables.get(), "ENCODING", pg_encoding_to_char(encoding));
  tell_console_client_encoding(encoding);
}

void tell_console_client_encoding(int encoding) {
  console_set_content_charset(charset_of_server_encoding(pg_encoding_to_char(encoding)));
}
