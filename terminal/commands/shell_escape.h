#pragma once
// Leaving the terminal for the editor (\e) or the shell (\!).

#include <string>

struct Terminal;

// Edits the file, or the query buffer through a temporary file; true when the
// edited text is in query_buffer.
bool edit_query_buffer(const Terminal& terminal, const char* file_name, std::string* query_buffer);
// Starts the user's editor on the file and waits; true when it ended with status 0.
bool run_editor(const Terminal& terminal, const char* file_name);
// Runs the raw text after \!, or an interactive shell when there is none; false
// only when the command processor or the command cannot start.
bool run_shell_command(const Terminal& terminal, const char* command_text);

// The shell command that starts the editor: the editor's text is a command line
// of its own ("emacs -nw"), the file name one quoted word.
std::string editor_command_line(const char* editor, const char* file_name);
// The text as one word for the shell.
std::string shell_quoted(const char* text);
