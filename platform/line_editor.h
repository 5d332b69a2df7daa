#pragma once
// The console's line editing, which the terminal leaves to the platform: GNU
// readline, loaded only when an interactive terminal asks for editing (a run
// of scripts, pipes or -c never pays for it), working in the console's own
// charset. Everything here takes and gives Shift_JIS.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Whether the following interactive reads go through the line editor. Turning
// it on loads the editing library; false, after a message, when it cannot be
// loaded (the reads then stay plain).
bool line_editor_enable(bool on);
// Starts opening the editing library on a thread of its own, for a run that
// will edit lines: the opening then overlaps the wait for the server, and
// line_editor_enable takes what it found.
void line_editor_load_early();
bool line_editor_enabled();
// Shows the Shift_JIS prompt and returns the edited line as Shift_JIS, without
// its newline; none at end of input. The line is not put into the history.
std::optional<std::string> line_editor_read(const char* prompt_cp932);

// The recall list of the editor (the up arrow), oldest first. An entry may
// hold line breaks (a statement typed over several lines).
void line_editor_history_add(const std::string& entry_cp932);
// The entries of a history file, oldest first, as Shift_JIS, each ended by a
// NUL byte (which no typed entry holds).
using LineHistoryLoader = std::function<std::string()>;
// Hands the editor the file's entries for later: the loader runs once, when
// they are first needed (the first key that does more than type text, or
// line_editor_history), so that a start costs nothing for a long history.
// They are converted to the console's charset in one pass and come before
// the entries added in the meantime.
void line_editor_history_load_later(LineHistoryLoader loader);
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
