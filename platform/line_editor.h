#pragma once
// The console's line editing, which the terminal leaves to the platform:
// GNU readline, working in the console's own charset, with an in-memory
// history of this session only.

#include <optional>
#include <string>

// Whether the following interactive reads go through the line editor.
void line_editor_enable(bool on);
bool line_editor_enabled();
// Shows the Shift_JIS prompt and returns the edited line as Shift_JIS, without
// its newline; none at end of input.
std::optional<std::string> line_editor_read(const char* prompt_cp932);
