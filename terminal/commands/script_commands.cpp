// Input control: \q \i \s, and \restrict \unrestrict that pg_dump writes around a dump.

#include <optional>
#include <string>
#include <string_view>

#include "terminal/commands/command_table.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/terminal_state.h"

namespace {

// The key: the command's whole text, without the blanks around it.
std::string_view restrict_key_of(const CommandCall& call) {
  constexpr std::string_view kBlanks = " \t\n\r";
  std::string_view text = call.arguments != nullptr ? call.arguments : "";
  const std::size_t start = text.find_first_not_of(kBlanks);
  if (start == std::string_view::npos) return {};
  text.remove_prefix(start);
  return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

}  // namespace

CommandStatus quit_command(CommandCall& /*call*/) { return CommandStatus::QuitLoop; }

CommandStatus include_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  const std::optional<std::string> file_name = next_argument(call);
  if (!file_name) {
    report_error(terminal, "\\%s: 問い合わせの引数が足りません。\n", call.name);
    return CommandStatus::CommandFailed;
  }
  return status_of(terminal.run.script_runner != nullptr &&
                   terminal.run.script_runner(terminal, file_name->c_str()) == 0);
}

// The terminal keeps no history of its own (the console's line editing does),
// so there is never one to save: the command takes its file name and fails
// without a message.
CommandStatus save_history_command(CommandCall& call) {
  next_argument(call);
  return CommandStatus::CommandFailed;
}

CommandStatus restrict_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  const std::string_view key = restrict_key_of(call);
  if (key.empty()) return report_missing_argument(call);
  terminal.input.restrict_key = std::string(key);
  return CommandStatus::CommandDone;
}

// While restricted, the one command the dispatcher lets through.
CommandStatus unrestrict_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  const std::string_view key = restrict_key_of(call);
  if (!terminal.input.restrict_key) {
    report_error(terminal, "\\%s: 制限モードではありません。\n", call.name);
    return CommandStatus::CommandFailed;
  }
  if (key.empty()) return report_missing_argument(call);
  if (key != *terminal.input.restrict_key) {
    report_error(terminal, "\\%s: キーが一致しません。\n", call.name);
    return CommandStatus::CommandFailed;
  }
  terminal.input.restrict_key.reset();
  return CommandStatus::CommandDone;
}
