// \timing [on|off]: the round-trip time of each statement after its result.

#include <cstdio>
#include <optional>
#include <string>

#include "terminal/commands/command_table.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/terminal_state.h"

// Without an argument it toggles, as \t and \x do.
CommandStatus timing_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  const std::optional<std::string> value = next_argument(call);
  if (!value) {
    terminal.run.timing = !terminal.run.timing;
  } else if (*value == "on" || *value == "off") {
    terminal.run.timing = *value == "on";
  } else {
    report_error(terminal, "\\%s: 値 '%s' は無効です。on か off を指定してください。\n", call.name,
                 value->c_str());
    return CommandStatus::CommandFailed;
  }
  if (!call.quiet) std::printf("時間計測は %s です。\n", terminal.run.timing ? "on" : "off");
  return CommandStatus::CommandDone;
}
