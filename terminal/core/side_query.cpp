#include "terminal/core/side_query.h"

#include <libpq-fe.h>

#include <algorithm>
#include <functional>
#include <map>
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

// The server's choice between a plan for the values and one for all is the
// session's (from PostgreSQL 12): set at the start, whatever the user's
// settings say, and again when the next lookup wants the other. An older
// server plans every lookup for its values.
constexpr int kPlanModeVersion = 120000;
constexpr const char* kPlanForItsValues =
    "SELECT pg_catalog.set_config('plan_cache_mode', 'force_custom_plan', false)";
constexpr const char* kPlanOnceForAll =
    "SELECT pg_catalog.set_config('plan_cache_mode', 'force_generic_plan', false)";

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
      // The remaining time is cut to whole milliseconds, so less than one counts as expired.
      if (remaining.count() <= 0 ||
          !socket_wait_readable(PQsocket(connection), static_cast<int>(remaining.count()))) {
        answer.timed_out = true;
        return answer;
      }
      // A failed read is not marked as a timeout; if no result had come, succeeded sees the null
      // and reports failure.
      if (!PQconsumeInput(connection)) return answer;
    }
    PGresult* next = PQgetResult(connection);
    // Only this null ends the query for libpq; before it, the connection takes no further
    // statement.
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
  // Reading to the end frees the connection for the savepoint statements that follow; the wait has
  // its own limit, so a silent server cannot hold the terminal here.
  collect(connection, Clock::now() + kCleanupTime);
}

bool succeeded(const Answer& answer, ExecStatusType wanted) {
  return !answer.timed_out && answer.result && PQresultStatus(answer.result.get()) == wanted;
}

// Waits for the answer to what was sent; one not come by the deadline is
// abandoned.
Answer finish(PGconn* connection, Clock::time_point deadline) {
  Answer answer = collect(connection, deadline);
  if (answer.timed_out) abandon(connection);
  return answer;
}

std::vector<const char*> values_of(const std::vector<std::string>& parameters) {
  std::vector<const char*> values;
  for (const std::string& parameter : parameters) values.push_back(parameter.c_str());
  return values;
}

Answer run_lookup_query(PGconn* connection, const char* sql,
                        const std::vector<std::string>& parameters, Clock::time_point deadline) {
  const std::vector<const char*> values = values_of(parameters);
  if (!PQsendQueryParams(connection, sql, static_cast<int>(values.size()), nullptr, values.data(),
                         nullptr, nullptr, 0))
    return {};
  return finish(connection, deadline);
}

// What the lookups' own connection has been given since it was opened.
struct LookupSession {
  PgConnection connection;
  std::string search_path;     // the user's, as last given to it; empty: its own default
  bool path_followed = false;  // the user's read since it could last have changed
  LookupPlan plans = LookupPlan::ForItsValues;  // as set when it was opened
  // The statements prepared there, by their text.
  std::map<std::string, std::string, std::less<>> prepared;
};

// The lookups' connection and the user's connection it was opened for; a
// failed attempt is not repeated for that connection.
struct SideConnection {
  LookupSession session;
  PGconn* serves = nullptr;
  bool failed = false;
  // Statement names are never used twice: a prepare abandoned may still have
  // been made.
  unsigned statements_named = 0;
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
  if (PQserverVersion(opened.get()) >= kPlanModeVersion &&
      !succeeded(run_lookup_query(opened.get(), kPlanForItsValues, {}, Clock::now() + kCleanupTime),
                 PGRES_TUPLES_OK))
    return {};
  return opened;
}

// The lookups' connection for this user connection; none when it cannot be had.
PGconn* connection_beside(PGconn* user) {
  SideConnection& beside = side();
  if (beside.serves != user) {
    beside.session = {};
    beside.serves = user;
    beside.failed = false;
  }
  // One left busy or in a transaction by an abandoned lookup is made anew.
  PGconn* open = beside.session.connection.get();
  if (open != nullptr &&
      (PQstatus(open) != CONNECTION_OK || PQtransactionStatus(open) != PQTRANS_IDLE))
    beside.session = {};
  if (!beside.session.connection && !beside.failed) {
    beside.session.connection = open_beside(user);
    beside.failed = !beside.session.connection;
  }
  return beside.session.connection.get();
}

std::vector<std::string> first_column(const PGresult* result) {
  std::vector<std::string> values;
  // NULLs are skipped, so there may be fewer values than rows.
  for (int row = 0; row < PQntuples(result); ++row)
    if (!PQgetisnull(result, row, 0)) values.emplace_back(PQgetvalue(result, row, 0));
  return values;
}

// The lookups' connection set to plan as this lookup wants.
bool plans_set(LookupSession& session, LookupPlan plan, Clock::time_point deadline) {
  if (session.plans == plan) return true;
  const char* setting = kPlanForItsValues;
  switch (plan) {
    case LookupPlan::ForItsValues: setting = kPlanForItsValues; break;
    case LookupPlan::OnceForAll: setting = kPlanOnceForAll; break;
  }
  if (!succeeded(run_lookup_query(session.connection.get(), setting, {}, deadline),
                 PGRES_TUPLES_OK))
    return false;
  session.plans = plan;
  return true;
}

// The name the query is prepared under on the lookups' connection, prepared
// now when it is not yet; none when that failed.
const std::string* prepared_name(SideConnection& beside, const char* sql, int parameter_count,
                                 Clock::time_point deadline) {
  LookupSession& session = beside.session;
  if (const auto found = session.prepared.find(std::string_view(sql));
      found != session.prepared.end())
    return &found->second;
  std::string name = "kelm_lookup_" + std::to_string(beside.statements_named++);
  PGconn* lookups = session.connection.get();
  if (!PQsendPrepare(lookups, name.c_str(), sql, parameter_count, nullptr) ||
      !succeeded(finish(lookups, deadline), PGRES_COMMAND_OK))
    return nullptr;
  return &session.prepared.emplace(sql, std::move(name)).first->second;
}

// Sends the lookup on the lookups' own connection, readied for it first.
bool send_lookup(SideConnection& beside, const char* sql, const std::vector<const char*>& values,
                 LookupPlan plan, Clock::time_point deadline) {
  PGconn* lookups = beside.session.connection.get();
  const int count = static_cast<int>(values.size());
  if (PQserverVersion(lookups) < kPlanModeVersion) plan = LookupPlan::ForItsValues;
  if (!plans_set(beside.session, plan, deadline)) return false;
  switch (plan) {
    case LookupPlan::ForItsValues:
      return PQsendQueryParams(lookups, sql, count, nullptr, values.data(), nullptr, nullptr, 0) !=
             0;
    case LookupPlan::OnceForAll: {
      const std::string* name = prepared_name(beside, sql, count, deadline);
      return name != nullptr && PQsendQueryPrepared(lookups, name->c_str(), count, values.data(),
                                                    nullptr, nullptr, 0) != 0;
    }
  }
  return false;
}

// The user's search_path, asked for on their connection (idle, outside a
// transaction block).
std::optional<std::string> users_search_path(PGconn* user, Clock::time_point deadline) {
  if (!PQsendQuery(user, kShowSearchPath)) return std::nullopt;
  const Answer shown = finish(user, deadline);
  if (!succeeded(shown, PGRES_TUPLES_OK) || PQntuples(shown.result.get()) != 1) return std::nullopt;
  return std::string(PQgetvalue(shown.result.get(), 0, 0));
}

}  // namespace

void side_query_search_path_may_change() { side().session.path_followed = false; }

std::optional<std::vector<std::string>> side_query_column(
    PGconn* connection, const char* sql, const std::vector<std::string>& parameters,
    LookupPlan plan, std::chrono::milliseconds time_limit) {
  if (connection == nullptr || PQstatus(connection) != CONNECTION_OK) return std::nullopt;
  const Clock::time_point deadline = Clock::now() + time_limit;
  PGconn* lookups = connection_beside(connection);
  // Without a connection of their own: the user's, only outside a transaction
  // block (a transaction's snapshot and locks are the user's alone), and never
  // a statement of ours left behind in their session.
  if (lookups == nullptr) {
    if (PQtransactionStatus(connection) != PQTRANS_IDLE) return std::nullopt;
    const Answer answer = run_lookup_query(connection, sql, parameters, deadline);
    if (!succeeded(answer, PGRES_TUPLES_OK)) return std::nullopt;
    return first_column(answer.result.get());
  }
  // A user who changed search_path (SET search_path) sees the same names
  // offered. Their path is asked for while the lookup runs on the path last
  // read, which it mostly still is; when it is not, the lookups' connection
  // follows it and the lookup runs again.
  SideConnection& beside = side();
  LookupSession& session = beside.session;
  const bool read_path = !session.path_followed && PQtransactionStatus(connection) == PQTRANS_IDLE;
  const std::vector<const char*> values = values_of(parameters);
  if (!send_lookup(beside, sql, values, plan, deadline)) return std::nullopt;
  const std::optional<std::string> path =
      read_path ? users_search_path(connection, deadline) : std::nullopt;
  Answer answer = finish(lookups, deadline);
  if (path && *path == session.search_path) session.path_followed = true;
  if (path && *path != session.search_path && !answer.timed_out &&
      succeeded(run_lookup_query(lookups, kFollowSearchPath, {*path}, deadline), PGRES_TUPLES_OK)) {
    session.search_path = *path;
    session.path_followed = true;
    if (!send_lookup(beside, sql, values, plan, deadline)) return std::nullopt;
    answer = finish(lookups, deadline);
  }
  if (!succeeded(answer, PGRES_TUPLES_OK)) return std::nullopt;
  return first_column(answer.result.get());
}

void side_connection_close() {
  side().session = {};
  side().serves = nullptr;
  side().failed = false;
}
