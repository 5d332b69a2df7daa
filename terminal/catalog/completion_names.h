#pragma once
// Names from the catalog of the current connection, for completion. Each
// lookup is a side query (terminal/core/side_query.h): it never disturbs the
// user's transaction and is abandoned when slow. A prefix is the start of a
// name as the server holds it (folded or unquoted already); the server cuts it
// to its name limit as it cuts names. Empty lists when nothing is known (or
// there is no connection to ask).

#include <libpq-fe.h>

#include <string>
#include <string_view>
#include <vector>

// Relations of the kinds (pg_class.relkind letters) visible in search_path,
// or, with a schema, in that schema.
std::vector<std::string> catalog_relation_names(PGconn* connection, std::string_view kinds,
                                                const std::string& schema,
                                                const std::string& prefix);
std::vector<std::string> catalog_schema_names(PGconn* connection, const std::string& prefix);
// Both lists for one prefix, in one lookup: the visible relations of the kinds
// and the schemas (a word that may begin either).
struct RelationAndSchemaNames {
  std::vector<std::string> relations;
  std::vector<std::string> schemas;
};
RelationAndSchemaNames catalog_relation_and_schema_names(PGconn* connection, std::string_view kinds,
                                                         const std::string& prefix);
// Columns of the relations named as typed in a statement (quotes, schema and all).
std::vector<std::string> catalog_column_names(PGconn* connection,
                                              const std::vector<std::string>& relations,
                                              const std::string& prefix);
std::vector<std::string> catalog_function_names(PGconn* connection, const std::string& schema,
                                                const std::string& prefix);
std::vector<std::string> catalog_database_names(PGconn* connection, const std::string& prefix);
