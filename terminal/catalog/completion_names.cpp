#include "terminal/catalog/completion_names.h"

#include <algorithm>
#include <chrono>

#include "terminal/core/side_query.h"

namespace {

// Long enough for a catalog lookup on a busy server, short enough not to be felt.
constexpr std::chrono::milliseconds kLookupTimeLimit{500};

// Each query takes the typed start as $1, cast to name so that the server cuts
// it to its name limit as it cuts names (on a character's boundary), and finds
// the names that begin with it through a range of the catalog's name index
// (C collation: byte order), so that a lookup costs the same on 200 relations
// as on 200,000. Every operator and function is pg_catalog's, whatever
// search_path says. Each comes in three forms:
// - with no start, every name from the first;
// - with a start whose next character the server can name (ASCII in every
//   encoding, any character in UTF-8, where byte order is the characters'),
//   the range from the cut start up to the same with its last character the
//   next one (past the surrogates; U+10FFFF has none and finds nothing);
// - with any other start, a LIKE prefix with its own wildcards escaped, which
//   the planner turns into the range for the start it is given.
// The first two are planned once for all starts, the third for each.
#define KELM_FROM_FIRST(column) "(" column " OPERATOR(pg_catalog.>=) $1::name)"
#define KELM_LAST_CODE "pg_catalog.ascii(pg_catalog.right($1::name::text, 1))"
#define KELM_IN_RANGE(column)                                                                 \
  "(" column " OPERATOR(pg_catalog.>=) $1::name AND " column                                  \
  " OPERATOR(pg_catalog.<) (pg_catalog.left($1::name::text, -1) OPERATOR(pg_catalog.||)"      \
  " pg_catalog.chr(LEAST(" KELM_LAST_CODE " OPERATOR(pg_catalog.+) CASE WHEN " KELM_LAST_CODE \
  " OPERATOR(pg_catalog.=) 55295 THEN 2049 ELSE 1 END, 1114111)))::name)"
#define KELM_WITH_PREFIX(column)                                                                   \
  "(" column                                                                                       \
  " OPERATOR(pg_catalog.~~) (pg_catalog.replace(pg_catalog.replace(pg_catalog.replace("            \
  "$1::name::text, E'\\\\', E'\\\\\\\\'), '%', E'\\\\%'), '_', E'\\\\_') OPERATOR(pg_catalog.||) " \
  "'%'))"

// A lookup's query in the three forms.
struct NameLookup {
  const char* from_first;
  const char* in_range;
  const char* with_prefix;
};
#define KELM_NAME_LOOKUP(query) \
  { query(KELM_FROM_FIRST), query(KELM_IN_RANGE), query(KELM_WITH_PREFIX) }

#define KELM_VISIBLE_RELATIONS(matching)                                                           \
  "SELECT c.relname FROM pg_catalog.pg_class c"                                                    \
  " WHERE c.relkind OPERATOR(pg_catalog.=) ANY (pg_catalog.string_to_array($2, NULL)::\"char\"[])" \
  " AND pg_catalog.pg_table_is_visible(c.oid)"                                                     \
  " AND " matching("c.relname") " ORDER BY 1 LIMIT 1000"
constexpr NameLookup kVisibleRelations = KELM_NAME_LOOKUP(KELM_VISIBLE_RELATIONS);

// The schema's oid found first (names are unique): cheaper to plan than a join.
#define KELM_SCHEMA_RELATIONS(matching)                                                            \
  "SELECT c.relname FROM pg_catalog.pg_class c"                                                    \
  " WHERE c.relkind OPERATOR(pg_catalog.=) ANY (pg_catalog.string_to_array($2, NULL)::\"char\"[])" \
  " AND c.relnamespace OPERATOR(pg_catalog.=) (SELECT n.oid FROM pg_catalog.pg_namespace n"        \
  "     WHERE n.nspname OPERATOR(pg_catalog.=) $3::name)"                                          \
  " AND " matching("c.relname") " ORDER BY 1 LIMIT 1000"
constexpr NameLookup kSchemaRelations = KELM_NAME_LOOKUP(KELM_SCHEMA_RELATIONS);

// Other connections' temporary schemas and the toast schemas are nobody's to type.
#define KELM_SCHEMAS(matching) \
  "SELECT n.nspname FROM pg_catalog.pg_namespace n"                  \
  " WHERE " matching("n.nspname")                                    \
  " AND n.nspname OPERATOR(pg_catalog.!~) '^pg_(toast|temp_)'" \
  " ORDER BY 1 LIMIT 1000"
constexpr NameLookup kSchemas = KELM_NAME_LOOKUP(KELM_SCHEMAS);

// Both of the above in one round trip, for a Tab on a word that may begin a
// relation's name or its schema's: each name behind a letter that says which
// it is ('r' or 'n'), each list limited and ordered as on its own.
#define KELM_VISIBLE_RELATIONS_AND_SCHEMAS(matching) \
  "(SELECT 'r'::text OPERATOR(pg_catalog.||) c.relname::text FROM pg_catalog.pg_class c"           \
  " WHERE c.relkind OPERATOR(pg_catalog.=) ANY (pg_catalog.string_to_array($2, NULL)::\"char\"[])" \
  " AND pg_catalog.pg_table_is_visible(c.oid)"                                                     \
  " AND " matching("c.relname") " ORDER BY c.relname LIMIT 1000)"                                  \
  " UNION ALL"                                                                                     \
  " (SELECT 'n'::text OPERATOR(pg_catalog.||) n.nspname::text FROM pg_catalog.pg_namespace n"      \
  " WHERE " matching("n.nspname")                                                                  \
  " AND n.nspname OPERATOR(pg_catalog.!~) '^pg_(toast|temp_)'"                                     \
  " ORDER BY n.nspname LIMIT 1000)"
constexpr NameLookup kVisibleRelationsAndSchemas =
    KELM_NAME_LOOKUP(KELM_VISIBLE_RELATIONS_AND_SCHEMAS);

// The relations as the statement names them ($2, one a line), resolved as the
// server resolves them.
#define KELM_COLUMNS(matching)                                                           \
  "SELECT DISTINCT a.attname FROM pg_catalog.pg_attribute a"                             \
  " WHERE a.attrelid OPERATOR(pg_catalog.=) ANY (ARRAY(SELECT pg_catalog.to_regclass(r)" \
  "     FROM pg_catalog.unnest(pg_catalog.string_to_array($2, E'\\n')) AS r))"           \
  " AND a.attnum OPERATOR(pg_catalog.>) 0 AND NOT a.attisdropped"                        \
  " AND " matching("a.attname") " ORDER BY 1 LIMIT 1000"
constexpr NameLookup kColumns = KELM_NAME_LOOKUP(KELM_COLUMNS);

#define KELM_VISIBLE_FUNCTIONS(matching)                \
  "SELECT DISTINCT p.proname FROM pg_catalog.pg_proc p" \
  " WHERE pg_catalog.pg_function_is_visible(p.oid)"     \
  " AND " matching("p.proname") " ORDER BY 1 LIMIT 1000"
constexpr NameLookup kVisibleFunctions = KELM_NAME_LOOKUP(KELM_VISIBLE_FUNCTIONS);

#define KELM_SCHEMA_FUNCTIONS(matching)                                            \
  "SELECT DISTINCT p.proname FROM pg_catalog.pg_proc p"                            \
  " JOIN pg_catalog.pg_namespace n ON n.oid OPERATOR(pg_catalog.=) p.pronamespace" \
  " WHERE n.nspname OPERATOR(pg_catalog.=) $2::name"                               \
  " AND " matching("p.proname") " ORDER BY 1 LIMIT 1000"
constexpr NameLookup kSchemaFunctions = KELM_NAME_LOOKUP(KELM_SCHEMA_FUNCTIONS);

#define KELM_DATABASES(matching)                   \
  "SELECT d.datname FROM pg_catalog.pg_database d" \
  " WHERE " matching("d.datname") " ORDER BY 1 LIMIT 1000"
constexpr NameLookup kDatabases = KELM_NAME_LOOKUP(KELM_DATABASES);

bool ascii_only(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c > 0 && c < 0x7f; });
}

bool server_in_utf8(PGconn* connection) {
  const char* encoding = PQparameterStatus(connection, "server_encoding");
  return encoding != nullptr && std::string_view(encoding) == "UTF8";
}

// The names found for the typed start ($1) with the other parameters.
std::vector<std::string> lookup(PGconn* connection, const NameLookup& query,
                                const std::vector<std::string>& parameters) {
  const std::string& start = parameters.front();
  const char* sql = query.with_prefix;
  if (start.empty())
    sql = query.from_first;
  else if (ascii_only(start) || server_in_utf8(connection))
    sql = query.in_range;
  const LookupPlan plan =
      sql == query.with_prefix ? LookupPlan::ForItsValues : LookupPlan::OnceForAll;
  return side_query_column(connection, sql, parameters, plan, kLookupTimeLimit)
      .value_or(std::vector<std::string>{});
}

}  // namespace

std::vector<std::string> catalog_relation_names(PGconn* connection, std::string_view kinds,
                                                const std::string& schema,
                                                const std::string& prefix) {
  // The order in the braces is the order of $1, $2 and $3. The NULL delimiter in the query splits
  // the kinds into letters, so "rv" asks for relkind r or v.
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
    // The break goes only between names: orders and sales.items travel as two lines, which the
    // query splits again. A relation that to_regclass does not find yields null and adds no
    // columns.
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
