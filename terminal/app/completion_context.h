#pragma once
// What the word before the cursor is, for completion: read from the statement
// typed so far (earlier lines and the line being edited), by whole Shift_JIS
// characters, so that a trail byte is never taken for a quote or a backslash.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class CompletionKind {
  Nothing,   // inside a string or comment, or nowhere a name goes
  Command,   // a backslash command name
  Keyword,   // one of `keywords`
  Relation,  // a relation of `relation_kinds`, or a schema to qualify one
  Column,    // a column of `relations` (or a function when none is named)
  Function,
  Schema,
  Database,
  File,
  Variable,      // ":name" (`variable_quote` holds ' or " of :'name' and :"name")
  VariableName,  // a variable's bare name (\set, \unset)
};

struct CompletionRequest {
  CompletionKind kind = CompletionKind::Nothing;
  std::size_t word_start = 0;  // in the line
  std::string word;            // the typed word, as typed
  std::span<const char* const> keywords;
  std::string relation_kinds;          // pg_class.relkind letters
  std::vector<std::string> relations;  // as typed in the statement, for columns
  char variable_quote = 0;
};

// The request for the cursor (a byte offset in the line); earlier holds the
// lines of the statement typed before this one.
CompletionRequest analyse_completion(std::string_view earlier, std::string_view line,
                                     std::size_t cursor, int encoding);

// A typed name as the server reads it: unquoted letters folded to lower case,
// quoted parts as they stand ("" as "); the parts before and after an unquoted
// dot apart (schema, name); an open quote counts as closed.
struct TypedName {
  std::string schema;
  std::string name;
  bool qualified = false;
  bool quoted = false;  // the last part began with a double quote
};
TypedName read_typed_name(std::string_view word, int encoding);
