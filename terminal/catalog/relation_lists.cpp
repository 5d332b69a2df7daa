#include "terminal/catalog/relation_lists.h"

#include <cstdio>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include <libpq-fe.h>

#include "terminal/core/query_output.h"
#include "terminal/core/query_execution.h"
#include "terminal/core/server_limits.h"
#include "terminal/core/terminal_state.h"
#include "terminal/text/shift_jis.h"
#include "terminal/output/table_printer.h"
#include "terminal/core/sql_literal.h"

namespace {

// Longest piece of the pattern that goes into each name filter.
constexpr std::size_t kPatternLimit = 320;

constexpr const char* kListTitle = "リレーション一覧";
constexpr const char* kNoRelationsMessage = "リレーションがありません。\n";
constexpr const char* kNoMatchingRelationsMessage = "マッチするリレーションはありません。\n";

constexpr const char* kBlockSeparator = "\nUNION\n\n";
constexpr const char* kHalfSeparator = "UNION\n";
constexpr const char* kDescriptionColumn = ", obj_description(c.oid) as \"Description\"";
// Schemas came after the "pg_" naming rule: the server's information_schema
// relations carry plain names, so they are sorted to the system side by schema.
constexpr const char* kUserRelationsOnly =
    "  AND c.relname !~ '^pg_'\n"
    "  AND c.relnamespace not in (select oid from pg_namespace where nspname = 'information_schema')\n";
constexpr const char* kSystemRelationsOnly =
    "  AND (c.relname ~ '^pg_'\n"
    "    OR c.relnamespace in (select oid from pg_namespace where nspname = 'information_schema'))\n";
constexpr const char* kNameFilterHead = "  AND c.relname ~ '^";
constexpr const char* kNameFilterTail = "'\n";
constexpr const char* kOrderByName = "\nORDER BY \"Name\"";

// One block: relations whose owner is a known user, then those whose owner is not.
struct RelationBlock {
  const char* owned_columns;
  const char* owned_source;
  const char* orphan_columns;
  const char* orphan_source;
  bool system_filtered;
};

constexpr RelationBlock kTablesBlock = {
    "SELECT c.relname as \"Name\", 'table'::text as \"Type\", u.usename as \"Owner\"",
    "\nFROM pg_class c, pg_user u\nWHERE c.relowner = u.usesysid AND c.relkind = 'r'\n",
    "SELECT c.relname as \"Name\", 'table'::text as \"Type\", NULL as \"Owner\"",
    "\nFROM pg_class c\nWHERE c.relkind = 'r'\n"
    "  AND not exists (select 1 from pg_user where usesysid = c.relowner)\n",
    true,
};

constexpr RelationBlock kViewsBlock = {
    "SELECT c.relname as \"Name\", 'view'::text as \"Type\", u.usename as \"Owner\"",
    "\nFROM pg_class c, pg_user u\nWHERE c.relowner = u.usesysid AND c.relkind = 'v'\n",
    "SELECT c.relname as \"Name\", 'view'::text as \"Type\", NULL as \"Owner\"",
    "\nFROM pg_class c\nWHERE c.relkind = 'v'\n"
    "  AND not exists (select 1 from pg_user where usesysid = c.relowner)\n",
    true,
};

// Its sources end in "relkind in (": the kind list and ")\n" follow.
constexpr RelationBlock kIndexesAndSequencesBlock = {
    "SELECT c.relname as \"Name\",\n"
    "  (CASE WHEN relkind = 'S' THEN 'sequence'::text ELSE 'index'::text END) as \"Type\",\n"
    "  u.usename as \"Owner\"",
    "\nFROM pg_class c, pg_user u\nWHERE c.relowner = u.usesysid AND relkind in (",
    "SELECT c.relname as \"Name\",\n"
    "  (CASE WHEN relkind = 'S' THEN 'sequence'::text ELSE 'index'::text END) as \"Type\",\n"
    "  NULL as \"Owner\"",
    "\nFROM pg_class c\nWHERE not exists (select 1 from pg_user where usesysid = c.relowner)"
    " AND relkind in (",
    true,
};

// The server of today has no relkind 's' any more; the block then simply
// adds no rows. Its second source ends without a line break.
constexpr RelationBlock kSpecialBlock = {
    "SELECT c.relname as \"Name\", 'special'::text as \"Type\", u.usename as \"Owner\"",
    "\nFROM pg_class c, pg_user u\nWHERE c.relowner = u.usesysid AND c.relkind = 's'\n",
    "SELECT c.relname as \"Name\", 'special'::text as \"Type\", NULL as \"Owner\"",
    "\nFROM pg_class c\nWHERE c.relkind = 's'\n"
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
RelationSelection selection_from_letters(const char* letters) {
  RelationSelection selection;
  for (const char* c = letters; *c != '\0'; c += character_length(c, terminal.client_encoding)) {
    switch (*c) {
      case 't':
        selection.tables = true;
        break;
      case 'v':
        selection.views = true;
        break;
      case 'i':
        selection.indexes = true;
        break;
      case 's':
        selection.sequences = true;
        break;
      case 'S':
        selection.system = true;
        break;
      default:
        break;
    }
  }
  if (selection.system && !selection.tables && !selection.views && !selection.indexes &&
      !selection.sequences) {
    selection.tables = selection.views = selection.sequences = true;
  }
  return selection;
}

const char* kind_list_of(const RelationSelection& selection) {
  if (selection.indexes && selection.sequences) return "'i', 'S'";
  return selection.indexes ? "'i'" : "'S'";
}

// Shared by every SELECT of one query.
struct SelectFilters {
  bool verbose = false;
  bool system = false;
  std::string name_filter;  // empty without a pattern
};

void append_select(std::string& query, const char* columns, const char* source,
                   const char* kind_list, bool system_filtered, const SelectFilters& filters) {
  query += columns;
  if (filters.verbose) query += kDescriptionColumn;
  query += source;
  if (kind_list != nullptr) {
    query += kind_list;
    query += ")\n";
  }
  if (system_filtered) query += filters.system ? kSystemRelationsOnly : kUserRelationsOnly;
  query += filters.name_filter;
}

void append_block(std::string& query, const RelationBlock& block, const char* kind_list,
                  const SelectFilters& filters) {
  if (!query.empty()) query += kBlockSeparator;
  append_select(query, block.owned_columns, block.owned_source, kind_list,
                block.system_filtered, filters);
  query += kHalfSeparator;
  append_select(query, block.orphan_columns, block.orphan_source, kind_list,
                block.system_filtered, filters);
}

// Whether the pattern is a plain name holding a double-byte character: none of
// its single-byte characters means anything to a regular expression (a trail
// byte may look like one). Only such a name can have more bytes on the server
// than here.
bool is_plain_japanese_name(const char* pattern, std::size_t size) {
  bool double_byte = false;
  for (std::size_t at = 0; at < size;) {
    const std::size_t length = character_length(pattern + at, size - at, terminal.client_encoding);
    if (length == 1 && std::strchr(".^$*+?()[]{}|\\", pattern[at]) != nullptr) return false;
    double_byte = double_byte || length > 1;
    at += length != 0 ? length : 1;
  }
  return double_byte;
}

// Whole characters only: half a character is bytes the server rejects. A plain
// Japanese name is cut as the server cuts the names it stores, so that a name
// longer than the server keeps still finds its relation.
std::size_t pattern_cut(const char* pattern) {
  const std::size_t size =
      boundary_cut(pattern, std::strlen(pattern), kPatternLimit, terminal.client_encoding);
  if (!is_plain_japanese_name(pattern, size)) return size;
  return identifier_cut(terminal.connection.get(), pattern, size, identifier_limit());
}

std::string relation_list_query(const RelationSelection& selection, const char* pattern,
                                bool verbose) {
  SelectFilters filters;
  filters.verbose = verbose;
  filters.system = selection.system;
  if (pattern != nullptr) {
    const std::string_view cut(pattern, pattern_cut(pattern));
    filters.name_filter = kNameFilterHead + sql_literal_body(cut) + kNameFilterTail;
  }

  std::string query;
  if (selection.tables) append_block(query, kTablesBlock, nullptr, filters);
  if (selection.views) append_block(query, kViewsBlock, nullptr, filters);
  if (selection.indexes || selection.sequences)
    append_block(query, kIndexesAndSequencesBlock, kind_list_of(selection), filters);
  if (selection.system && selection.tables) append_block(query, kSpecialBlock, nullptr, filters);
  query += kOrderByName;
  return query;
}

}  // namespace

bool list_relations(const char* type_letters, const char* pattern, bool verbose) {
  const std::string query =
      relation_list_query(selection_from_letters(type_letters), pattern, verbose);
  const PgResult result = exec_internal_query(query.c_str());
  if (!result) return false;

  if (PQntuples(result.get()) > 0 || terminal_flag("QUIET")) {
    QueryFormatOptions options = terminal.print_options;
    options.null_display.reset();
    options.title = kListTitle;
    return query_output_written(render_result(result.get(), options, query_table_output()));
  }
  const bool failed = std::fputs(pattern != nullptr ? kNoMatchingRelationsMessage
                                                    : kNoRelationsMessage,
                                 terminal.query_output) < 0;
  return query_output_written(failed ? errno : 0);
}
