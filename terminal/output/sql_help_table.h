#pragma once
// The server's SQL commands with a one-line description and a syntax synopsis,
// for \h. Sorted by name: the three-column listing and the prefix lookup rely on it.

struct SqlHelpEntry {
  const char* name;         // in capitals, one or more words
  const char* description;  // one line, no newline
  const char* synopsis;     // lines joined by "\n", no newline at the end
};

// Ended by an entry whose name is null.
extern const SqlHelpEntry kSqlHelpTable[];
