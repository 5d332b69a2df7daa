// \gexec: the cells of a result run as statements.

#include "terminal/core/result_statements.h"

#include <cstdio>
#include <cstring>

#include "terminal/core/connection.h"
#include "terminal/core/query_execution.h"
#include "terminal/core/terminal_state.h"

namespace {

// ECHO=queries is echoed by execute_statement itself; "all" echoes the lines
// read, which these statements are not.
bool echo_all(const Terminal& terminal) {
  const char* echo = terminal_variable(terminal, Setting::Echo);
  return echo != nullptr && std::strcmp(echo, "all") == 0;
}

}  // namespace

bool run_result_cells(Terminal& terminal, const PGresult* result) {
  const int rows = PQntuples(result);
  const int columns = PQnfields(result);
  // The cells are SQL, which changes neither ECHO nor the next send: both are
  // read once. Each cell is sent from the result itself, which outlives the loop.
  const bool echo = echo_all(terminal);
  const NextSend plain;
  bool all_succeeded = true;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      if (PQgetisnull(result, row, column)) continue;
      const char* statement = PQgetvalue(result, row, column);
      if (echo) {
        std::printf("%s\n", statement);
        std::fflush(stdout);
      }
      const bool succeeded = execute_statement_as(terminal, statement, plain);
      // Ctrl-C at the console cancels the cell that runs and ends the loop.
      if (interrupt_returns_to_prompt()) return false;
      if (succeeded) continue;
      all_succeeded = false;
      if (terminal_flag(terminal, Setting::OnErrorStop) || !terminal.session.connection)
        return false;
    }
  }
  return all_succeeded;
}
