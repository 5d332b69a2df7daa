// The variants of \g that say how the buffer goes: \gx \gset \gexec \gdesc
// \watch, and \bind, which gives the next statement its parameters.

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "terminal/commands/command_table.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/terminal_state.h"

namespace {

// The interval in seconds when \watch is given no argument.
constexpr double kDefaultWatchSeconds = 2;

// Seconds as typed, decimals allowed; none for anything else.
std::optional<double> seconds_of(const std::string& text) {
  // strtod would convert nothing and leave end on the terminator, so the test below would take the
  // empty text for 0 seconds.
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an old value would
  // look like a failure.
  errno = 0;
  const double seconds = std::strtod(text.c_str(), &end);
  // "1.5" and "0" pass. "2s" stops at the s, "1e999" sets errno, "inf" and "nan" parse but are not
  // finite, and "-1" is negative.
  if (*end != '\0' || errno != 0 || !std::isfinite(seconds) || seconds < 0) return std::nullopt;
  return seconds;
}

}  // namespace

CommandStatus send_expanded_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  // Assigned even when no argument was typed, so a target left from before does not stay.
  terminal.output.once_target = next_argument(call);
  terminal.next_send.expanded = true;
  return CommandStatus::SendBuffer;
}

// Like its neighbours, this sends nothing itself: it leaves its wish in next_send, and the
// SendBuffer status asks the caller to send the buffer.
CommandStatus send_into_variables_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  terminal.next_send.gset_prefix = next_argument(call).value_or("");
  return CommandStatus::SendBuffer;
}

CommandStatus send_and_run_cells_command(CommandCall& call) {
  call.terminal.next_send.gexec = true;
  return CommandStatus::SendBuffer;
}

CommandStatus describe_buffer_command(CommandCall& call) {
  call.terminal.next_send.describe_only = true;
  return CommandStatus::SendBuffer;
}

CommandStatus watch_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  double seconds = kDefaultWatchSeconds;
  if (const std::optional<std::string> typed = next_argument(call)) {
    const std::optional<double> parsed = seconds_of(*typed);
    if (!parsed) {
      report_error(terminal, "\\%s: 間隔 \"%s\" は秒数ではありません。\n", call.name,
                   typed->c_str());
      return CommandStatus::CommandFailed;
    }
    seconds = *parsed;
  }
  // An empty buffer would repeat nothing as fast as it can.
  if (call.query_buffer == nullptr ||
      call.query_buffer->find_first_not_of(" \t\r\n") == std::string::npos) {
    report_error(terminal, "\\%s: クエリーバッファが空です。\n", call.name);
    return CommandStatus::CommandFailed;
  }
  // Stored only after both the interval and the buffer have passed, so a refused \watch leaves
  // next_send untouched.
  terminal.next_send.watch_seconds = seconds;
  return CommandStatus::SendBuffer;
}

CommandStatus bind_command(CommandCall& call) {
  std::vector<std::string> values;
  while (std::optional<std::string> value = next_argument(call)) values.push_back(*value);
  // Replaces the values of an earlier \bind as a whole; without arguments an empty list is stored.
  // The status is CommandDone, so the values wait here for the next statement.
  call.terminal.next_send.bind_values = std::move(values);
  return CommandStatus::CommandDone;
}
