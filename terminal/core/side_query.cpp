#include "terminal/core/side_query.h"

#include <libpq-fe.h>

#include <algorithm>
#include <string_view>

#include "platform/runtime.h"
#include "terminal/core/pq_handles.h"

namespace {

using Clock = std::chrono::steady_clock;

// After a cancel the server gets this long; a connection of the lookups' own
// this long to be made.
constexpr std::chrono::milliseconds kCleanupTime{2000};
constexpr const char* kConnectTimeout = "2";
// pg_catalog first, then the schemas of the session's own search_path (so that
// what is visible to the user is visible to the lookups): every operator and
// function the lookups use is pg_catalog's, and nothing of another schema can
// take their place. Itself qualified, as the path is the default one still.
constexpr const char* kFixSearchPath =
    "SELECT pg_catalog.set_config('search_path', 'pg_catalog' OPERATOR(pg_catalog.||)"
    " pg_catalog.concat(VARIADIC ARRAY(SELECT ', ' OPERATOR(pg_catalog.||) "
    "pg_catalog.quote_ident(s)"
    " FROM pg_catalog.unnest(pg_catalog.current_schemas(false)) AS s)), false)";

// The user's own search_path, asked for on their connection only while it is
// outside a transaction block (a SHOW there is a transaction of its own), and
// given to the lookups' connection behind pg_catalog.
constexpr const char* kShowSearchPath = "SHOW search_path";
constexpr const char* kFollowSearchPath =
    "SELECT pg_catalog.set_config('search_path', 'pg_catalog, ' OPERATOR(pg_catalog.||) $1, false)";

struct Answer {
  PgResult result;  // the last result, null when none came
  bool timed_out = false;
};

// Reads the results of what was sent until the last one, or until the deadline.
Answer collect(PGconn* connection, Clock::time_point deadline) {
  Answer answer;
  for (;;) {
    while (PQisBusy(connection)) {
      const auto remaining =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (remaining.count() <= 0 ||
          !socket_wait_readable(PQsocket(connection), static_cast<int>(remaining.count()))) {
        answer.timed_out = true;
        return answer;
      }
      if (!PQconsumeInput(connection)) return answer;
    }
    PGresult* next = PQgetResult(connection);
    if (next == nullptr) return answer;
    answer.result.reset(next);
  }
}

// The server stops the query; what it still sends is read and dropped.
void abandon(PGconn* connection) {
  if (PGcancel* cancel = PQgetCancel(connection)) {
    char error[256];
    PQcancel(cancel, error, sizeof error);
    PQfreeCancel(cancel);
  }
  collect(connection, Clock::now() + kCleanupTime);
}

bool succeeded(const Answer& answer, ExecStatusType wanted) {
  return !answer.timed_out && answer.result && PQresultStatus(answer.result.get()) == wanted;
}

Answer run_lookup_query(PGconn* connection, const char* sql,
                        const std::vector<std::string>& parameters, Clock::time_point deadline) {
  std::vector<const char*> values;
  for (const std::string& parameter : parameters) values.push_back(parameter.c_str());
  if (!PQsendQueryParams(connection, sql, static_cast<int>(values.size()), nullptr, values.data(),
                         nullptr, nullptr, 0))
    return {};
  Answer answer = collect(connection, deadline);
  if (answer.timed_out) abandon(connection);
  return answer;
}

// The lookups' connection and the user's connection it was opened for; a
// failed attempt is not repeated for that connection.
struct SideConnection {
  PgConnection connection;
  PGconn* serves = nullptr;
  bool failed = false;
  std::string search_path;     // the user's, as last given to it; empty: its own default
  bool path_followed = false;  // the user's read since it could last have changed
};

SideConnection& side() {
  static SideConnection connection;
  return connection;
}

// A connection with every parameter of the user's (its password included, for
// the same server), in the user's client encoding.
PgConnection open_beside(PGconn* user) {
  std::vector<std::string> keywords, values;
  bool timeout_given = false;
  if (PQconninfoOption* options = PQconninfo(user)) {
    for (PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
      if (option->val == nullptr || *option->val == '\0') continue;
      timeout_given |= std::string_view(option->keyword) == "connect_timeout";
      keywords.emplace_back(option->keyword);
      values.emplace_back(option->val);
    }
    PQconninfoFree(options);
  }
  if (!timeout_given) {
    keywords.emplace_back("connect_timeout");
    values.emplace_back(kConnectTimeout);
  }
  std::vector<const char*> keyword_list, value_list;
  for (std::size_t i = 0; i < keywords.size(); ++i) {
    keyword_list.push_back(keywords[i].c_str());
    value_list.push_back(values[i].c_str());
  }
  keyword_list.push_back(nullptr);
  value_list.push_back(nullptr);
  PgConnection opened(PQconnectdbParams(keyword_list.data(), value_list.data(), 0));
  for (std::string& value : values) std::fill(value.begin(), value.end(), '\0');
  if (PQstatus(opened.get()) != CONNECTION_OK ||
      PQsetClientEncoding(opened.get(), pg_encoding_to_char(PQclientEncoding(user))) != 0 ||
      !succeeded(run_lookup_query(opened.get(), kFixSearchPath, {}, Clock::now() + kCleanupTime),
                 PGRES_TUPLES_OK))
    return {};
  return opened;
}

// The lookups' connection for this user connection; none when it cannot be had.
PGconn* connection_beside(PGconn* user) {
  SideConnection& beside = side();
  if (beside.serves != user) {
    beside.connection.reset();
    beside.serves = user;
    beside.failed = false;
    beside.search_path.clear();
    beside.path_followed = false;
  }
  // One left busy or in a transaction by an abandoned lookup is made anew.
  if (beside.connection && (PQstatus(beside.connection.get()) != CONNECTION_OK ||
                            PQtransactionStatus(beside.connection.get()) != PQTRANS_IDLE)) {
    beside.connection.reset();
    beside.search_path.clear();
    beside.path_followed = false;
  }
  if (!beside.connection && !beside.failed) {
    beside.connection = open_beside(user);
    beside.failed = !beside.connection;
  }
  return beside.connection.get();
}

std::vector<std::string> first_column(const PGresult* result) {
  std::vector<std::string> values;
  for (int row = 0; row < PQntuples(result); ++row)
    if (!PQgetisnull(result, row, 0)) values.emplace_back(PQgetvalue(result, row, 0));
  return values;
}

}  // namespace

// A user who changed search_path (SET search_path) sees the same names offered:
// the lookups' connection follows the user's path, read while it is idle.
void follow_search_path(PGconn* user, PGconn* lookups, std::chrono::milliseconds time_limit) {
  SideConnection& beside = side();
  if (beside.path_followed) return;
  if (PQtransactionStatus(user) != PQTRANS_IDLE) return;
  if (!PQsendQuery(user, kShowSearchPath)) return;
  Answer shown = collect(user, Clock::now() + time_limit);
  if (shown.timed_out) abandon(user);
  if (!succeeded(shown, PGRES_TUPLES_OK) || PQntuples(shown.result.get()) != 1) return;
  const std::string path = PQgetvalue(shown.result.get(), 0, 0);
  if (path != beside.search_path &&
      !succeeded(run_lookup_query(lookups, kFollowSearchPath, {path}, Clock::now() + time_limit),
                 PGRES_TUPLES_OK))
    return;
  beside.search_path = path;
  beside.path_followed = true;
}

void side_query_search_path_may_change() { side().path_followed = false; }

std::optional<std::vector<std::string>> side_query_column(
    PGconn* connection, const char* sql, const std::vector<std::string>& parameters,
    std::chrono::milliseconds time_limit) {
  if (connection == nullptr || PQstatus(connection) != CONNECTION_OK) return std::nullopt;
  PGconn* lookups = connection_beside(connection);
  // Without a connection of their own: the user's, only outside a transaction
  // block (a transaction's snapshot and locks are the user's alone).
  if (lookups == nullptr && PQtransactionStatus(connection) != PQTRANS_IDLE) return std::nullopt;
  if (lookups == nullptr)
    lookups = connection;
  else
    follow_search_path(connection, lookups, time_limit);
  const Answer answer = run_lookup_query(lookups, sql, parameters, Clock::now() + time_limit);
  if (!succeeded(answer, PGRES_TUPLES_OK)) return std::nullopt;
  return first_column(answer.result.get());
}

void side_connection_close() {
  side().connection.reset();
  side().search_path.clear();
  side().path_followed = false;
  side().serves = nullptr;
  side().failed = false;
}
