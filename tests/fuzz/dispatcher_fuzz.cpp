// The backslash-command dispatcher over lines of commands, as the input loop
// hands them on: a command that stops at a backslash is followed by the next
// one on its line, and the query buffer lives through the whole input. Only
// the commands of an allow-list run, those that touch no server, shell or
// file: a line whose command is another one is skipped.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "terminal/commands/command_table.h"
#include "terminal/commands/dispatcher.h"
#include "terminal/core/terminal_state.h"
#include "terminal/text/shift_jis.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr const char* kAllowedNames[] = {
    "a",
    "C",
    "echo",
    "qecho",
    "encoding",
    "f",
    "h",
    "help",
    "H",
    "html",
    "p",
    "print",
    "pset",
    "q",
    "quit",
    "r",
    "reset",
    "set",
    "t",
    "T",
    "unset",
    "x",
    "?",
    "copyright",
    "if",
    "elif",
    "else",
    "endif",
    // They only choose how the next statement goes; the words held back do nothing.
    "gx",
    "gset",
    "gexec",
    "gdesc",
    "watch",
    "bind",
    "warn",
    "crosstabview",
    "flush",
};

bool allowed(const CommandEntry* entry) {
  if (entry == nullptr) return true;
  return std::any_of(std::begin(kAllowedNames), std::end(kAllowedNames),
                     [entry](const char* name) { return find_command(name) == entry; });
}

// Every row the dispatcher could run for the line: the whole name and, in the
// old one-letter form, its first character.
bool runs_allowed_commands_only(const Terminal& terminal, const char* line) {
  std::size_t length = 0;
  while (line[length] != '\0' && std::string(" \t\n\r\\").find(line[length]) == std::string::npos)
    length += character_length(line + length, terminal.session.client_encoding);
  const std::size_t letter = character_length(line, terminal.session.client_encoding);
  return allowed(find_command(std::string(line, length).c_str())) &&
         allowed(find_command(std::string(line, letter).c_str()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Terminal& terminal = reset_fuzz_terminal();
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string query_buffer;
  std::size_t start = 0;
  while (start <= input.size()) {
    std::size_t newline = input.find('\n', start);
    if (newline == std::string::npos) newline = input.size();
    const std::string line = input.substr(start, newline - start);
    start = newline + 1;
    const char* command = line.c_str();
    while (command != nullptr && runs_allowed_commands_only(terminal, command)) {
      const char* end = nullptr;
      if (dispatch_backslash_command(terminal, command, &query_buffer, &end) ==
          CommandStatus::QuitLoop)
        return 0;
      // A command that stopped at a single backslash is followed by another.
      command = end != nullptr && end[0] == '\\' ? end + 1 : nullptr;
    }
  }
  return 0;
}
