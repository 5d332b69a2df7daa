#pragma once
// Leaving the terminal for the editor (\e) or the shell (\!).

#include <string>

// Edits the file, or the query buffer through a temporary file; true when the
// edited text is in query_buffer.
bool edit_query_buffer(const char* file_name, std::string* query_buffer);
// Runs the raw text after \!, or an interactive shell when there is none; false
// only when the command processor or the command cannot start.
bool run_shell_command(const char* command_text);
