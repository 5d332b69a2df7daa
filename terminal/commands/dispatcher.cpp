#include "terminal/commands/dispatcher.h"

#include <libpq-fe.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "terminal/commands/argument_scanner.h"
#include "terminal/commands/command_table.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/held_output.h"
#include "terminal/core/terminal_state.h"
#include "terminal/text/shift_jis.h"

namespace {

bool ends_command_name(char c) {
  return c == '\0' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\\';
}

// Stepped by whole characters, so a Shift_JIS trail byte 0x5C never ends the name.
std::size_t command_name_length(const Terminal& terminal, const char* line) {
  std::size_t length = 0;
  while (!ends_command_name(line[length]))
    length += character_length(line + length, terminal.session.client_encoding);
  return length;
}

void report_unknown_command(const Terminal& terminal, const char* name) {
  if (terminal.input.interactive) {
    std::fflush(stdout);
    std::fprintf(stderr, "\\%s は無効なコマンドです。\\? でヘルプをごらんください。\n", name);
  } else {
    report_error(terminal, "\\%s は無効なコマンドです。\n", name);
  }
}

void report_surplus_arguments(CommandCall& call) {
  const Terminal& terminal = call.terminal;
  for (std::size_t i = call.taken; i < call.scanned.size(); ++i) {
    report_error(terminal, "\\%s: 余分な引数 '%s' は無視されます。\n", call.name,
                 call.scanned[i].value.c_str());
  }
}

// In the mode that \restrict enters, only \unrestrict runs.
bool refused_while_restricted(const Terminal& terminal, const std::string& name) {
  if (!terminal.input.restrict_key || name == "unrestrict") return false;
  report_error(terminal, "\\%s: 制限モード中のため実行しません（\\unrestrict で解除します）。\n",
               name.c_str());
  return true;
}

// \if and its kin run in a branch not taken too: they keep the nesting.
bool runs_in_every_branch(const CommandEntry* entry) {
  return entry != nullptr && entry->mode == ArgumentMode::ConditionArguments;
}

// A command in a branch not taken is read but not run: where its text ends,
// found as the command would read it, without substituting a variable or
// running a back quote.
const char* passed_over(const Terminal& terminal, const char* line, const std::string& name,
                        const char* arguments, const char* stop) {
  const CommandEntry* entry = find_command(name.c_str());
  if (entry == nullptr && !name.empty()) {
    // The old one-letter form: the rest of the name is its text.
    const std::size_t letter_length = character_length(line, terminal.session.client_encoding);
    entry = find_command(std::string(line, letter_length).c_str());
    if (entry != nullptr) arguments = line + letter_length;
  }
  const char* first = arguments;
  while (first != nullptr && (*first == ' ' || *first == '\t' || *first == '\n' || *first == '\r'))
    ++first;
  // A command that takes its text raw, or a "|command" target, takes the rest of the line.
  const bool takes_rest =
      entry != nullptr &&
      (entry->mode == ArgumentMode::RawArguments ||
       (entry->mode == ArgumentMode::TargetArguments && first != nullptr && *first == '|'));
  if (takes_rest) return line + std::strlen(line);
  if (arguments != nullptr) {
    const char* cursor = arguments;
    skip_arguments(terminal, cursor);
    stop = *cursor != '\0' ? cursor : nullptr;
  }
  if (stop != nullptr && stop[0] == '\\' && stop[1] == '\\') stop += 2;
  return stop != nullptr ? stop : line + std::strlen(line);
}

}  // namespace

CommandStatus dispatch_backslash_command(Terminal& terminal, const char* line,
                                         std::string* query_buffer, const char** end_position) {
  // A command may wait (a question, a child, a copy) or write to standard
  // error: the results before it are seen first.
  write_held_output(terminal.reporter);
  const std::size_t name_length = command_name_length(terminal, line);
  const std::string name(line, name_length);
  const char* separator = line + name_length;
  const char* arguments = nullptr;
  const char* stop = nullptr;
  if (*separator == '\\') {
    stop = separator[1] == '\\' ? separator + 2 : separator;
  } else if (*separator != '\0') {
    arguments = separator + 1;
  }

  if (refused_while_restricted(terminal, name)) {
    // Its arguments are not even scanned (a back-quote in them must not run), so
    // the rest of the line goes with the command.
    if (arguments != nullptr) stop = nullptr;
    if (end_position != nullptr) *end_position = stop != nullptr ? stop : line + std::strlen(line);
    return CommandStatus::CommandFailed;
  }

  if (!terminal.input.conditionals.active() && !runs_in_every_branch(find_command(name.c_str()))) {
    const char* end = passed_over(terminal, line, name, arguments, stop);
    if (end_position != nullptr) *end_position = end;
    return CommandStatus::CommandDone;
  }

  const char* command_stop = nullptr;
  CommandStatus status =
      run_named_command(terminal, name.c_str(), arguments, &command_stop, query_buffer);
  if (status == CommandStatus::NotACommand && !name.empty() && may_glue_argument(name.c_str())) {
    // The old one-letter form: \ofile is \o file.
    const std::size_t letter_length = character_length(line, terminal.session.client_encoding);
    const std::string letter(line, letter_length);
    status = run_named_command(terminal, letter.c_str(), line + letter_length, &command_stop,
                               query_buffer);
  }
  if (status == CommandStatus::NotACommand) {
    report_unknown_command(terminal, name.c_str());
    status = CommandStatus::CommandFailed;
  }

  if (command_stop != nullptr) stop = command_stop;
  // A double backslash separates a command from query text that follows it.
  if (stop != nullptr && stop[0] == '\\' && stop[1] == '\\') stop += 2;
  if (end_position != nullptr) *end_position = stop != nullptr ? stop : line + std::strlen(line);
  return status;
}

CommandStatus run_named_command(Terminal& terminal, const char* name, const char* arguments,
                                const char** end_position, std::string* query_buffer) {
  const std::string text = arguments != nullptr ? arguments : "";
  const char* copy = arguments != nullptr ? text.c_str() : nullptr;
  CommandCall call{
      terminal, nullptr, name, copy, copy, query_buffer, terminal_flag(terminal, Setting::Quiet),
      {},       0};
  call.entry = find_command(name);

  CommandStatus status = CommandStatus::NotACommand;
  if (call.entry != nullptr && call.entry->handler == nullptr) {
    // A word held back: nothing of its line runs, a back-quote included.
    if (copy != nullptr) call.cursor = copy + text.size();
  } else if (call.entry != nullptr && call.entry->mode == ArgumentMode::RawArguments) {
    status = call.entry->handler(call);
    if (copy != nullptr) call.cursor = copy + text.size();
  } else if (runs_in_every_branch(call.entry)) {
    // It scans what it reads itself; the rest is surplus as usual.
    status = call.entry->handler(call);
    report_surplus_arguments(call);
  } else if (!scan_arguments(call)) {
    // A command whose line holds a parse error does nothing; a name that is
    // no command stays one, for the one-letter retry.
    if (call.entry != nullptr) status = CommandStatus::CommandFailed;
  } else if (call.entry != nullptr) {
    status = call.entry->handler(call);
    if (status != CommandStatus::NotACommand) report_surplus_arguments(call);
  }

  if (end_position != nullptr) {
    *end_position = call.cursor != nullptr ? arguments + (call.cursor - copy) : nullptr;
  }
  return status;
}
