#pragma once
// Names on their way to the server and back: a database or user name the
// terminal holds in Shift_JIS (CP932) goes out in the server's encoding, and
// the names a connection reports come back in Shift_JIS.

#include <string>
#include <string_view>

// `server_encoding` as the server names it ("UTF8", "EUC_JP", ...); null when
// there is no connection yet, which means UTF-8. A SQL_ASCII server, an
// encoding the system cannot convert to, and a name that has no form in it
// get the bytes unchanged.
std::string wire_text_from_sjis(std::string_view text, const char* server_encoding);
std::string sjis_from_wire_text(std::string_view text, const char* server_encoding);
// The server's encoding as iconv names it; null for SQL_ASCII, whose bytes are
// taken as they are, and "UTF-8" for no connection (null).
const char* charset_of_server_encoding(const char* server_encoding);

// A name read in the client encoding in force (`client_encoding`, as the server
// names encodings; null, before any connection, is UTF-8), in the server's
// encoding. Unchanged where the two are one, where either is SQL_ASCII, and
// for a name without a form there (the server then refuses it as it is).
std::string wire_text_from_client(std::string_view text, const char* client_encoding,
                                  const char* server_encoding);
// A message of libpq's in the encoding it is in (as the server names
// encodings; null is UTF-8), as Shift_JIS: a character without a Shift_JIS
// form, or a byte the encoding cannot read, becomes '?'. SQL_ASCII and SJIS
// messages pass unchanged.
std::string sjis_from_libpq_message(std::string_view text, const char* encoding);
