#pragma once
// Tab completion at the console: what the word before the cursor can become,
// from the command table, the SQL keywords, the current connection's catalog,
// the file system and the variables. The line editor calls it.

#include <cstddef>
#include <string>

#include "platform/line_editor.h"

struct Terminal;

// The lines of the statement typed before the line now read (the input loop's
// query buffer), which completion reads for the relations a statement names.
// Called before each line is read: the Tabs until the next call take the
// user's search_path as the first of them read it.
void completion_set_statement_start(const std::string& earlier_lines);
// What the word before the cursor can become for the terminal (its connection's
// catalog, its variables); Shift_JIS in and out.
LineCompletion complete_for_terminal(Terminal& terminal, const std::string& line,
                                     std::size_t cursor);
// Hands the line editor a completer for the terminal.
void attach_completion(Terminal& terminal);
