#pragma once
// Names and patterns as the catalog commands take them: "schema.name", with
// the server's quoting, and the wildcards people type (* and ?).

#include <optional>
#include <string>

struct NamePattern {
  // As written, quotes taken off and unquoted letters folded: the name a
  // command that looks one object up (\d name) uses.
  std::optional<std::string> schema;  // present when the text names a schema
  std::string name;
  // The same parts as regular expressions for the lists: an unquoted * is
  // any run of characters, an unquoted ? any one; a quoted *, ? or . stands
  // for itself; every other character goes as written. schema_match is
  // matched whole; name_match follows "^": a part without wildcards matches
  // the names it begins, one with them whole names.
  std::optional<std::string> schema_match;
  std::string name_match;
  // The text as typed, for a message about it.
  std::string typed;
  // An unquoted * or ? in either part: the pattern may match several objects.
  bool wildcards = false;
};

// Unquoted letters fold to lower case; a double-quoted part keeps its case and
// may hold a dot ("" in it stands for one quote). With `qualified`, the first
// unquoted dot ends the schema part; without it (schemas, roles) a dot is text.
NamePattern parse_name_pattern(const char* text, bool qualified, int encoding);
