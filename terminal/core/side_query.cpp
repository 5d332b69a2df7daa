/*
 * Runs one parameterized query under a deadline and returns the first column of its rows.
 * side_query_column checks the connection and its transaction state, and inside a transaction puts
 * a savepoint around the query. Every statement goes through run, which sends it, lets collect
 * read the results and calls abandon when the deadline has passed.
 */
#include "terminal/core/side_query.h"

#include <libpq-fe.h>

#include "platform/runtime.h"
#include "terminal/core/pq_handles.h"

namespace {

using Clock = std::chrono::steady_clock;

// After a cancel, or for the savepoint's clean-up, the server gets this long.
constexpr std::chrono::milliseconds kCleanupTime{2000};
constexpr const char* kSavepoint = "SAVEPOINT kelmj_side_query";
constexpr const char* kRollbackToSavepoint = "ROLLBACK TO SAVEPOINT kelmj_side_query";
constexpr const char* kReleaseSavepoint = "RELEASE SAVEPOINT kelmj_side_query";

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

// When sending fails the answer is empty, which succeeded treats like a failed query. After a
// timeout the flag stays set, so a partial result is never used.
Answer run(PGconn* connection, const char* sql, const std::vector<std::string>& parameters,
           Clock::time_point deadline) {
  std::vector<const char*> values;
  for (const std::string& parameter : parameters) values.push_back(parameter.c_str());
  if (!PQsendQueryParams(connection, sql, static_cast<int>(values.size()), nullptr, values.data(),
                         nullptr, nullptr, 0))
    return {};
  Answer answer = collect(connection, deadline);
  if (answer.timed_out) abandon(connection);
  return answer;
}

bool run_step(PGconn* connection, const char* sql) {
  return succeeded(run(connection, sql, {}, Clock::now() + kCleanupTime), PGRES_COMMAND_OK);
}

std::vector<std::string> first_column(const PGresult* result) {
  std::vector<std::string> values;
  // NULLs are skipped, so there may be fewer values than rows.
  for (int row = 0; row < PQntuples(result); ++row)
    if (!PQgetisnull(result, row, 0)) values.emplace_back(PQgetvalue(result, row, 0));
  return values;
}

}  // namespace

std::optional<std::vector<std::string>> side_query_column(
    PGconn* connection, const char* sql, const std::vector<std::string>& parameters,
    std::chrono::milliseconds time_limit) {
  if (connection == nullptr || PQstatus(connection) != CONNECTION_OK) return std::nullopt;
  const PGTransactionStatusType state = PQtransactionStatus(connection);
  // A failed transaction answers only errors; a busy connection is not ours.
  if (state != PQTRANS_IDLE && state != PQTRANS_INTRANS) return std::nullopt;
  const bool inside_transaction = state == PQTRANS_INTRANS;
  if (inside_transaction && !run_step(connection, kSavepoint)) return std::nullopt;

  // The caller's limit covers this query alone; each savepoint step gets kCleanupTime of its own.
  const Answer answer = run(connection, sql, parameters, Clock::now() + time_limit);
  const bool answered = succeeded(answer, PGRES_TUPLES_OK);
  if (inside_transaction) {
    // Rolling back makes the failed transaction usable again but leaves the savepoint in place, so
    // the release is needed after success and failure alike.
    if (!answered) run_step(connection, kRollbackToSavepoint);
    run_step(connection, kReleaseSavepoint);
  }
  if (!answered) return std::nullopt;
  return first_column(answer.result.get());
}
