// The queries the terminal builds itself (catalog lists, \lo_ and \copy's
// helpers, the superuser question): sent as they are, their failure reported
// and the lost connection reset as for a statement.

#include "terminal/core/internal_query.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "terminal/core/connection.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/query_failure.h"
#include "terminal/core/sql_ascii_hint.h"
#include "terminal/core/terminal_state.h"

namespace {

// A catalog pattern whose regular expression the server refused is named,
// in place of the server's words about the expression it was made into.
bool report_refused_pattern(const Reporter& reporter, const PGresult* result,
                            const std::string& pattern) {
  if (pattern.empty() || result == nullptr) return false;
  const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
  if (state == nullptr || std::strcmp(state, "2201B") != 0)
    return false;  // invalid_regular_expression
  report_error(reporter, "パターン \"%s\" は正規表現として正しくありません。\n", pattern.c_str());
  return true;
}

}  // namespace

PgResult exec_internal_query(const ServerLink& link, const char* text) {
  ServerSession& session = link.session;
  const std::string pattern = std::exchange(session.pattern_in_query, std::string());
  if (!session.connection) {
    report_error(link.reporter, "%s", kNotConnectedMessage);
    return nullptr;
  }
  if (const char* echo_hidden = variable_get(link.variables, Setting::EchoHidden)) {
    printf("******* 問い合わせ ******\n%s\n*************************\n\n", text);
    fflush(stdout);
    if (std::strcmp(echo_hidden, "noexec") == 0) return nullptr;
  }
  PgResult result(PQexec(session.connection.get(), text));
  if (result) {
    switch (PQresultStatus(result.get())) {
      case PGRES_COMMAND_OK:
      case PGRES_TUPLES_OK:
      case PGRES_COPY_OUT:
      case PGRES_COPY_IN: return result;
      case PGRES_EMPTY_QUERY:
      case PGRES_BAD_RESPONSE:
      case PGRES_NONFATAL_ERROR:
      case PGRES_FATAL_ERROR:
      case PGRES_COPY_BOTH:
      case PGRES_SINGLE_TUPLE:
      case PGRES_PIPELINE_SYNC:
      case PGRES_PIPELINE_ABORTED: break;
    }
  }
  if (!report_refused_pattern(link.reporter, result.get(), pattern))
    report_error(link.reporter, "%s", libpq_error_shown(session.connection.get()).c_str());
  explain_sql_ascii_refusal(session, link.reporter, result.get());
  remember_error(session, result.get());
  result.reset();
  probe_after_failure(session);
  connection_survived(link, kInternalResetMessage);
  return nullptr;
}
