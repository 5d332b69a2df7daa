#pragma once
// Names and patterns as the catalog commands take them: "schema.name", with
// the server's quoting.

#include <optional>
#include <string>

struct NamePattern {
  std::optional<std::string> schema;  // present when the text names a schema
  std::string name;
};

// Unquoted letters fold to lower case; a double-quoted part keeps its case and
// may hold a dot ("" in it stands for one quote). With `qualified`, the first
// unquoted dot ends the schema part; without it (schemas, roles) a dot is text.
NamePattern parse_name_pattern(const char* text, bool qualified, int encoding);
