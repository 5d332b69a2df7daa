// Running the -c and -f options of the command line one after another.

#include "terminal/app/command_line_steps.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "terminal/app/script_runner.h"
#include "terminal/commands/conditional_commands.h"
#include "terminal/commands/dispatcher.h"
#include "terminal/core/held_output.h"
#include "terminal/core/internal_query.h"
#include "terminal/core/query_execution.h"
#include "terminal/core/terminal_state.h"

namespace {

// The null test has to come first, since strcmp cannot take a null pointer. The match is exact, so
// "ALL" echoes nothing.
void echo_if_asked(const Terminal& terminal, const std::string& text) {
  const char* echo = terminal_variable(terminal, Setting::Echo);
  if (echo != nullptr && std::strcmp(echo, "all") == 0) printf("%s\n", text.c_str());
}

int run_step(Terminal& terminal, const StartupStep& step) {
  switch (step.kind) {
    case StepKind::Script: return run_script_file(terminal, step.text.c_str());
    case StepKind::BackslashCommand: {
      echo_if_asked(terminal, step.text);
      const bool failed = dispatch_backslash_command(terminal, step.text.c_str(), nullptr,
                                                     nullptr) == CommandStatus::CommandFailed;
      // A -c is an input of its own: an \if it opens ends with it.
      const bool closed = close_open_conditionals(terminal);
      return failed || !closed ? 1 : 0;
    }
    case StepKind::Query:
      echo_if_asked(terminal, step.text);
      return execute_statement(terminal, step.text.c_str()) ? 0 : 1;
  }
  return 1;
}

// BEGIN, COMMIT or ROLLBACK around the steps of -1: the terminal's own
// statements (shown under ECHO_HIDDEN, their status line not printed).
bool transaction_statement(Terminal& terminal, const char* text) {
  return static_cast<bool>(exec_internal_query(terminal.link, text));
}

}  // namespace

int run_command_line_steps(Terminal& terminal, const StartupOptions& options) {
  const bool one_transaction = options.single_transaction;
  bool startup_file_due = !options.skip_startup_file;
  // The start-up file is no step of the run: under -1 it runs before the
  // transaction, if it runs at all (a script among the steps).
  const bool has_script =
      std::any_of(options.steps.begin(), options.steps.end(),
                  [](const StartupStep& step) { return step.kind == StepKind::Script; });
  if (one_transaction && startup_file_due && has_script) {
    run_startup_file(terminal);
    startup_file_due = false;
  }
  if (one_transaction && !transaction_statement(terminal, "BEGIN")) return 1;
  bool stopped = false;
  int result = 0;
  for (const StartupStep& step : options.steps) {
    if (step.kind == StepKind::Script && startup_file_due) {
      run_startup_file(terminal);
      startup_file_due = false;
    }
    result = run_step(terminal, step);
    // Each step's output is written with it: its failure is the step's.
    if (!write_held_output(terminal.reporter) && result == 0) result = 1;
    // Without a connection (lost, or given up by a failed \connect) nothing
    // after the step can run; the run ends as a script's does then.
    if (!terminal.session.connection) {
      result = 2;
      break;
    }
    if (result != 0 && terminal_flag(terminal, Setting::OnErrorStop)) {
      stopped = true;
      break;
    }
  }
  // A run stopped at a failure commits nothing of it; otherwise the server
  // decides (a transaction that failed ends in a rollback all the same).
  if (one_transaction && terminal.session.connection) {
    const bool ended = transaction_statement(terminal, stopped ? "ROLLBACK" : "COMMIT");
    if (!ended && result == 0) result = 1;
  }
  return result;
}
