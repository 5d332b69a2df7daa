// Recognising the server's request for a password.

#include "terminal/core/password_request.h"

#include <cstring>

bool server_wants_password(PGconn* connection) {
  static constexpr const char no_password[] = "fe_sendauth: no password supplied\n";
  const char* message = PQerrorMessage(connection);
  size_t length = std::strlen(message);
  size_t tail = sizeof no_password - 1;
  // The length test must precede the comparison: with a message shorter than the tail, message +
  // length - tail would point before the text's start.
  return PQstatus(connection) == CONNECTION_BAD && length >= tail &&
         std::strcmp(message + length - tail, no_password) == 0;
}
