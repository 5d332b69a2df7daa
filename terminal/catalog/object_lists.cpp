#include "terminal/catalog/object_lists.h"

#include <libpq-fe.h>

#include <string>

#include "terminal/catalog/catalog_list.h"
#include "terminal/catalog/object_lists_sql.h"
#include "terminal/core/query_execution.h"
#include "terminal/core/terminal_state.h"

namespace sql = object_lists_sql;

namespace {

void add_filter(Terminal& terminal, std::string& query, const char* opening, const char* pattern) {
  if (pattern == nullptr) return;
  query += opening;
  query += pattern_literal(terminal.session, pattern);
  query += sql::kFilterEnd;
}

// Keeps one SELECT to what the search path shows, or to the schema the pattern
// names, then to the names the pattern matches (or, for operators, whose
// names are made of * and ? and the like, is).
void add_scoped_filter(Terminal& terminal, std::string& query, const char* visible,
                       const char* opening, const NamePattern* pattern, bool literal_name = false) {
  query += schema_scope_filter(terminal.session, pattern, visible);
  if (restricts_names(pattern))
    add_filter(terminal, query, opening,
               literal_name ? pattern->name.c_str() : pattern->name_match.c_str());
}

bool show_catalog_list(Terminal& terminal, const std::string& query, const char* title) {
  PgResult result = exec_internal_query(terminal, query.c_str());
  if (!result) return false;
  return print_catalog_list(terminal, result.get(), title);
}

}  // namespace

bool list_aggregates(Terminal& terminal, const NamePattern* pattern) {
  std::string query = sql::kAggregatesTyped;
  add_scoped_filter(terminal, query, sql::kFunctionVisible, sql::kAggregatesFilter, pattern);
  query += sql::kAggregatesUntyped;
  add_scoped_filter(terminal, query, sql::kFunctionVisible, sql::kAggregatesFilter, pattern);
  query += sql::kAggregatesOrder;
  return show_catalog_list(terminal, query, "集約関数一覧");
}

bool list_functions(Terminal& terminal, const NamePattern* pattern, bool verbose) {
  std::string query = sql::kFunctionsHead;
  query += verbose ? sql::kFunctionsVerbose : sql::kFunctionsPlain;
  add_scoped_filter(terminal, query, sql::kFunctionVisible, sql::kFunctionsFilter, pattern);
  query += sql::kFunctionsOrder;
  return show_catalog_list(terminal, query, "関数一覧");
}

bool list_types(Terminal& terminal, const NamePattern* pattern, bool verbose) {
  std::string query = sql::kTypesHead;
  if (verbose) query += sql::kTypesVerbose;
  query += sql::kTypesDescription;
  query += sql::kTypesFrom;
  query += schema_scope_filter(terminal.session, pattern, sql::kTypeVisible);
  if (restricts_names(pattern)) {
    const std::string literal = pattern_literal(terminal.session, pattern->name_match);
    query += sql::kTypesFilter;
    query += literal;
    query += sql::kTypesFilterMiddle;
    query += literal;
    query += sql::kTypesFilterEnd;
  }
  query += sql::kTypesOrder;
  return show_catalog_list(terminal, query, "型一覧");
}

bool list_operators(Terminal& terminal, const NamePattern* pattern) {
  std::string query = sql::kOperatorsBinary;
  add_scoped_filter(terminal, query, sql::kOperatorVisible, sql::kOperatorsBinaryFilter, pattern,
                    true);
  query += sql::kOperatorsPrefix;
  add_scoped_filter(terminal, query, sql::kOperatorVisible, sql::kOperatorsUnaryFilter, pattern,
                    true);
  query += sql::kOperatorsPostfix;
  add_scoped_filter(terminal, query, sql::kOperatorVisible, sql::kOperatorsUnaryFilter, pattern,
                    true);
  query += sql::kOperatorsOrder;
  return show_catalog_list(terminal, query, "演算子一覧");
}

bool list_databases(Terminal& terminal, bool with_descriptions) {
  std::string query = sql::kDatabasesOwnedHead;
  query += sql::kDatabasesEncoding;
  if (with_descriptions) query += sql::kDatabasesDescription;
  query += sql::kDatabasesOwnedFrom;
  query += sql::kDatabasesOrphanHead;
  query += sql::kDatabasesEncoding;
  if (with_descriptions) query += sql::kDatabasesDescription;
  query += sql::kDatabasesOrphanFrom;
  return show_catalog_list(terminal, query, "データベース一覧");
}

bool list_permissions(Terminal& terminal, const NamePattern* pattern) {
  std::string query = sql::kPermissionsHead;
  if (pattern == nullptr || !pattern->schema) query += sql::kPermissionsUserOnly;
  add_scoped_filter(terminal, query, sql::kRelationVisible, sql::kPermissionsFilter, pattern);
  query += sql::kPermissionsOrder;
  PgResult result = exec_internal_query(terminal, query.c_str());
  if (!result) return false;
  // The connection is known good only once the answer is there.
  const char* database = PQdb(terminal.session.connection.get());
  return print_catalog_list(
      terminal, result.get(),
      std::string("データベース \"") + (database ? database : "") + "\" のアクセス権");
}

bool list_comments(Terminal& terminal, const NamePattern* pattern) {
  std::string query;
  for (const sql::CommentSource& source : sql::kCommentSources) {
    if (!query.empty()) query += sql::kCommentSourcesJoint;
    query += source.select;
    add_scoped_filter(terminal, query, source.visible, source.filter, pattern);
  }
  query += sql::kCommentsOrder;
  return show_catalog_list(terminal, query, "オブジェクトの説明");
}

bool list_schemas(Terminal& terminal, const char* pattern, bool verbose) {
  std::string query = sql::kSchemasHead;
  if (verbose) query += sql::kSchemasDescription;
  query += sql::kSchemasFrom;
  if (pattern == nullptr) query += sql::kSchemasUserOnly;
  add_filter(terminal, query, sql::kSchemasFilter, pattern);
  query += sql::kSchemasOrder;
  return show_catalog_list(terminal, query, "スキーマ一覧");
}

bool list_roles(Terminal& terminal, const char* pattern, bool verbose) {
  std::string query = sql::kRolesHead;
  if (verbose) query += sql::kRolesDescription;
  query += sql::kRolesFrom;
  if (pattern == nullptr) query += sql::kRolesUserOnly;
  add_filter(terminal, query, sql::kRolesFilter, pattern);
  query += sql::kRolesOrder;
  return show_catalog_list(terminal, query, "ロール一覧");
}
