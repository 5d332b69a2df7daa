// \copy's argument parser and the COPY statement built from what it accepts,
// and the tokenizer under it, with delimiters, quotes and an escape byte
// taken from the input.

#include <cstddef>
#include <cstdint>
#include <string>

#include "terminal/commands/client_copy.h"
#include "terminal/commands/copy_tokenizer.h"
#include "terminal/core/terminal_state.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  reset_fuzz_terminal();
  FuzzInput input(data, size);
  const std::uint8_t choice = input.take_byte();
  if (choice & 1) {
    const std::string delimiters = input.take_text();
    const std::string quotes = input.take_text();
    const char escape = static_cast<char>(input.take_byte());
    const std::string text = input.take_rest();
    char quote_used = 0;
    int position = 0;
    const char* token = next_token(text.c_str(), delimiters.c_str(),
                                   (choice & 2) ? quotes.c_str() : nullptr, escape, &quote_used,
                                   &position, terminal.client_encoding);
    while (token != nullptr) {
      token = next_token(nullptr, delimiters.c_str(), (choice & 2) ? quotes.c_str() : nullptr,
                         escape, &quote_used, &position, terminal.client_encoding);
    }
    return 0;
  }
  const std::string arguments = input.take_rest();
  if (std::optional<ClientCopyRequest> request = parse_copy_arguments(arguments.c_str())) {
    (void)copy_command_text(*request, nullptr);
  }
  return 0;
}
