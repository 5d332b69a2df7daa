#pragma once
// The history of what is typed at the console, kept from one run to the next
// in the file that HISTFILE names (~/.kelmj_history by default), at most
// HISTSIZE entries (500 by default). A statement typed over several lines is
// one entry. It is kept only while the line editor serves the console.

#include <string>
#include <vector>

struct InputHistory;
struct VariableStore;

// Whether a history is kept in this run.
bool input_history_kept(const InputHistory& history);
// Opens the history file at the interactive start; its entries go to the line
// editor's recall list when they are first needed. HISTFILE and HISTSIZE come
// from the variables; a file refused is warned about under the program's name.
void input_history_start(InputHistory& history, const VariableStore* variables,
                         const std::string& program_name);
// A line typed at the console; entry_complete when nothing of a statement is
// left open after it, so that the lines collected so far make one entry
// (unless HISTCONTROL, among the variables, leaves it out).
void input_history_note_line(InputHistory& history, const VariableStore* variables,
                             const std::string& line, bool entry_complete);
// Drops the lines of a statement not yet complete (an interrupt discarded it).
void input_history_drop_pending(InputHistory& history);
// Writes the history file (at every end of the interactive run); a failure
// is reported under the program's name.
void input_history_finish(InputHistory& history, const VariableStore* variables,
                          const std::string& program_name);
// The entries, oldest first, as Shift_JIS: the last HISTSIZE of the variables.
std::vector<std::string> input_history_entries(const InputHistory& history,
                                               const VariableStore* variables);
// Writes the entries as they are shown (each line of an entry on a line of its
// own) to the file of the Shift_JIS name; false, with errno, on failure.
bool input_history_write_shown(const InputHistory& history, const VariableStore* variables,
                               const char* file_name);
