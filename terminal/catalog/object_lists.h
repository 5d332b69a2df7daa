#pragma once
// Lists of aggregates, functions, types, operators, databases, permissions,
// comments, schemas and roles.
// Patterns may be null; each returns true when the server answered and the list was printed.
// The lists of objects in schemas show what the search path shows, or what the
// pattern's schema part names.

#include "terminal/catalog/name_pattern.h"

struct Terminal;

bool list_aggregates(Terminal& terminal, const NamePattern* pattern);
bool list_functions(Terminal& terminal, const NamePattern* pattern, bool verbose);
bool list_types(Terminal& terminal, const NamePattern* pattern, bool verbose);
bool list_operators(Terminal& terminal, const NamePattern* pattern);
bool list_databases(Terminal& terminal, bool with_descriptions);
bool list_permissions(Terminal& terminal, const NamePattern* pattern);
bool list_comments(Terminal& terminal, const NamePattern* pattern);
bool list_schemas(Terminal& terminal, const char* pattern, bool verbose);
bool list_roles(Terminal& terminal, const char* pattern, bool verbose);
