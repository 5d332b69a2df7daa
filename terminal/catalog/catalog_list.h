#pragma once
// What every catalog list shares: how a pattern goes into its query, which
// schemas it looks in, and how its answer is printed; and the list as one row
// of data (CatalogList) with the one runner that prints any of them.

#include <libpq-fe.h>

#include <string>
#include <string_view>

#include "terminal/catalog/name_pattern.h"

struct CatalogAccess;
struct ServerSession;

// The pattern's first bytes (whole characters, 320 bytes at most) as the body
// of a quoted literal: a quote in it is matched as a quote and cannot end the
// literal early.
std::string pattern_literal(ServerSession& session, std::string_view pattern);
// The same for the name part of a relation pattern: a plain Japanese name is
// also cut where the server cuts the names it stores.
std::string name_pattern_literal(ServerSession& session, std::string_view pattern);

// The lines that keep one SELECT to the objects the search path shows (through
// `visible`, e.g. "pg_table_is_visible(c.oid)") or, when the pattern (which may
// be null) names a schema, to the schemas it matches, whose namespace row is
// `n`. Temporary schemas of other connections are left out; "pg_temp" names
// this session's.
std::string schema_scope_filter(ServerSession& session, const NamePattern* pattern,
                                const char* visible);

// Whether the pattern restricts names as well: "schema." alone names the whole schema.
bool restricts_names(const NamePattern* pattern);

// Which of the server's own objects a list leaves out.
enum class SystemObjects {
  Listed,                // all of them, always
  HiddenWithoutS,        // unless the command holds S or the pattern names a schema
  HiddenWithoutPattern,  // unless a pattern is given
};

// One catalog list. The query is one text with three kinds of placeholder:
// "{+ ...}" holds text that only the verbose form has, "{- ...}" text that only
// the plain form has (neither holds a brace), and "{filter}" stands
// where the pattern's lines go ("  AND ...\n" each, or nothing), once per SELECT
// that takes them; "{filter COLUMN VISIBLE}" ("{filter= ...}" to match the whole
// name) gives one SELECT columns of its own. Every filter thus follows a
// WHERE; braces stand nowhere else. A list of objects in schemas names its
// namespace row n.
struct CatalogList {
  const char* title;    // "%s" in it stands for the current database's name
  const char* objects;  // what is listed, as the message of a server without them names it
  const char* query;
  // The pattern's columns: the name it is matched against (the second, when
  // present, may match instead), the check of what the search path shows
  // (null for objects outside schemas: the pattern is then a plain name).
  const char* name_column;
  const char* other_name_column;
  const char* visible;
  SystemObjects system_objects;
  const char* system_condition;  // true for the server's own objects
  int server_version;            // the first server_version_num that has the objects
  bool exact_name = false;       // the pattern is the whole name (operators), not its start
};

// Whether the pattern of the list may name a schema.
inline bool in_schemas(const CatalogList& list) { return list.visible != nullptr; }

// The list's query with its placeholders filled in.
std::string catalog_list_query(ServerSession& session, const CatalogList& list,
                               const NamePattern* pattern, bool verbose, bool system);

// The message for a server older than the list's objects; empty when it has them.
std::string unavailable_list_message(const CatalogList& list, int server_version);

// Runs the list and prints it under its title. The pattern may be null; system
// is the command's S. False when the server has no such objects (said in
// Japanese), or the query failed, or the output could not be written.
bool run_catalog_list(const CatalogAccess& access, const CatalogList& list,
                      const NamePattern* pattern, bool verbose, bool system);

// The answer under `title`, with the user's print settings except that NULL
// cells print empty. False when the output could not be written.
bool print_catalog_list(const CatalogAccess& access, const PGresult* result,
                        const std::string& title);
