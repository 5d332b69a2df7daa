// The one connection and running queries under the process-wide error mode.
#include <cstdio>
#include <string>
#include <vector>

#include "easy/conninfo_display.h"
#include "easy/easy_state.h"
#include "easy/merrow.h"
#include "easy/query_display.h"

namespace {

// Why a failed query failed: the server's error message without its final
// newline, or the command status when the result carries no message.
std::string failure_reason(const PGresult* result) {
  std::string reason = PQresultErrorMessage(result);
  while (!reason.empty() && reason.back() == '\n') reason.pop_back();
  return reason.empty() ? PQcmdStatus(const_cast<PGresult*>(result)) : reason;
}

bool query_failed(const PGresult* result) {
  if (result == nullptr) return true;
  const ExecStatusType status = PQresultStatus(result);
  return status == PGRES_BAD_RESPONSE || status == PGRES_NONFATAL_ERROR ||
         status == PGRES_FATAL_ERROR;
}

// The query and the server's words about it with every password literal masked:
// the server's message may quote the line that holds one.
[[noreturn]] void stop_on_failed_query(EasyState& state, const char* query) {
  const std::vector<std::string> secrets = password_literals(query);
  if (state.current_result != nullptr) {
    std::fprintf(stderr, "query error:  %s\n",
                 masked_for_display(failure_reason(state.current_result), secrets).c_str());
  } else {
    std::fprintf(stderr, "connection error:  %s\n",
                 masked_for_display(PQerrorMessage(state.connection), secrets).c_str());
  }
  PQfinish(state.connection);
  state.connection = nullptr;
  halt("failed request:  %s\n", masked_for_display(query, secrets).c_str());
}

}  // namespace

extern "C" PGconn* connectdb(const char* given) {
  // None given: libpq's defaults, as for an empty string.
  const char* options = given != nullptr ? given : "";
  EasyState& state = easy_state();
  state.connection = PQconnectdb(options);
  if (PQstatus(state.connection) == CONNECTION_BAD) {
    halt("Connection to database using '%s' failed.\n%s\n", conninfo_for_display(options).c_str(),
         connection_error_for_display(options, PQerrorMessage(state.connection)).c_str());
  }
  return state.connection;
}

extern "C" void disconnectdb() {
  EasyState& state = easy_state();
  PQfinish(state.connection);
  state.connection = nullptr;
}

extern "C" PGresult* doquery(const char* query) {
  EasyState& state = easy_state();
  if (state.current_result != nullptr && !state.result_set_in_force && !state.result_handed_out) {
    PQclear(state.current_result);
  }
  state.result_handed_out = false;
  state.current_result = PQexec(state.connection, query);
  if (state.error_mode == ErrorMode::Stop && query_failed(state.current_result)) {
    stop_on_failed_query(state, query);
  }
  state.fetch_position = 0;
  return state.current_result;
}

extern "C" void on_error_stop() { easy_state().error_mode = ErrorMode::Stop; }

extern "C" void on_error_continue() { easy_state().error_mode = ErrorMode::Continue; }
