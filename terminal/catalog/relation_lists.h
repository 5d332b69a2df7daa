#pragma once
// \d and \d{t|i|s|v|S}: the relations of the database.

#include "terminal/catalog/name_pattern.h"

struct CatalogAccess;

// type_letters: any of t, v, i, s, S (other characters ignored); pattern may be
// null. Lists what the search path shows, or what the pattern's schema part
// names. True when the server answered the query.
bool list_relations(const CatalogAccess& access, const char* type_letters,
                    const NamePattern* pattern, bool verbose);
