#pragma once
// Backslash commands: the command table and dispatch.

#include <string>

#include "terminal/commands/command_status.h"

struct Terminal;

// terminal: the state the command runs on. line: the text after the backslash.
// end_position, when given, receives where the line goes on after the command.
// query_buffer may be null.
CommandStatus dispatch_backslash_command(Terminal& terminal, const char* line,
                                         std::string* query_buffer, const char** end_position);
CommandStatus run_named_command(Terminal& terminal, const char* name, const char* arguments,
                                const char** end_position, std::string* query_buffer);
