// Prompt expansion: the first byte picks the situation, the rest is the
// template of PROMPT1, PROMPT2 or PROMPT3, without a connection. Variables
// named by "%:" exist with double-byte values.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "terminal/core/line_input.h"
#include "terminal/core/terminal_state.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Terminal& terminal = reset_fuzz_terminal();
  FuzzInput input(data, size);
  // Every situation and one past them, which has the fallback prompt.
  const PromptKind kind = static_cast<PromptKind>(input.take_byte() % 9);
  const std::string templ = input.take_rest();
  VariableStore* variables = terminal.variables.get();
  variable_set(variables, "DBNAME", "データベース");
  variable_set(variables, "v", "値ソ表");
  for (const char* name : {"PROMPT1", "PROMPT2", "PROMPT3"})
    variable_set(variables, name, templ.c_str());
  const char* prompt =
      expand_prompt(terminal.session, terminal.variables.get(), terminal.input, kind);
  // The prompt's buffer holds 256 bytes.
  if (prompt == nullptr || std::strlen(prompt) > 256) __builtin_trap();
  return 0;
}
