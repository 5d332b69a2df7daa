// Raw commands handed on whole: \copy and \!.

#include "terminal/commands/client_copy.h"
#include "terminal/commands/command_table.h"
#include "terminal/commands/shell_escape.h"
#include "terminal/core/terminal_state.h"

// Passes the argument text on unsplit and turns the helper's result into a command status.
CommandStatus client_copy_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  return status_of(run_client_copy(terminal, call.arguments));
}

// A bare \! has no argument text, so null is passed on.
CommandStatus shell_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  return status_of(run_shell_command(terminal, call.arguments));
}
