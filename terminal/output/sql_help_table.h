#pragma once
// The server's SQL commands with a one-line description and a syntax synopsis,
// for \h. Sorted by name: the listing in columns and the prefix lookup rely on it.

struct SqlHelpEntry {
  const char* name;         // in capitals, one or more words
  const char* description;  // one line, no newline
  const char* synopsis;     // lines joined by "\n", no newline at the end
  // The server's synopsis of today where it has more than `synopsis`, which
  // then keeps the table's first text; else null.
  const char* current_synopsis;
};

// Ended by an entry whose name is null.
extern const SqlHelpEntry kSqlHelpTable[];
