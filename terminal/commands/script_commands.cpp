// Input control: \q \i \s.

#include <cstdio>
#include <optional>
#include <string>

#include "terminal/commands/command_table.h"
#include "terminal/core/line_input.h"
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

CommandStatus save_history_command(CommandCall& call) {
  const std::optional<std::string> file_name = next_argument(call);
  if (!save_input_history(file_name ? file_name->c_str() : "/dev/tty")) return CommandFailed;
  if (file_name && !call.quiet) {
    std::printf("%s にコマンド履歴を書き込みました。\n", file_name->c_str());
  }
  return CommandDone;
}
