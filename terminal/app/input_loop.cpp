// The input loop: reads lines, collects statement text in the query buffer,
// sends statements at top-level semicolons and hands backslash commands to
// the dispatcher. Loops nest (\i), so all loop state is local to one call.

#include "terminal/app/input_loop.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/console.h"
#include "platform/interrupt.h"
#include "platform/runtime.h"
#include "terminal/app/completion.h"
#include "terminal/commands/command_status.h"
#include "terminal/commands/conditional_commands.h"
#include "terminal/commands/dispatcher.h"
#include "terminal/core/connection.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/held_output.h"
#include "terminal/core/input_history.h"
#include "terminal/core/line_input.h"
#include "terminal/core/out_of_memory.h"
#include "terminal/core/query_execution.h"
#include "terminal/core/quoted_variables.h"
#include "terminal/core/statement_scanner.h"
#include "terminal/core/terminal_exit.h"
#include "terminal/core/terminal_state.h"

namespace {

struct InputLoop {
  bool interactive = false;
  std::string query_buffer;
  std::string previous_buffer;  // the last statement sent, for \g, \e and \p
  StatementScanState scan;
  CommandStatus last_status = CommandStatus::NotACommand;
  int result = 0;
  long end_of_file_count = 0;
  // How the last line read from a stream went (its read error).
  LineRead last_read;
};

// The outer loop's input fields come back when a nested loop (\i) returns;
// the nested one starts with no \if block open.
class SavedInputFields {
 public:
  explicit SavedInputFields(InputSource& input)
      : input_(input),
        stream_(input.stream),
        interactive_(input.interactive),
        line_number_(input.line_number),
        conditionals_(std::exchange(input.conditionals, {})) {}
  ~SavedInputFields() {
    input_.stream = stream_;
    input_.interactive = interactive_;
    input_.line_number = line_number_;
    input_.conditionals = std::move(conditionals_);
  }
  SavedInputFields(const SavedInputFields&) = delete;
  SavedInputFields& operator=(const SavedInputFields&) = delete;

 private:
  InputSource& input_;
  FILE* stream_;
  bool interactive_;
  std::uint32_t line_number_;
  ConditionalStack conditionals_;
};

PromptKind prompt_kind(const InputLoop& loop) {
  if (loop.scan.quote == '\'') return PromptKind::InsideSingleQuotes;
  if (loop.scan.quote == '"') return PromptKind::InsideDoubleQuotes;
  if (loop.scan.quote == '$') return PromptKind::InsideDollarQuotes;
  if (loop.scan.in_comment) return PromptKind::InsideComment;
  if (loop.scan.parenthesis_depth != 0) return PromptKind::InsideParentheses;
  if (loop.scan.block_depth != 0) return PromptKind::InsideAtomicBlock;
  if (!loop.query_buffer.empty()) return PromptKind::InsideStatement;
  return PromptKind::AwaitingStatement;
}

void append_statement_text(std::string& buffer, std::string_view text) {
  if (!buffer.empty()) buffer += '\n';
  buffer.append(text);
}

// Sends the query buffer; it then becomes the previous buffer.
bool send_query_buffer(Terminal& terminal, InputLoop& loop) {
  const bool succeeded = execute_statement(terminal, loop.query_buffer.c_str());
  loop.previous_buffer.swap(loop.query_buffer);
  loop.query_buffer.clear();
  return succeeded;
}

// An IGNOREEOF value in C notation; empty or trailing text gives 10.
long end_of_file_limit(const char* value) {
  char* end = nullptr;
  const long limit = std::strtol(value, &end, 0);
  if (*value == '\0' || *end != '\0') return 10;
  return limit;
}

// True when this end of input ends the loop.
bool end_of_input_ends_loop(Terminal& terminal, InputLoop& loop, FILE* stream) {
  if (!loop.interactive) return true;
  const bool quiet = terminal_flag(terminal, Setting::Quiet);
  const char* ignore = terminal_variable(terminal, Setting::IgnoreEof);
  // A read error (a hung-up terminal) is no end-of-file key and would repeat at once.
  if (ignore != nullptr && !std::ferror(stream)) {
    if (loop.end_of_file_count != end_of_file_limit(ignore)) {
      ++loop.end_of_file_count;
      if (!quiet) std::printf("\"\\q\" で %s を抜けます.\n", terminal.run.program_name.c_str());
      // The C library keeps the end-of-file mark; the next read must wait for the user.
      std::clearerr(stream);
      return false;
    }
  }
  std::fputs(quiet ? "\n" : "\\q\n", stdout);
  return true;
}

// A script or standard input that cannot be read is a failed line, never its end.
void report_read_error(Terminal& terminal, FILE* stream, int error) {
  const char* name =
      stream == stdin || !terminal.input.file_name ? "標準入力" : terminal.input.file_name->c_str();
  ++terminal.input.line_number;  // the line that could not be read
  report_error(terminal, "%s: %s\n", name, std::strerror(error));
}

// A statement typed over several lines becomes one history entry once
// nothing of it is left open.
void note_typed_line(Terminal& terminal, const InputLoop& loop, const std::string& typed,
                     LineScan& line) {
  const bool statement_open = loop.scan.quote != 0 || has_visible_text(remaining_text(line)) ||
                              prompt_kind(loop) != PromptKind::AwaitingStatement;
  // In single-line mode the line end sends what the line holds.
  input_history_note_line(terminal.history, terminal.variables.get(), typed,
                          loop.last_status == CommandStatus::QuitLoop || !statement_open ||
                              terminal_flag(terminal, Setting::SingleLine));
}

std::optional<std::string> read_next_line(Terminal& terminal, InputLoop& loop, FILE* stream) {
  // What is printed is seen before a read that may wait; a script's line that
  // is in the stream's block already lets held results stay.
  if (loop.interactive || !held_output_may_stay_for_line(stream)) {
    write_held_output(terminal.reporter);
    flush_pending_output(stdout);
  }
  if (loop.last_status == CommandStatus::BufferEdited) {
    // The edited buffer is scanned as if typed, from a clean state.
    std::string edited = std::move(loop.query_buffer);
    loop.query_buffer.clear();
    if (drop_nul_bytes(edited)) report_error(terminal, "%s", kNulBytesDropped);
    loop.scan = StatementScanState{};
    loop.last_status = CommandStatus::NotACommand;
    return edited;
  }
  if (loop.interactive) {
    // Completion reads the statement typed so far on earlier lines.
    completion_set_statement_start(loop.query_buffer);
    return read_interactive_line(terminal.input, terminal.reporter,
                                 expand_prompt(terminal.session, terminal.variables.get(),
                                               terminal.input, prompt_kind(loop)));
  }
  // A query buffer just sent and emptied lends the line its storage.
  return read_file_line(terminal.input, terminal.reporter, stream,
                        loop.query_buffer.empty() ? std::exchange(loop.query_buffer, {}) : "",
                        &loop.last_read);
}

// Standard output was flushed before a script's line was read; only an echo
// adds to it then.
void echo_line_if_asked(const Terminal& terminal, const InputLoop& loop, const std::string& line) {
  if (loop.interactive) {
    std::fflush(stdout);
    return;
  }
  const char* echo = terminal_variable(terminal, Setting::Echo);
  if (echo != nullptr && std::strcmp(echo, "all") == 0) {
    const ConsoleContentScope content;  // the script's line is content
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
}

std::size_t offset_in_line(const LineScan& line, const char* end) {
  const char* start = line.text.c_str();
  if (end == nullptr || end < start || end > start + line.text.size()) return line.text.size();
  return static_cast<std::size_t>(end - start);
}

// Whether what is read now runs (no \if block, or a branch taken).
bool branch_runs(const Terminal& terminal) { return terminal.input.conditionals.active(); }

// A statement that ends in a branch not taken is read and dropped.
void drop_statement(Terminal& terminal, const InputLoop& loop, LineScan& line) {
  resume_after_statement(line);
  if (loop.interactive)
    report_error(terminal,
                 "実行しない \\if 分岐の中なので、この問い合わせは実行しません"
                 " (\\endif で分岐を抜けます)。\n");
}

// Returns the line's success flag.
bool run_statement_end(Terminal& terminal, InputLoop& loop, LineScan& line) {
  if (!branch_runs(terminal)) {
    drop_statement(terminal, loop, line);
    return true;
  }
  const std::string_view statement = text_before_stop(line, ScanStop::StatementEnd);
  if (!has_visible_text(statement)) {
    resume_after_statement(line);
  } else if (loop.query_buffer.empty()) {
    loop.query_buffer = take_statement(line);
  } else {
    append_statement_text(loop.query_buffer, statement);
    loop.query_buffer += ';';
    resume_after_statement(line);
  }
  const bool succeeded = send_query_buffer(terminal, loop);
  loop.last_status = succeeded ? CommandStatus::SendBuffer : CommandStatus::CommandFailed;
  return succeeded;
}

// Returns the line's success flag (true when nothing failed).
bool run_backslash_command(Terminal& terminal, InputLoop& loop, LineScan& line) {
  const std::string_view before = text_before_stop(line, ScanStop::BackslashCommand);
  if (has_visible_text(before) && branch_runs(terminal))
    append_statement_text(loop.query_buffer, before);

  std::string* buffer = loop.query_buffer.empty() ? &loop.previous_buffer : &loop.query_buffer;
  const char* end = nullptr;
  const CommandStatus status =
      dispatch_backslash_command(terminal, command_text(line), buffer, &end);
  const std::size_t end_offset = offset_in_line(line, end);
  loop.last_status = status;
  bool succeeded = status != CommandStatus::CommandFailed;

  if ((status == CommandStatus::SendBuffer || status == CommandStatus::BufferEdited) &&
      loop.query_buffer.empty()) {
    loop.query_buffer = loop.previous_buffer;
  }
  if (status == CommandStatus::SendBuffer) succeeded = send_query_buffer(terminal, loop);
  // A buffer the command sent or emptied takes its open body and parentheses with it.
  if (loop.query_buffer.empty()) forget_statement(loop.scan);
  if (status != CommandStatus::QuitLoop) resume_after_command(line, end_offset);
  return succeeded;
}

// The server reads '...' as it says; without a connection, or from a server
// that does not say, the backslash rule holds.
bool server_uses_standard_strings(Terminal& terminal) {
  if (!terminal.session.connection) return false;
  const char* value =
      PQparameterStatus(terminal.session.connection.get(), "standard_conforming_strings");
  return value != nullptr && std::strcmp(value, "on") == 0;
}

// Runs what the line holds; returns the line's success flag.
bool scan_and_run_line(Terminal& terminal, InputLoop& loop, LineScan& line, bool on_error_stop) {
  bool line_succeeded = true;
  const VariableLookup lookup(
      [&terminal](const std::string& name) { return terminal_variable(terminal, name.c_str()); });
  const QuotedVariableLookup quoted_lookup([&terminal](const std::string& name, char quote) {
    return quoted_variable(terminal.variables.get(), terminal.session, terminal.reporter, name,
                           quote);
  });
  // A branch not taken substitutes nothing; only commands change the branch,
  // and each ends a scan.
  const VariableLookup no_lookup;
  const QuotedVariableLookup no_quoted_lookup;
  for (;;) {
    const bool runs = branch_runs(terminal);
    const ScanStop stop = scan_line(loop.scan, line, runs ? lookup : no_lookup,
                                    runs ? quoted_lookup : no_quoted_lookup);
    switch (stop) {
      case ScanStop::LineEnd: return line_succeeded;
      case ScanStop::SubstitutionLimit:
        report_error(terminal,
                     "変数 %s の置換が %zu 段を超えました（値が自分自身を参照していませんか）。"
                     "この参照は置換しません。\n",
                     line.runaway_name.c_str(), kMaxSubstitutionDepth);
        continue;
      case ScanStop::LineTooLong:
        report_error(terminal,
                     "変数 %s を置換すると置換された値が 1 行で %zu MB を超えます。"
                     "この行の残りは実行しません。\n",
                     line.runaway_name.c_str(), kMaxSubstitutedBytes >> 20);
        return false;
      case ScanStop::StatementEnd:
        line_succeeded = run_statement_end(terminal, loop, line);
        // A SET of the string rule holds for the statements after it on the
        // same line too (a file of CR line ends is one line).
        if (line.position < line.text.size())
          loop.scan.standard_strings = server_uses_standard_strings(terminal);
        break;
      case ScanStop::BackslashCommand:
        line_succeeded = run_backslash_command(terminal, loop, line);
        if (loop.last_status == CommandStatus::QuitLoop)
          return line_succeeded;  // the rest is dropped
        break;
    }
    // Interrupted, the run goes back to its prompt: the rest of the line goes.
    if (interrupt_returns_to_prompt()) {
      drop_rest_of_line(line);
      return line_succeeded;
    }
    if (!line_succeeded && on_error_stop) return false;
  }
}

// Ctrl-C at the prompt: the line being typed and the statement it continues
// are dropped, and a fresh prompt comes.
void discard_typed_statement(Terminal& terminal, InputLoop& loop) {
  loop.query_buffer.clear();
  loop.scan = StatementScanState{};
  input_history_drop_pending(terminal.history);
}

int run_loop(Terminal& terminal, InputLoop& loop, FILE* stream) {
  for (;;) {
    // SIGTERM or SIGHUP in an interactive run: every input ends, and the
    // program with the run (after the history is written).
    if (ending_signal_pending()) break;
    // An interrupt of an interactive run takes it back to its prompt: a script
    // it runs (\i) stops there.
    if (!loop.interactive && interrupt_returns_to_prompt()) {
      loop.result = 3;
      break;
    }
    std::optional<std::string> text = read_next_line(terminal, loop, stream);
    const bool on_error_stop = terminal_flag(terminal, Setting::OnErrorStop);
    if (!text && loop.interactive && typed_line_interrupted()) {
      discard_typed_statement(terminal, loop);
      continue;
    }
    if (!text) {
      if (!loop.interactive && loop.last_read.error != 0) {
        report_read_error(terminal, stream, loop.last_read.error);
        loop.result = on_error_stop ? 3 : 1;
        break;
      }
      if (end_of_input_ends_loop(terminal, loop, stream)) break;
      continue;
    }
    loop.end_of_file_count = 0;
    ++terminal.input.line_number;
    if (text->empty() && loop.scan.quote == 0) continue;
    echo_line_if_asked(terminal, loop, *text);

    // A SET earlier in the session takes effect from the next statement on.
    loop.scan.standard_strings = server_uses_standard_strings(terminal);
    std::optional<std::string> typed;
    if (loop.interactive && input_history_kept(terminal.history)) typed = *text;
    LineScan line = start_line_scan(std::move(*text), terminal.session.client_encoding);
    bool line_succeeded = false;
    try {
      line_succeeded = scan_and_run_line(terminal, loop, line, on_error_stop);
    } catch (const TerminalExit&) {
      // The line that ended the run (a lost connection) is in the history too.
      if (typed) input_history_note_line(terminal.history, terminal.variables.get(), *typed, true);
      throw;
    }
    if (typed) note_typed_line(terminal, loop, *typed, line);
    if (loop.last_status == CommandStatus::QuitLoop) {
      loop.result = 0;
      break;
    }
    const std::string_view rest = remaining_text(line);
    if (!branch_runs(terminal)) {
      // Text of a branch not taken goes nowhere.
    } else if (loop.scan.quote != 0 || has_visible_text(rest)) {
      if (loop.query_buffer.empty() && line.consumed == 0) {
        // The whole line starts the statement: it moves into the buffer.
        line.text.resize(line.written);
        loop.query_buffer = std::move(line.text);
      } else {
        append_statement_text(loop.query_buffer, rest);
      }
    }
    if (!loop.query_buffer.empty() && terminal_flag(terminal, Setting::SingleLine) &&
        branch_runs(terminal)) {
      forget_statement(loop.scan);
      line_succeeded = send_query_buffer(terminal, loop);
      loop.last_status = line_succeeded ? CommandStatus::SendBuffer : CommandStatus::CommandFailed;
    }
    if (!line_succeeded && on_error_stop && !loop.interactive) {
      loop.result = 3;
      break;
    }
    if (!terminal.session.connection && !loop.interactive) {
      loop.result = 2;
      break;
    }
  }

  // Each input closes the blocks it opened; a script that left one open has
  // a fault that ON_ERROR_STOP stops at.
  if (loop.last_status != CommandStatus::QuitLoop && !close_open_conditionals(terminal) &&
      !loop.interactive && loop.result == 0 && terminal_flag(terminal, Setting::OnErrorStop)) {
    loop.result = 3;
  }
  // A script's last statement needs no ";"; typed input drops an incomplete one.
  if (!loop.query_buffer.empty() && !loop.interactive && loop.result == 0) {
    if (!execute_statement(terminal, loop.query_buffer.c_str())) {
      if (terminal_flag(terminal, Setting::OnErrorStop)) {
        loop.result = 3;
      } else if (!terminal.session.connection) {
        loop.result = 2;
      }
    }
  }
  return loop.result;
}

}  // namespace

int run_input_loop(Terminal& terminal, FILE* stream) {
  SavedInputFields saved(terminal.input);
  const StreamLineEndsScope line_ends(terminal.input, stream);
  terminal.input.stream = stream;
  terminal.input.interactive = stream == stdin && !terminal.run.stdio_not_terminal;
  terminal.input.line_number = 0;
  try {
    InputLoop loop;
    loop.interactive = terminal.input.interactive;
    return run_loop(terminal, loop, stream);
  } catch (const std::bad_alloc&) {
    out_of_memory();
  }
}
