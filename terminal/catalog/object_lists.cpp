#include "terminal/catalog/object_lists.h"

#include <cstring>
#include <string>

#include <libpq-fe.h>

#include "terminal/catalog/object_lists_sql.h"
#include "terminal/core/query_output.h"
#include "terminal/core/query_execution.h"
#include "terminal/core/terminal_state.h"
#include "terminal/output/table_printer.h"
#include "terminal/core/sql_literal.h"
#include "terminal/text/shift_jis.h"

namespace sql = object_lists_sql;

namespace {

// Only this much of a pattern reaches the query, at every place it goes in.
constexpr std::size_t kPatternLimit = 320;

// The pattern's first bytes as the body of a quoted literal: a quote in it is
// matched as a quote and can no longer end the literal early. The cut keeps
// whole characters: half a character is bytes the server rejects.
std::string pattern_literal(const char* pattern) {
  const std::size_t length =
      boundary_cut(pattern, std::strlen(pattern), kPatternLimit, terminal.client_encoding);
  return sql_literal_body(std::string_view(pattern, length));
}

void add_filter(std::string& query, const char* opening, const char* pattern) {
  if (pattern == nullptr) return;
  query += opening;
  query += pattern_literal(pattern);
  query += sql::kFilterEnd;
}

// NULL cells print empty, whatever the user chose for them.
bool print_catalog_list(const PGresult* result, const std::string& title) {
  QueryFormatOptions options = terminal.print_options;
  options.null_display.reset();
  options.title = title;
  return query_output_written(render_result(result, options, query_table_output()));
}

bool show_catalog_list(const std::string& query, const char* title) {
  PgResult result = exec_internal_query(query.c_str());
  if (!result) return false;
  return print_catalog_list(result.get(), title);
}

}  // namespace

bool list_aggregates(const char* pattern) {
  std::string query = sql::kAggregatesTyped;
  add_filter(query, sql::kAggregatesFilter, pattern);
  query += sql::kAggregatesUntyped;
  add_filter(query, sql::kAggregatesFilter, pattern);
  query += sql::kAggregatesOrder;
  return show_catalog_list(query, "集約関数一覧");
}

bool list_functions(const char* pattern, bool verbose) {
  std::string query = sql::kFunctionsHead;
  query += verbose ? sql::kFunctionsVerbose : sql::kFunctionsPlain;
  add_filter(query, sql::kFunctionsFilter, pattern);
  query += sql::kFunctionsOrder;
  return show_catalog_list(query, "関数一覧");
}

bool list_types(const char* pattern, bool verbose) {
  std::string query = sql::kTypesHead;
  if (verbose) query += sql::kTypesVerbose;
  query += sql::kTypesDescription;
  query += sql::kTypesFrom;
  if (pattern != nullptr) {
    const std::string literal = pattern_literal(pattern);
    query += sql::kTypesFilter;
    query += literal;
    query += sql::kTypesFilterMiddle;
    query += literal;
    query += sql::kTypesFilterEnd;
  }
  query += sql::kTypesOrder;
  return show_catalog_list(query, "型一覧");
}

bool list_operators(const char* pattern) {
  std::string query = sql::kOperatorsBinary;
  add_filter(query, sql::kOperatorsBinaryFilter, pattern);
  query += sql::kOperatorsPrefix;
  add_filter(query, sql::kOperatorsUnaryFilter, pattern);
  query += sql::kOperatorsPostfix;
  add_filter(query, sql::kOperatorsUnaryFilter, pattern);
  query += sql::kOperatorsOrder;
  return show_catalog_list(query, "演算子一覧");
}

bool list_databases(bool with_descriptions) {
  std::string query = sql::kDatabasesOwnedHead;
  query += sql::kDatabasesEncoding;
  if (with_descriptions) query += sql::kDatabasesDescription;
  query += sql::kDatabasesOwnedFrom;
  query += sql::kDatabasesOrphanHead;
  query += sql::kDatabasesEncoding;
  if (with_descriptions) query += sql::kDatabasesDescription;
  query += sql::kDatabasesOrphanFrom;
  return show_catalog_list(query, "データベース一覧");
}

bool list_permissions(const char* pattern) {
  std::string query = sql::kPermissionsHead;
  add_filter(query, sql::kPermissionsFilter, pattern);
  query += sql::kPermissionsOrder;
  PgResult result = exec_internal_query(query.c_str());
  if (!result) return false;
  // The connection is known good only once the answer is there.
  const char* database = PQdb(terminal.connection.get());
  return print_catalog_list(
      result.get(), std::string("データベース \"") + (database ? database : "") + "\" のアクセス権");
}

bool list_comments(const char* pattern) {
  std::string query;
  for (const sql::CommentSource& source : sql::kCommentSources) {
    if (!query.empty()) query += sql::kCommentSourcesJoint;
    query += source.select;
    add_filter(query, source.filter, pattern);
  }
  query += sql::kCommentsOrder;
  return show_catalog_list(query, "オブジェクトの説明");
}
