// \gexec: the cells of a result run as statements.

#include "terminal/core/result_statements.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "terminal/core/cancel_on_interrupt.h"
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
  bool all_succeeded = true;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      if (PQgetisnull(result, row, column)) continue;
      const std::string statement = PQgetvalue(result, row, column);
      if (echo_all(terminal)) {
        std::printf("%s\n", statement.c_str());
        std::fflush(stdout);
      }
      const bool succeeded = execute_statement(terminal, statement.c_str());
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
