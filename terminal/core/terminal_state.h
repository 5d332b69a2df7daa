#pragma once
// The terminal's one run-time record. There is exactly one, `terminal`.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "terminal/core/pq_handles.h"
#include "terminal/core/variable_store.h"
#include "terminal/output/print_format.h"

struct TerminalState {
  PgConnection connection;
  int client_encoding = 0;
  FILE* query_output = stdout;
  bool query_output_is_pipe = false;
  QueryFormatOptions print_options;
  std::unique_ptr<VariableStore> variables;
  // A file name, or "|" and a command, for the next tuple result only.
  std::optional<std::string> once_output_target;
  bool stdio_not_terminal = false;
  bool ask_password = false;
  FILE* input_stream = stdin;
  bool input_is_interactive = false;
  std::string program_name;
  std::optional<std::string> input_file_name;
  std::uint32_t input_line_number = 0;
  bool user_is_superuser = false;
  // \timing: each statement's round-trip time is shown after its result.
  bool timing = false;
  // The server's name limit, and the connection it was asked of.
  std::size_t identifier_limit = 32;
  const PGconn* identifier_limit_of = nullptr;
  // The connection told what a SQL_ASCII database keeps (once is enough).
  const PGconn* sql_ascii_hint_given_to = nullptr;
  // Runs a script through the input loop for \i; the program's top layer sets it.
  int (*script_runner)(const char* file_name) = nullptr;
  // Set by \restrict: until \unrestrict with this key, backslash commands are refused.
  std::optional<std::string> restrict_key;
};

extern TerminalState terminal;

// Shorthands for the store of `terminal`.
inline const char* terminal_variable(const char* name) {
  return variable_get(terminal.variables.get(), name);
}
inline bool terminal_flag(const char* name) {
  return variable_get_bool(terminal.variables.get(), name);
}
