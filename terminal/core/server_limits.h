#pragma once
// Limits of the server the terminal is connected to.

#include <libpq-fe.h>

#include <cstddef>
#include <string>
#include <string_view>

struct ServerSession;

// Bytes a name may have on the server (max_identifier_length, 63 on today's
// servers); 32, the older servers' limit, when there is no connection or the
// server does not say. Asked once per connection, without an echo.
std::size_t identifier_limit(ServerSession& session);
// The bytes of the Shift_JIS name the server keeps: it cuts a name where the
// name in its own encoding would pass `limit` bytes (identifier_limit), on a
// character boundary: 30 kanji keep 21 in UTF8, 31 in EUC_JP. Without a
// connection's bytes are the client's, in client_encoding.
std::size_t identifier_cut(PGconn* connection, int client_encoding, const char* name,
                           std::size_t size, std::size_t limit);

// The name as the server keeps it: its first bytes up to identifier_cut.
std::string_view server_kept_name(PGconn* connection, int client_encoding, std::string_view name,
                                  std::size_t limit);
// How a name goes into a query the terminal builds.
enum class NameQuoting {
  LiteralBody,  // the inside of a single-quoted literal, escaped by the connection
  Identifier,   // in double quotes, so that its letter case counts
};
// The name cut as the server keeps it (server_kept_name), then quoted, so that
// a quote in it cannot end it early.
std::string server_name_quoted(PGconn* connection, int client_encoding, std::string_view name,
                               std::size_t limit, NameQuoting quoting);
