#include "terminal/catalog/object_lists.h"

#include <libpq-fe.h>

#include <string>

#include "terminal/catalog/catalog_list.h"
#include "terminal/catalog/list_rows.h"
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
// names, then to the names the pattern begins (or, for operators, is).
void add_scoped_filter(Terminal& terminal, std::string& query, const char* visible,
                       const char* opening, const NamePattern* pattern) {
  query += schema_scope_filter(terminal.session, pattern, visible);
  if (restricts_names(pattern)) add_filter(terminal, query, opening, pattern->name.c_str());
}

bool show_catalog_list(Terminal& terminal, const std::string& query, const char* title) {
  PgResult result = exec_internal_query(terminal, query.c_str());
  if (!result) return false;
  return print_catalog_list(terminal, result.get(), title);
}

}  // namespace

bool list_databases(Terminal& terminal, bool with_descriptions) {
  return run_catalog_list(terminal, list_rows::kDatabases, nullptr, with_descriptions, false);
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
