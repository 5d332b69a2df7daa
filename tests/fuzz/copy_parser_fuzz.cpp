// \copy's argument parser and the COPY statement built from what it accepts,
// and the tokenizer under it, with delimiters, quotes and an escape byte
// taken from the input, read as plain tokens or as dotted names.

#include <cstddef>
#include <cstdint>
#include <string>

#include "terminal/commands/client_copy.h"
#include "terminal/commands/copy_tokenizer.h"
#include "terminal/core/terminal_state.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void tokenize(const Terminal& terminal, FuzzInput& input, std::uint8_t choice) {
  const std::string delimiters = input.take_text();
  const std::string quotes = input.take_text();
  const char escape = static_cast<char>(input.take_byte());
  const std::string text = input.take_rest();
  CopyTokenizer tokenizer(text.c_str(), terminal.session.client_encoding);
  if (choice & 4) {
    std::string written;
    while (!tokenizer
                .next_names(delimiters.c_str(), quotes.empty() ? '"' : quotes[0], '.', escape,
                            &written)
                .empty()) {
    }
    return;
  }
  char quote_used = 0;
  int position = 0;
  while (tokenizer.next(delimiters.c_str(), (choice & 2) ? quotes.c_str() : nullptr, escape,
                        &quote_used, &position) != nullptr) {
    if (position < 0 || static_cast<std::size_t>(position) > text.size()) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Terminal& terminal = reset_fuzz_terminal();
  FuzzInput input(data, size);
  const std::uint8_t choice = input.take_byte();
  if (choice & 1) {
    tokenize(terminal, input, choice);
    return 0;
  }
  const std::string arguments = input.take_rest();
  if (std::optional<ClientCopyRequest> request =
          parse_copy_arguments(terminal, arguments.c_str())) {
    // The server's name limit: the old 32 bytes or today's 64.
    (void)copy_command_text(*request, nullptr, terminal.session.client_encoding,
                            (choice & 2) ? 64 : 32);
  }
  return 0;
}
