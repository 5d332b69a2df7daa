#pragma once
// Text that goes into the SQL the terminal builds itself.

#include <libpq-fe.h>

#include <optional>
#include <string>
#include <string_view>

// The inside of a single-quoted literal holding the text, so that a quote in it
// stays part of the text and cannot end the literal. *invalid, when given, tells
// whether the text was not valid in the client encoding: libpq then puts bytes
// the server rejects in place of what it could not read.
// The escaping is the connection's (none: the quotes are doubled).
std::string sql_literal_body(PGconn* connection, std::string_view text, bool* invalid = nullptr);

// The name in double quotes, each double quote inside doubled, so that the
// server reads it whole and with its letter case (a quote byte is never the
// second byte of a character).
std::string sql_quoted_name(std::string_view name);

// The text quoted by the connection as the server reads a string literal
// (quote '\'', PQescapeLiteral) or an identifier (quote '"', PQescapeIdentifier);
// none when it cannot be (no connection, text not valid in the client encoding).
std::optional<std::string> sql_quoted_by_connection(PGconn* connection, std::string_view text,
                                                    char quote);
