// \gdesc: the columns a statement would return, without running it.

#include "terminal/core/statement_description.h"

#include <libpq-fe.h>

#include <string>

#include "terminal/core/connection.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/internal_query.h"
#include "terminal/core/query_output.h"
#include "terminal/core/sql_literal.h"
#include "terminal/core/terminal_state.h"
#include "terminal/output/table_printer.h"

namespace {

// The server names the types: format_type knows their modifiers (varchar(10)).
std::string type_list_query(PGconn* connection, const PGresult* description) {
  // Builds one VALUES row per result column. An int4 column id and a varchar(10) column name give
  // ('id', 23::pg_catalog.oid, -1), ('name', 1043::pg_catalog.oid, 14). The description needs at
  // least one column, since an empty VALUES list is a syntax error.
  std::string query =
      "SELECT name AS \"列\", pg_catalog.format_type(type, modifier) AS \"型\"\n"
      "FROM (VALUES ";
  for (int column = 0; column < PQnfields(description); ++column) {
    if (column > 0) query += ", ";
    query += "('" + sql_literal_body(connection, PQfname(description, column)) + "', " +
             std::to_string(PQftype(description, column)) + "::pg_catalog.oid, " +
             std::to_string(PQfmod(description, column)) + ")";
  }
  return query + ") AS columns (name, type, modifier)";
}

// True means failure, so callers return at once. A null result counts as one too, which is why the
// message is read from the connection, before another libpq call can replace it.
bool reported(const ServerLink& link, const PGresult* result, ExecStatusType expected) {
  if (result != nullptr && PQresultStatus(result) == expected) return false;
  report_error(link.reporter, "%s", libpq_error_shown(link.session.connection.get()).c_str());
  connection_survived(link);
  return true;
}

}  // namespace

bool describe_statement(const CatalogAccess& access, const char* text) {
  const ServerLink& link = access.link;
  PGconn* connection = link.session.connection.get();
  if (connection == nullptr) {
    report_error(link.reporter, "%s", kNotConnectedMessage);  // as the statement would
    return false;
  }
  // With no parameter types given, the server infers those of $1 and so on. The next unnamed
  // prepare or simple query replaces this statement, so it must be described before the type query
  // runs.
  const PgResult prepared(PQprepare(connection, "", text, 0, nullptr));
  if (reported(link, prepared.get(), PGRES_COMMAND_OK)) return false;
  const PgResult description(PQdescribePrepared(connection, ""));
  if (reported(link, description.get(), PGRES_COMMAND_OK)) return false;
  // Both an INSERT without RETURNING and a SELECT with an empty list end here, which also keeps
  // type_list_query from building an empty VALUES.
  if (PQnfields(description.get()) == 0) {
    std::printf("この文は結果を返さないか、結果に列がありません。\n");
    return standard_output_written(link.reporter);
  }
  const PgResult types =
      exec_internal_query(link, type_list_query(connection, description.get()).c_str());
  if (!types) return false;
  return query_output_written(
      link.reporter, render_result(types.get(), access.print_options,
                                   query_table_output(access.output, access.run, link.session)));
}
