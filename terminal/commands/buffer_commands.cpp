// The query buffer commands: \p \r \g \w \e.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/runtime.h"
#include "platform/shell.h"
#include "platform/system_text.h"
#include "terminal/commands/command_table.h"
#include "terminal/commands/shell_escape.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/terminal_state.h"

namespace {

// Returns the failed status itself, so a handler can report and leave in one return statement.
CommandStatus report_no_query_buffer(Terminal& terminal) {
  report_error(terminal, "クエリーバッファがありません。\n");
  return CommandStatus::CommandFailed;
}

void report_target_error(Terminal& terminal, const std::string& target) {
  // Copied before anything else is called, because reporting may itself change errno.
  const int error = errno;
  report_error(terminal, "%s: %s\n", target.c_str(), std::strerror(error));
}

bool write_buffer_to(Terminal& terminal, const std::string& target, const std::string& buffer) {
  // A leading '|' makes the rest a command line: "|sort" runs "sort". An empty target has '\0'
  // here and goes to file_open.
  const bool to_pipe = target[0] == '|';
  // Cleared so that a failed open which sets no error is not reported with an older call's reason.
  errno = 0;
  FILE* stream = to_pipe ? shell_pipe_open(target.substr(1), "w") : file_open(target, "w");
  if (stream == nullptr) {
    report_target_error(terminal, target);
    return false;
  }
  // An empty buffer writes nothing, not even the newline, though the target has been opened by
  // then.
  if (!buffer.empty()) std::fprintf(stream, "%s\n", buffer.c_str());
  const int closed = to_pipe ? pipe_close(stream) : std::fclose(stream);
  // Only -1 is a failure here: a command that ran and ended with some other status still counts as
  // written.
  if (closed == -1) {
    report_target_error(terminal, target);
    return false;
  }
  return true;
}

}  // namespace

CommandStatus print_buffer_command(CommandCall& call) {
  if (call.query_buffer != nullptr && !call.query_buffer->empty()) {
    const ConsoleContentScope content;  // the statement is content
    std::printf("%s\n", call.query_buffer->c_str());
  } else if (!call.quiet) {
    std::puts("Query buffer is empty.");
  }
  std::fflush(stdout);
  return CommandStatus::CommandDone;
}

CommandStatus reset_buffer_command(CommandCall& call) {
  // Having no buffer at all is no error here; the message is the same.
  if (call.query_buffer != nullptr) call.query_buffer->clear();
  if (!call.quiet) std::puts("Query buffer reset (cleared).");
  return CommandStatus::CommandDone;
}

// The input loop sends the buffer; the result goes to the target once.
CommandStatus send_buffer_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  // Without an argument this stores none, which also drops a target set earlier.
  terminal.output.once_target = next_argument(call);
  return CommandStatus::SendBuffer;
}

CommandStatus write_buffer_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  // Taken before the buffer is checked, yet a missing buffer is reported ahead of a missing
  // argument.
  const std::optional<std::string> target = next_argument(call);
  if (call.query_buffer == nullptr) return report_no_query_buffer(terminal);
  if (!target) return report_missing_argument(call);
  return status_of(write_buffer_to(terminal, *target, *call.query_buffer));
}

CommandStatus edit_buffer_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  const std::optional<std::string> file_name = next_argument(call);
  if (call.query_buffer == nullptr) return report_no_query_buffer(terminal);
  // A null name tells the editor call that no file was given.
  const bool edited =
      edit_query_buffer(terminal, file_name ? file_name->c_str() : nullptr, call.query_buffer);
  return edited ? CommandStatus::BufferEdited : CommandStatus::CommandFailed;
}
