// Input control: \q \i \s.

#include <optional>
#include <string>

#include "terminal/commands/command_table.h"
#include "terminal/core/query_execution.h"
#include "terminal/core/terminal_state.h"

CommandStatus quit_command(CommandCall& /*call*/) {
  return QuitLoop;
}

CommandStatus include_command(CommandCall& call) {
  const std::optional<std::string> file_name = next_argument(call);
  if (!file_name) {
    report_error("\\%s: 問い合わせの引数が足りません。\n", call.name);
    return CommandFailed;
  }
  return status_of(terminal.script_runner != nullptr &&
                   terminal.script_runner(file_name->c_str()) == 0);
}

// The terminal keeps no history of its own (the console's line editing does),
// so there is never one to save: the command takes its file name and fails
// without a message.
CommandStatus save_history_command(CommandCall& call) {
  next_argument(call);
  return CommandFailed;
}
