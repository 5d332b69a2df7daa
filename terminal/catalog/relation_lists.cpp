/*
 * Builds one SQL query that lists tables, views, indexes and sequences by type letters and an
 * optional name pattern, runs it, and prints the rows or a message that there are none. The
 * letters become a RelationSelection, the pattern and switches become one SelectFilters, and
 * append_block adds a pair of SELECTs for each chosen kind, joined by UNION. Because of that
 * UNION, the column lists of all blocks must agree in number and order and have compatible types,
 * with the description column added to all or none.
 */
#include "terminal/catalog/relation_lists.h"

#include <libpq-fe.h>

#include <cstddef>
#include <cstdio>
#include <string>

#include "terminal/catalog/catalog_list.h"
#include "terminal/core/internal_query.h"
#include "terminal/core/query_output.h"
#include "terminal/core/terminal_state.h"
#include "terminal/text/shift_jis.h"

namespace {

constexpr const char* kListTitle = "リレーション一覧";
constexpr const char* kNoRelationsMessage = "リレーションがありません。\n";
constexpr const char* kNoMatchingRelationsMessage = "マッチするリレーションはありません。\n";

constexpr const char* kBlockSeparator = "\nUNION\n\n";
constexpr const char* kHalfSeparator = "UNION\n";
// Goes between a column list and its FROM, hence the leading comma; it needs the pg_class alias c,
// which every source here uses.
constexpr const char* kDescriptionColumn = ", obj_description(c.oid) as \"Description\"";
// Schemas came after the "pg_" naming rule: the server's information_schema
// relations carry plain names, so they are sorted to the system side by schema.
constexpr const char* kUserRelationsOnly =
    "  AND c.relname !~ '^pg_'\n"
    "  AND c.relnamespace not in (select oid from pg_namespace where nspname = "
    "'information_schema')\n";
// The parentheses matter: AND binds tighter than OR, so without them the information_schema test
// would bypass the join and kind conditions before it.
constexpr const char* kSystemRelationsOnly =
    "  AND (c.relname ~ '^pg_'\n"
    "    OR c.relnamespace in (select oid from pg_namespace where nspname = "
    "'information_schema'))\n";
// Without a schema in the pattern: what the search path shows, which leaves out
// the temporary tables of other connections.
constexpr const char* kVisible = "pg_table_is_visible(c.oid)";
// With kNameFilterTail this wraps the pattern in a quoted regular expression: typed ab gives
// '^ab', which matches names that begin so, and ab* gives '^(ab.*)$', which must fit the whole
// name.
constexpr const char* kNameFilterHead = "  AND c.relname ~ '^";
constexpr const char* kNameFilterTail = "'\n";
constexpr const char* kOrderBySchemaAndName = "\nORDER BY \"Schema\", \"Name\"";

// One block: relations whose owner is a known user, then those whose owner is not.
struct RelationBlock {
  // Columns and source are kept apart so that append_select can put the description column between
  // them.
  const char* owned_columns;
  const char* owned_source;
  const char* orphan_columns;
  const char* orphan_source;
  bool system_filtered;
};

constexpr RelationBlock kTablesBlock = {
    "SELECT n.nspname as \"Schema\", c.relname as \"Name\", 'table'::text as \"Type\", u.usename "
    "as \"Owner\"",
    "\nFROM pg_class c, pg_namespace n, pg_user u\n"
    "WHERE c.relnamespace = n.oid AND c.relowner = u.usesysid AND c.relkind = 'r'\n",
    "SELECT n.nspname as \"Schema\", c.relname as \"Name\", 'table'::text as \"Type\", NULL as "
    "\"Owner\"",
    "\nFROM pg_class c, pg_namespace n\nWHERE c.relnamespace = n.oid AND c.relkind = 'r'\n"
    "  AND not exists (select 1 from pg_user where usesysid = c.relowner)\n",
    true,
};

constexpr RelationBlock kViewsBlock = {
    "SELECT n.nspname as \"Schema\", c.relname as \"Name\", 'view'::text as \"Type\", u.usename as "
    "\"Owner\"",
    "\nFROM pg_class c, pg_namespace n, pg_user u\n"
    "WHERE c.relnamespace = n.oid AND c.relowner = u.usesysid AND c.relkind = 'v'\n",
    "SELECT n.nspname as \"Schema\", c.relname as \"Name\", 'view'::text as \"Type\", NULL as "
    "\"Owner\"",
    "\nFROM pg_class c, pg_namespace n\nWHERE c.relnamespace = n.oid AND c.relkind = 'v'\n"
    "  AND not exists (select 1 from pg_user where usesysid = c.relowner)\n",
    true,
};

// Its sources end in "relkind in (": the kind list and ")\n" follow.
constexpr RelationBlock kIndexesAndSequencesBlock = {
    "SELECT n.nspname as \"Schema\", c.relname as \"Name\",\n"
    "  (CASE WHEN relkind = 'S' THEN 'sequence'::text ELSE 'index'::text END) as \"Type\",\n"
    "  u.usename as \"Owner\"",
    "\nFROM pg_class c, pg_namespace n, pg_user u\n"
    "WHERE c.relnamespace = n.oid AND c.relowner = u.usesysid AND relkind in (",
    "SELECT n.nspname as \"Schema\", c.relname as \"Name\",\n"
    "  (CASE WHEN relkind = 'S' THEN 'sequence'::text ELSE 'index'::text END) as \"Type\",\n"
    "  NULL as \"Owner\"",
    "\nFROM pg_class c, pg_namespace n\n"
    "WHERE c.relnamespace = n.oid AND not exists (select 1 from pg_user where usesysid = "
    "c.relowner)"
    " AND relkind in (",
    true,
};

// The server of today has no relkind 's' any more; the block then simply
// adds no rows. Its second source ends without a line break.
constexpr RelationBlock kSpecialBlock = {
    "SELECT n.nspname as \"Schema\", c.relname as \"Name\", 'special'::text as \"Type\", u.usename "
    "as \"Owner\"",
    "\nFROM pg_class c, pg_namespace n, pg_user u\n"
    "WHERE c.relnamespace = n.oid AND c.relowner = u.usesysid AND c.relkind = 's'\n",
    "SELECT n.nspname as \"Schema\", c.relname as \"Name\", 'special'::text as \"Type\", NULL as "
    "\"Owner\"",
    "\nFROM pg_class c, pg_namespace n\nWHERE c.relnamespace = n.oid AND c.relkind = 's'\n"
    "  AND not exists (select 1 from pg_user where usesysid = c.relowner)",
    false,
};

struct RelationSelection {
  bool tables = false;
  bool views = false;
  bool indexes = false;
  bool sequences = false;
  bool system = false;
};

// Each letter counts by its presence alone; a lone S stands for "tvsS". Stepped
// by whole characters: a Shift_JIS trail byte may equal one of the letters.
RelationSelection selection_from_letters(const char* letters, int encoding) {
  RelationSelection selection;
  for (const char* c = letters; *c != '\0'; c += character_length(c, encoding)) {
    switch (*c) {
      case 't': selection.tables = true; break;
      case 'v': selection.views = true; break;
      case 'i': selection.indexes = true; break;
      case 's': selection.sequences = true; break;
      case 'S': selection.system = true; break;
      default: break;
    }
  }
  // S alone becomes tables, views and sequences with system still set; Si names a kind itself, so
  // it stays at system indexes only.
  if (selection.system && !selection.tables && !selection.views && !selection.indexes &&
      !selection.sequences) {
    selection.tables = selection.views = selection.sequences = true;
  }
  return selection;
}

// Gives the quoted relkind values that go inside the block's open parenthesis. With neither flag
// set it would still return 'S', so relation_list_query calls it only when indexes or sequences
// are chosen.
const char* kind_list_of(const RelationSelection& selection) {
  if (selection.indexes && selection.sequences) return "'i', 'S'";
  return selection.indexes ? "'i'" : "'S'";
}

// Shared by every SELECT of one query.
struct SelectFilters {
  bool verbose = false;
  bool system = false;
  // A pattern that names a schema lists what it names, system relations or not.
  bool system_filter_applies = true;
  // Built once per query but repeated in every SELECT, since a WHERE clause reaches only its own
  // half of a UNION.
  std::string scope_filter;
  std::string name_filter;  // empty without a pattern or without a name part
};

// Appends one SELECT in the order SQL needs: columns, optional description, source, then filters.
// The system and name filters start with AND, so they rely on the source having opened the WHERE
// clause.
void append_select(std::string& query, const char* columns, const char* source,
                   const char* kind_list, bool system_filtered, const SelectFilters& filters) {
  query += columns;
  if (filters.verbose) query += kDescriptionColumn;
  query += source;
  // A list is passed only for the sources that end in an open parenthesis, which must be closed
  // here before a filter follows.
  if (kind_list != nullptr) {
    query += kind_list;
    query += ")\n";
  }
  if (system_filtered && filters.system_filter_applies)
    query += filters.system ? kSystemRelationsOnly : kUserRelationsOnly;
  query += filters.scope_filter;
  query += filters.name_filter;
}

void append_block(std::string& query, const RelationBlock& block, const char* kind_list,
                  const SelectFilters& filters) {
  // An empty query marks the first block, which must not start with UNION.
  if (!query.empty()) query += kBlockSeparator;
  append_select(query, block.owned_columns, block.owned_source, kind_list, block.system_filtered,
                filters);
  query += kHalfSeparator;
  append_select(query, block.orphan_columns, block.orphan_source, kind_list, block.system_filtered,
                filters);
}

std::string relation_list_query(ServerSession& session, const RelationSelection& selection,
                                const NamePattern* pattern, bool verbose) {
  SelectFilters filters;
  filters.verbose = verbose;
  filters.system = selection.system;
  filters.scope_filter = schema_scope_filter(session, pattern, kVisible);
  // With a schema given, pg_catalog.pg_class is listed even without the letter S; the user test
  // would drop it for its pg_ prefix.
  filters.system_filter_applies = pattern == nullptr || !pattern->schema;
  if (restricts_names(pattern))
    filters.name_filter =
        kNameFilterHead + name_pattern_literal(session, pattern->name_match) + kNameFilterTail;

  std::string query;
  if (selection.tables) append_block(query, kTablesBlock, nullptr, filters);
  if (selection.views) append_block(query, kViewsBlock, nullptr, filters);
  if (selection.indexes || selection.sequences)
    append_block(query, kIndexesAndSequencesBlock, kind_list_of(selection), filters);
  // A lone S gets here with tables set, so it includes this block; Sv does not.
  if (selection.system && selection.tables) append_block(query, kSpecialBlock, nullptr, filters);
  // Sorts the whole union, not just the last SELECT, and so uses the output column names. Its
  // leading line break separates it from kSpecialBlock, whose text may end without one.
  query += kOrderBySchemaAndName;
  return query;
}

}  // namespace

bool list_relations(const CatalogAccess& access, const char* type_letters,
                    const NamePattern* pattern, bool verbose) {
  const std::string query = relation_list_query(
      access.link.session,
      selection_from_letters(type_letters, access.link.session.client_encoding), pattern, verbose);
  const PgResult result = exec_internal_query(access.link, query.c_str());
  if (!result) return false;

  // With Quiet set, an empty result is printed as a list too, instead of the message below.
  if (PQntuples(result.get()) > 0 || variable_get_bool(access.link.variables, Setting::Quiet))
    return print_catalog_list(access, result.get(), kListTitle);
  const bool failed =
      std::fputs(pattern != nullptr ? kNoMatchingRelationsMessage : kNoRelationsMessage,
                 access.output.stream) < 0;
  // errno counts only after a failed fputs; otherwise 0 is passed on.
  return query_output_written(access.link.reporter, failed ? errno : 0);
}
