// Running the -c and -f options of the command line one after another.

#include "terminal/app/command_line_steps.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "terminal/app/script_runner.h"
#include "terminal/commands/dispatcher.h"
#include "terminal/core/query_execution.h"
#include "terminal/core/terminal_state.h"

namespace {

void echo_if_asked(const Terminal& terminal, const std::string& text) {
  const char* echo = terminal_variable(terminal, Setting::Echo);
  if (echo != nullptr && std::strcmp(echo, "all") == 0) printf("%s\n", text.c_str());
}

int run_step(Terminal& terminal, const StartupStep& step) {
  switch (step.kind) {
    case StepKind::Script: return run_script_file(terminal, step.text.c_str());
    case StepKind::BackslashCommand:
      echo_if_asked(terminal, step.text);
      return dispatch_backslash_command(terminal, step.text.c_str(), nullptr, nullptr) ==
                     CommandStatus::CommandFailed
                 ? 1
                 : 0;
    case StepKind::Query:
      echo_if_asked(terminal, step.text);
      return execute_statement(terminal, step.text.c_str()) ? 0 : 1;
  }
  return 1;
}

}  // namespace

int run_command_line_steps(Terminal& terminal, const StartupOptions& options) {
  bool startup_file_due = !options.skip_startup_file;
  int result = 0;
  for (const StartupStep& step : options.steps) {
    if (step.kind == StepKind::Script && startup_file_due) {
      run_startup_file(terminal);
      startup_file_due = false;
    }
    result = run_step(terminal, step);
    // Without a connection (lost, or given up by a failed \connect) nothing
    // after the step can run; the run ends as a script's does then.
    if (!terminal.session.connection) {
      result = 2;
      break;
    }
    if (result != 0 && terminal_flag(terminal, Setting::OnErrorStop)) break;
  }
  return result;
}
