#pragma once
// The console's line editing, which the terminal leaves to the platform: GNU
// readline, loaded only when an interactive terminal asks for editing (a run
// of scripts, pipes or -c never pays for it), working in the console's own
// charset. Everything here takes and gives Shift_JIS.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Whether the following interactive reads go through the line editor. Turning
// it on loads the editing library; false, after a message, when it cannot be
// loaded (the reads then stay plain).
bool line_editor_enable(bool on);
bool line_editor_enabled();
// Shows the Shift_JIS prompt and returns the edited line as Shift_JIS, without
// its newline; none at end of input. The line is not put into the history.
std::optional<std::string> line_editor_read(const char* prompt_cp932);

// The recall list of the editor (the up arrow), oldest first. An entry may
// hold line breaks (a statement typed over several lines).
void line_editor_history_add(const std::string& entry_cp932);
// Many entries at once (a history file at start): converted to the console's
// charset in one pass rather than one conversion each.
void line_editor_history_add_all(const std::vector<std::string>& entries_cp932);
std::vector<std::string> line_editor_history();

// What Tab offers for the word before the cursor: candidates replace the bytes
// from word_start to the cursor; a single one is followed by a blank when it
// ends a word (finished).
struct LineCompletion {
  std::size_t word_start = 0;
  std::vector<std::string> candidates;
  bool finished = true;
};
// The terminal's completer: the whole line and the cursor's byte offset, in
// Shift_JIS. Without one, Tab inserts a tab.
using LineCompleter = LineCompletion (*)(const std::string& line_cp932, std::size_t cursor);
void line_editor_set_completer(LineCompleter completer);
