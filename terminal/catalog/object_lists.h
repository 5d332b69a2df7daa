#pragma once
// The list of databases, which start-up's -l prints as well as \l.

struct CatalogAccess;

// True when the server answered and the list was printed.
bool list_databases(const CatalogAccess& access, bool with_descriptions);
