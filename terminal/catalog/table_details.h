#pragma once
// \d name: the columns and footers of one relation.

#include <string>

#include "terminal/catalog/name_pattern.h"

struct CatalogAccess;

// The relation the search path finds by the name, or the one in the schema the
// name's schema part gives. True when the table was printed; false when the
// relation does not exist or a query failed.
bool describe_relation(const CatalogAccess& access, const NamePattern& name, bool verbose);
// Each relation a pattern with wildcards matches, in the order of schema and
// name (\d 販売.*); false when none matched or one could not be described.
bool describe_matching_relations(const CatalogAccess& access, const NamePattern& pattern,
                                 bool verbose);

// The title of a relation of the kind (pg_class.relkind); a kind of a later
// server is named by its letter.
std::string relation_title(char kind, const std::string& name);
