#pragma once
// Lists of aggregates, functions, types, operators, databases, permissions,
// comments, schemas and roles.
// Patterns may be null; each returns true when the server answered and the list was printed.
// The lists of objects in schemas show what the search path shows, or what the
// pattern's schema part names.

#include "terminal/catalog/name_pattern.h"

bool list_aggregates(const NamePattern* pattern);
bool list_functions(const NamePattern* pattern, bool verbose);
bool list_types(const NamePattern* pattern, bool verbose);
bool list_operators(const NamePattern* pattern);
bool list_databases(bool with_descriptions);
bool list_permissions(const NamePattern* pattern);
bool list_comments(const NamePattern* pattern);
bool list_schemas(const char* pattern, bool verbose);
bool list_roles(const char* pattern, bool verbose);
