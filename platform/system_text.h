#pragma once
// The doors between the Shift_JIS core and the system's own text. Everything the
// terminal hands to the system as text (file names, shell and program command
// lines, the editor's file) or takes from it (arguments, what a program prints,
// an edited file) passes here, and only here, in the system's charset: the
// locale's codeset. File contents and console streams are not doors.

#include <optional>
#include <string>
#include <string_view>

// Shift_JIS text in the system's charset; none when a character has no form there.
std::optional<std::string> system_text_from_sjis(std::string_view text);
// The system's text as Shift_JIS; none when a character has no Shift_JIS form.
std::optional<std::string> sjis_from_system_text(std::string_view text);
