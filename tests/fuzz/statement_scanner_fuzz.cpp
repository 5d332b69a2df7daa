// The statement scanner over lines of input, as the input loop steps it:
// statements end at ";", backslash commands take their text up to the next
// backslash, and ":name" references (and :'name', :"name") are substituted
// from a small set of variables, some of which refer to others or to themselves.
// Each statement's COPY statements are read as a failed query's are, and \r
// and \g forget the statement they end.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/core/copy_statements.h"
#include "terminal/core/statement_scanner.h"
#include "terminal/core/terminal_state.h"
#include "terminal/text/shift_jis.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const char* lookup(const std::string& name) {
  if (name == "v") return "1";
  if (name == "s") return "ソ表";
  if (name == "q") return "'";
  if (name == "w") return ":v;:v";
  if (name == "self") return "x:self";
  if (name == "half") return "\x83";
  return nullptr;
}

// :'name' and :"name" quoted as the connection would, the quote doubled; a
// value may hold a reference, which inside its quotes stays text.
std::optional<std::string> quoted_lookup(const std::string& name, char quote) {
  const char* value = lookup(name);
  if (value == nullptr) return std::nullopt;
  std::string quoted(1, quote);
  for (const char* c = value; *c != '\0'; ++c)
    quoted += *c == quote ? std::string(2, *c) : std::string(1, *c);
  return quoted + quote;
}

// Where the command's text stops: at the next backslash, stepped by characters.
std::size_t command_end(const LineScan& line) {
  std::size_t end = line.position;
  while (end < line.text.size() && line.text[end] != '\\') {
    const std::size_t length =
        character_length(line.text.data() + end, line.text.size() - end, line.encoding);
    end += length == 0 ? 1 : length;
  }
  return end;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Terminal& terminal = reset_fuzz_terminal();
  const std::string input(reinterpret_cast<const char*>(data), size);
  StatementScanState state;
  std::size_t start = 0;
  while (start <= input.size()) {
    std::size_t newline = input.find('\n', start);
    if (newline == std::string::npos) newline = input.size();
    LineScan line =
        start_line_scan(input.substr(start, newline - start), terminal.session.client_encoding);
    for (;;) {
      const ScanStop stop = scan_line(state, line, lookup, quoted_lookup);
      if (stop == ScanStop::LineEnd) {
        (void)remaining_text(line);
        break;
      }
      if (stop == ScanStop::StatementEnd) {
        const std::string_view statement = text_before_stop(line, stop);
        (void)has_visible_text(statement);
        // The COPY statements of what would be sent, as a failed query reads them.
        (void)copy_statements(statement, terminal.session.client_encoding, state.standard_strings);
        resume_after_statement(line);
      } else if (stop == ScanStop::BackslashCommand) {
        (void)text_before_stop(line, stop);
        // \r and \g empty or send the buffer, and the statement with it.
        const char name = *command_text(line);
        if (name == 'r' || name == 'g') forget_statement(state);
        resume_after_command(line, command_end(line));
      }
    }
    start = newline + 1;
  }
  return 0;
}
