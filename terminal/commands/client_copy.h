#pragma once
// \copy: COPY between a table and a file on the client's side.

#include <libpq-fe.h>

#include <cstddef>
#include <optional>
#include <string>

#include "terminal/core/copy_options.h"

struct Terminal;

// The parsed arguments of \copy.
struct ClientCopyRequest {
  std::string table;                       // without its quotes
  std::optional<std::string> file;         // none: the process's standard input or output
  bool from = false;                       // file to table
  bool oids = false;                       // "with oids" was given
  std::optional<std::string> delimiters;   // after "using delimiters"
  std::optional<std::string> null_string;  // after "with null as"
  std::optional<std::string> schema;       // before the table and an unquoted dot
  // Today's grammar, each part as written and sent as it is:
  std::optional<std::string> query;    // "(SELECT ...)" in place of the table
  std::optional<std::string> columns;  // "(a, b)" after the table
  bool program = false;                // file is a command line whose input or output is the data
  std::optional<std::string> options;  // "with (format csv)", "csv header", ...
};

// How the data of a copy is laid out, as its options say.
CopyDataFormat copy_data_format(const ClientCopyRequest& request);
// The quote and escape bytes of CSV data, as the options set them ('"' both
// unless they say otherwise; the escape follows the quote).
CopyDataRule copy_data_rule(const ClientCopyRequest& request);

// arguments: the whole text after the command name, or null. True when the copy completed.
bool run_client_copy(Terminal& terminal, const char* arguments);

// Reports the problem and gives none when the arguments do not parse.
// terminal: its encoding, and where the problem is reported.
std::optional<ClientCopyRequest> parse_copy_arguments(const Terminal& terminal,
                                                      const char* arguments);

// The COPY statement for the request: the schema and table names always
// double-quoted, each cut to name_limit bytes on a character boundary. The
// delimiters and the null string mean what their backslash escapes say ('\t'
// a tab); quotes inside the names and the literals are escaped, with the
// connection's rules for literals when there is one. None when a literal is
// not valid in the client encoding (the connection's error message says why).
std::optional<std::string> copy_command_text(const ClientCopyRequest& request, PGconn* connection,
                                             int client_encoding, std::size_t name_limit);
