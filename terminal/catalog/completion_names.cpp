#include "terminal/catalog/completion_names.h"

#include <chrono>

#include "terminal/core/side_query.h"

namespace {

// Long enough for a catalog lookup on a busy server, short enough not to be felt.
constexpr std::chrono::milliseconds kLookupTimeLimit{500};

// Each query takes the typed start as $1, cast to name so that the server cuts
// it to its name limit as it cuts names (on a character's boundary), and
// matches it as a LIKE prefix with its own wildcards escaped: on a name column
// (C collation) the planner turns that into a range of the catalog's name
// index, so a lookup costs the same on 200 relations as on 200,000. Every
// operator and function is pg_catalog's, whatever search_path says.
#define KELM_PREFIX_PATTERN                                                            \
  "(pg_catalog.replace(pg_catalog.replace(pg_catalog.replace($1::name::text, E'\\\\'," \
  " E'\\\\\\\\'), '%', E'\\\\%'), '_', E'\\\\_') OPERATOR(pg_catalog.||) '%')"

constexpr const char* kVisibleRelations =
    "SELECT c.relname FROM pg_catalog.pg_class c"
    " WHERE c.relkind OPERATOR(pg_catalog.=) ANY (pg_catalog.string_to_array($2, NULL)::\"char\"[])"
    " AND pg_catalog.pg_table_is_visible(c.oid)"
    " AND c.relname OPERATOR(pg_catalog.~~) " KELM_PREFIX_PATTERN " ORDER BY 1 LIMIT 1000";

// The schema's oid found first (names are unique): cheaper to plan than a join.
constexpr const char* kSchemaRelations =
    "SELECT c.relname FROM pg_catalog.pg_class c"
    " WHERE c.relkind OPERATOR(pg_catalog.=) ANY (pg_catalog.string_to_array($2, NULL)::\"char\"[])"
    " AND c.relnamespace OPERATOR(pg_catalog.=) (SELECT n.oid FROM pg_catalog.pg_namespace n"
    "     WHERE n.nspname OPERATOR(pg_catalog.=) $3::name)"
    " AND c.relname OPERATOR(pg_catalog.~~) " KELM_PREFIX_PATTERN " ORDER BY 1 LIMIT 1000";

// Other connections' temporary schemas and the toast schemas are nobody's to type.
constexpr const char* kSchemas =
    "SELECT n.nspname FROM pg_catalog.pg_namespace n"
    " WHERE n.nspname OPERATOR(pg_catalog.~~) " KELM_PREFIX_PATTERN
    " AND n.nspname OPERATOR(pg_catalog.!~) '^pg_(toast|temp_)'"
    " ORDER BY 1 LIMIT 1000";

// Both of the above in one round trip, for a Tab on a word that may begin a
// relation's name or its schema's: each name behind a letter that says which
// it is ('r' or 'n'), each list limited and ordered as on its own.
constexpr const char* kVisibleRelationsAndSchemas =
    "(SELECT 'r'::text OPERATOR(pg_catalog.||) c.relname::text FROM pg_catalog.pg_class c"
    " WHERE c.relkind OPERATOR(pg_catalog.=) ANY (pg_catalog.string_to_array($2, NULL)::\"char\"[])"
    " AND pg_catalog.pg_table_is_visible(c.oid)"
    " AND c.relname OPERATOR(pg_catalog.~~) " KELM_PREFIX_PATTERN
    " ORDER BY c.relname LIMIT 1000)"
    " UNION ALL"
    " (SELECT 'n'::text OPERATOR(pg_catalog.||) n.nspname::text FROM pg_catalog.pg_namespace n"
    " WHERE n.nspname OPERATOR(pg_catalog.~~) " KELM_PREFIX_PATTERN
    " AND n.nspname OPERATOR(pg_catalog.!~) '^pg_(toast|temp_)'"
    " ORDER BY n.nspname LIMIT 1000)";

// The relations as the statement names them ($2, one a line), resolved as the
// server resolves them.
constexpr const char* kColumns =
    "SELECT DISTINCT a.attname FROM pg_catalog.pg_attribute a"
    " WHERE a.attrelid OPERATOR(pg_catalog.=) ANY (ARRAY(SELECT pg_catalog.to_regclass(r)"
    "     FROM pg_catalog.unnest(pg_catalog.string_to_array($2, E'\\n')) AS r))"
    " AND a.attnum OPERATOR(pg_catalog.>) 0 AND NOT a.attisdropped"
    " AND a.attname OPERATOR(pg_catalog.~~) " KELM_PREFIX_PATTERN " ORDER BY 1 LIMIT 1000";

constexpr const char* kVisibleFunctions =
    "SELECT DISTINCT p.proname FROM pg_catalog.pg_proc p"
    " WHERE pg_catalog.pg_function_is_visible(p.oid)"
    " AND p.proname OPERATOR(pg_catalog.~~) " KELM_PREFIX_PATTERN " ORDER BY 1 LIMIT 1000";

constexpr const char* kSchemaFunctions =
    "SELECT DISTINCT p.proname FROM pg_catalog.pg_proc p"
    " JOIN pg_catalog.pg_namespace n ON n.oid OPERATOR(pg_catalog.=) p.pronamespace"
    " WHERE n.nspname OPERATOR(pg_catalog.=) $2::name"
    " AND p.proname OPERATOR(pg_catalog.~~) " KELM_PREFIX_PATTERN " ORDER BY 1 LIMIT 1000";

constexpr const char* kDatabases =
    "SELECT d.datname FROM pg_catalog.pg_database d"
    " WHERE d.datname OPERATOR(pg_catalog.~~) " KELM_PREFIX_PATTERN " ORDER BY 1 LIMIT 1000";

std::vector<std::string> lookup(PGconn* connection, const char* sql,
                                const std::vector<std::string>& parameters) {
  return side_query_column(connection, sql, parameters, kLookupTimeLimit)
      .value_or(std::vector<std::string>{});
}

}  // namespace

std::vector<std::string> catalog_relation_names(PGconn* connection, std::string_view kinds,
                                                const std::string& schema,
                                                const std::string& prefix) {
  if (schema.empty()) return lookup(connection, kVisibleRelations, {prefix, std::string(kinds)});
  return lookup(connection, kSchemaRelations, {prefix, std::string(kinds), schema});
}

RelationAndSchemaNames catalog_relation_and_schema_names(PGconn* connection, std::string_view kinds,
                                                         const std::string& prefix) {
  RelationAndSchemaNames names;
  for (std::string& tagged :
       lookup(connection, kVisibleRelationsAndSchemas, {prefix, std::string(kinds)})) {
    if (tagged.empty()) continue;
    std::vector<std::string>& list = tagged[0] == 'r' ? names.relations : names.schemas;
    list.push_back(tagged.substr(1));
  }
  return names;
}

std::vector<std::string> catalog_schema_names(PGconn* connection, const std::string& prefix) {
  return lookup(connection, kSchemas, {prefix});
}

std::vector<std::string> catalog_column_names(PGconn* connection,
                                              const std::vector<std::string>& relations,
                                              const std::string& prefix) {
  if (relations.empty()) return {};
  std::string list;
  for (const std::string& relation : relations) {
    if (!list.empty()) list.push_back('\n');
    list += relation;
  }
  return lookup(connection, kColumns, {prefix, list});
}

std::vector<std::string> catalog_function_names(PGconn* connection, const std::string& schema,
                                                const std::string& prefix) {
  if (schema.empty()) return lookup(connection, kVisibleFunctions, {prefix});
  return lookup(connection, kSchemaFunctions, {prefix, schema});
}

std::vector<std::string> catalog_database_names(PGconn* connection, const std::string& prefix) {
  return lookup(connection, kDatabases, {prefix});
}
