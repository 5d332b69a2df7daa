// Escaping text for the queries the terminal builds.

#include "terminal/core/sql_literal.h"

std::string sql_literal_body(PGconn* connection, std::string_view text, bool* invalid) {
  // Cleared first because the path without a connection checks no encoding and leaves it false.
  if (invalid != nullptr) *invalid = false;
  if (connection == nullptr) {
    // Nothing is sent without a connection; doubling the quotes is enough.
    std::string body;
    for (char c : text) {
      if (c == '\'') body += '\'';
      body += c;
    }
    return body;
  }
  // libpq may double every byte and adds a closing zero, which the length it returns leaves out:
  // it's has 4 bytes, gets a buffer of 9 and shrinks to the 5 of it''s.
  std::string body(2 * text.size() + 1, '\0');
  int error = 0;
  body.resize(PQescapeStringConn(connection, body.data(), text.data(), text.size(), &error));
  if (invalid != nullptr) *invalid = error != 0;
  return body;
}

std::string sql_quoted_name(std::string_view name) {
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::optional<std::string> sql_quoted_by_connection(PGconn* connection, std::string_view text,
                                                    char quote) {
  if (connection == nullptr) return std::nullopt;
  // Any quote character other than '"' gives a string literal.
  char* quoted = quote == '"' ? PQescapeIdentifier(connection, text.data(), text.size())
                              : PQescapeLiteral(connection, text.data(), text.size());
  if (quoted == nullptr) return std::nullopt;
  // Copied because the text is libpq's allocation and has to be released with PQfreemem.
  std::string result = quoted;
  PQfreemem(quoted);
  return result;
}
