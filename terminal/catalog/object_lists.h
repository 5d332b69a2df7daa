#pragma once
// The lists that are not one row of list_rows.h: databases for -l, the
// permissions (titled with the database), the comments (seven kinds of object,
// each matched its own way).
// Patterns may be null; each returns true when the server answered and the list was printed.
// The lists of objects in schemas show what the search path shows, or what the
// pattern's schema part names.

#include "terminal/catalog/name_pattern.h"

struct Terminal;

bool list_databases(Terminal& terminal, bool with_descriptions);
bool list_permissions(Terminal& terminal, const NamePattern* pattern);
bool list_comments(Terminal& terminal, const NamePattern* pattern);
