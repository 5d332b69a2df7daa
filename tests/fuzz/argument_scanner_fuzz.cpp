// The argument scanner in each of its modes over the text after a command:
// the first byte picks the mode, the rest is scanned argument by argument.
// Back-quoted commands reach the scanner's failure path: no program can start.

#include <cstddef>
#include <cstdint>
#include <string>

#include "terminal/commands/argument_scanner.h"
#include "terminal/core/terminal_state.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Terminal& terminal = reset_fuzz_terminal();
  variable_set(terminal.variables.get(), "v", "値ソ");
  FuzzInput input(data, size);
  const ScanMode mode = static_cast<ScanMode>(input.take_byte() % 3);
  const std::string text = input.take_rest();
  const char* cursor = text.c_str();
  const char* const end = cursor + text.size();
  char quote_kind = 0;
  while (const auto argument = scan_argument(terminal, cursor, mode, &quote_kind)) {
    if (cursor < text.c_str() || cursor > end) __builtin_trap();
    // A name as the server means it is never longer than its quoted form.
    if (quote_kind == '"' &&
        dequoted_name(*argument, terminal.session.client_encoding).size() > argument->size())
      __builtin_trap();
  }
  // The inside of a quoted argument, decoded on its own.
  (void)decode_quoted_text(text.c_str(), text.size(), terminal.session.client_encoding);
  return 0;
}
