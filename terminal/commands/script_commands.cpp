// Input control: \q \i, the history (\s), and \restrict \unrestrict that pg_dump
// writes around a dump.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/commands/command_table.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/input_history.h"
#include "terminal/core/query_output.h"
#include "terminal/core/terminal_state.h"

namespace {

bool show_input_history(Terminal& terminal) {
  const std::vector<std::string> entries =
      input_history_entries(terminal.history, terminal.variables.get());
  // The cells point into the strings of entries, so entries must stay alive and unchanged until
  // the table is rendered. The closing nullptr ends the list.
  std::vector<const char*> cells;
  for (const std::string& entry : entries) cells.push_back(entry.c_str());
  cells.push_back(nullptr);
  static const char* const kHeaders[] = {"history", nullptr};
  // The changes go into a copy, so the user's own print settings are the same after the command.
  TableFormatOptions options = terminal.print_options.table;
  options.format = OutputFormat::FormatUnaligned;
  options.expanded = false;
  options.tuples_only = true;
  options.record_separator = std::string(1, '\n');
  return query_output_written(
      terminal.reporter,
      render_table(nullptr, kHeaders, cells.data(), nullptr, nullptr, options,
                   query_table_output(terminal.output, terminal.run, terminal.session)));
}

}  // namespace

// Nothing is torn down here; the returned status alone asks the caller to leave its loop.
CommandStatus quit_command(CommandCall& /*call*/) { return CommandStatus::QuitLoop; }

CommandStatus include_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  const std::optional<std::string> file_name = next_argument(call);
  if (!file_name) {
    report_error(terminal, "\\%s: 問い合わせの引数が足りません。\n", call.name);
    return CommandStatus::CommandFailed;
  }
  // The runner is reached through a pointer in the run state. When it is null the command fails
  // with no message of its own, and so does any result other than 0.
  return status_of(terminal.run.script_runner != nullptr &&
                   terminal.run.script_runner(terminal, file_name->c_str()) == 0);
}

// Without a file name the history is shown as query output (so the pager
// rules apply); with one, it is written there as it would be shown.
CommandStatus save_history_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  const std::optional<std::string> file_name = next_argument(call);
  // Tested before the file name is looked at, so both forms of the command give the same message
  // when no history is kept.
  if (!input_history_kept(terminal.history)) {
    report_error(terminal, "\\%s: 行編集を使っていないので、コマンド履歴はありません。\n",
                 call.name);
    return CommandStatus::CommandFailed;
  }
  if (!file_name) return status_of(show_input_history(terminal));
  if (!input_history_write_shown(terminal.history, terminal.variables.get(), file_name->c_str())) {
    // The reason comes from errno, so no call that may change it can go between the failed write
    // and this report.
    report_error(terminal, "%s: %s\n", file_name->c_str(), std::strerror(errno));
    return CommandStatus::CommandFailed;
  }
  if (!call.quiet) std::printf("%s にコマンド履歴を書き込みました。\n", file_name->c_str());
  return CommandStatus::CommandDone;
}

CommandStatus restrict_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  const std::string_view key = trimmed_arguments(call);
  if (key.empty()) return report_missing_argument(call);
  // The stored key is itself the mark of restricted mode: unrestrict_command tests whether it is
  // present and compares against it. It is copied because key is only a view and the stored one
  // must outlive the call.
  terminal.input.restrict_key = std::string(key);
  return CommandStatus::CommandDone;
}

// While restricted, the one command the dispatcher lets through.
CommandStatus unrestrict_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  const std::string_view key = trimmed_arguments(call);
  // The mode is tested before the argument, so outside restricted mode the user hears that, even
  // when the key is missing too. The test also has to precede the dereference below.
  if (!terminal.input.restrict_key) {
    report_error(terminal, "\\%s: 制限モードではありません。\n", call.name);
    return CommandStatus::CommandFailed;
  }
  if (key.empty()) return report_missing_argument(call);
  // The comparison is exact, letter case included. On a mismatch the stored key is left alone, so
  // the terminal stays restricted and another try is possible.
  if (key != *terminal.input.restrict_key) {
    report_error(terminal, "\\%s: キーが一致しません。\n", call.name);
    return CommandStatus::CommandFailed;
  }
  terminal.input.restrict_key.reset();
  return CommandStatus::CommandDone;
}
