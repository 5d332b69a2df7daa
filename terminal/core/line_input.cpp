// Lines from the console or from a stream. The console's line editing (the
// platform's line editor) serves interactive input; the terminal keeps no
// history file of its own.

#include "terminal/core/line_input.h"

#include "platform/line_editor.h"
#include "terminal/core/query_execution.h"
#include "terminal/core/terminal_state.h"

namespace {

// The input loop counts a line only once it has it: while its own stream is
// read, the line being read is the one after the count.
void report_for_line_being_read(FILE* stream, const char* message) {
  const bool not_yet_counted = stream == terminal.input_stream;
  if (not_yet_counted) ++terminal.input_line_number;
  report_error("%s", message);
  if (not_yet_counted) --terminal.input_line_number;
}

}  // namespace

std::optional<std::string> read_interactive_line(const char* prompt) {
  if (line_editor_enabled()) return line_editor_read(prompt);
  std::fputs(prompt, stdout);
  std::fflush(stdout);
  return read_file_line(stdin);
}

std::optional<std::string> read_file_line(FILE* stream) {
  std::string line;
  bool saw_newline = false;
  bool dropped_nul = false;
  flockfile(stream);
  for (int c; (c = getc_unlocked(stream)) != EOF;) {
    if (c == '\n') {
      saw_newline = true;
      break;
    }
    // A NUL would silently cut the line short wherever it is used as C text.
    if (c == '\0') {
      dropped_nul = true;
      continue;
    }
    line.push_back(static_cast<char>(c));
  }
  funlockfile(stream);
  if (dropped_nul) report_for_line_being_read(stream, "入力行の NUL 文字を無視しました。\n");
  if (!saw_newline && line.empty()) return std::nullopt;
  // Script files and standard input are text streams: a CRLF line end counts
  // as one line end, as the Windows run-time delivers it.
  if (saw_newline && !line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void start_line_input(bool use_line_editing) { line_editor_enable(use_line_editing); }
