#pragma once
// What every catalog list shares: how a pattern goes into its query, which
// schemas it looks in, and how its answer is printed.

#include <libpq-fe.h>

#include <string>
#include <string_view>

#include "terminal/catalog/name_pattern.h"

struct ServerSession;
struct Terminal;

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

// The answer under `title`, with the user's print settings except that NULL
// cells print empty. False when the output could not be written.
bool print_catalog_list(Terminal& terminal, const PGresult* result, const std::string& title);
