#pragma once
// Lists of aggregates, functions, types, operators, databases, permissions,
// comments, schemas and roles.
// Patterns may be null; each returns true when the server answered and the list was printed.

bool list_aggregates(const char* pattern);
bool list_functions(const char* pattern, bool verbose);
bool list_types(const char* pattern, bool verbose);
bool list_operators(const char* pattern);
bool list_databases(bool with_descriptions);
bool list_permissions(const char* pattern);
bool list_comments(const char* pattern);
bool list_schemas(const char* pattern, bool verbose);
bool list_roles(const char* pattern, bool verbose);
