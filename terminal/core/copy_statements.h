#pragma once
// What the terminal must know of the COPY statements a query holds to serve
// their data from the input: which read from STDIN, and how the line "\."
// that ends their data is told from data, as the server's COPY tells it.

#include <string_view>
#include <vector>

// How the data of a COPY FROM STDIN is read. In CSV a quoted field may hold
// line ends, and a "\." line inside it is data.
struct CopyDataRule {
  bool csv = false;
  char quote = '"';
  char escape = '"';
};

struct CopyStatement {
  bool from_stdin = false;  // its data follows in the input (else a COPY TO or FROM a file)
  CopyDataRule rule;
};

// The query's COPY statements in their order; each gives one copy result when
// it runs. encoding: the client encoding the query is in; standard_strings:
// whether '...' is read without backslash escapes.
std::vector<CopyStatement> copy_statements(std::string_view query, int encoding,
                                           bool standard_strings);
