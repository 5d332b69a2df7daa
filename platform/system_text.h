#pragma once
// The doors between the Shift_JIS core and the system's own text. Everything the
// terminal hands to the system as text (file names, shell and program command
// lines, the environment, the editor's file) or takes from it (arguments, what a
// program prints, an edited file) passes here, and only here, in the system's
// charset: the locale's codeset, or KELM_SYSTEM_CHARSET when that is set. File
// contents are not doors; the console converts by the same charset (console.h).

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// Shift_JIS text in the system's charset; none when a character has no form there.
std::optional<std::string> system_text_from_sjis(std::string_view text);
// The system's text as Shift_JIS; none when a character has no Shift_JIS form.
std::optional<std::string> sjis_from_system_text(std::string_view text);

// The charset of what the doors carry in from the core and out to it (the
// client encoding in force, as iconv names it; null for Shift_JIS). Names and
// command lines the user typed are content; the console's calls set it
// (console_set_content_charset).
void system_text_set_content_charset(const char* charset);

// Content (in the content charset) shown inside the program's own Shift_JIS
// text, such as a script's name in a message: a character without a
// Shift_JIS form becomes '?'.
std::string sjis_from_content(std::string_view content);

// The program's own Shift_JIS text inside content, such as the title of a
// table of names: in the content charset ('?' for what has no form there).
std::string content_from_sjis(std::string_view sjis);

// Whether the system's charset is other than Shift_JIS, so that the doors convert.
bool system_text_converts();
// The charset the doors convert to, as iconv names it ("UTF-8", "EUC-JP"); the
// core's own "CP932" where nothing converts.
const std::string& system_charset();
// Whether the charset is the C/POSIX locale's ASCII: nothing converts there and
// a terminal shows Japanese as raw Shift_JIS.
bool system_charset_is_ascii();

// The lenient doors for names and command lines: a byte the conversion cannot
// take passes unchanged to the system (what it got before), and comes back from
// it as '?'.
std::string system_text_or_bytes(std::string_view sjis);
std::string sjis_or_marks(std::string_view system_text);

// Shift_JIS text in another charset named as iconv names it (a server's
// encoding); none when a character has no form there or iconv knows no such name.
std::optional<std::string> sjis_in_charset(std::string_view sjis, const char* charset);
// Text of such a charset as Shift_JIS; none when a character has no Shift_JIS form.
std::optional<std::string> sjis_from_charset(std::string_view text, const char* charset);

// Text of one charset in another, both named as iconv names them; none when a
// character has no form there or iconv knows either name not.
std::optional<std::string> text_in_charset(std::string_view text, const char* to, const char* from);
// Text of a charset as Shift_JIS, a character without a Shift_JIS form (or
// bytes the charset cannot read) as '?', never raw bytes.
std::string sjis_from_charset_or_marks(std::string_view text, const char* charset);

// The first character of the system's text that has no Shift_JIS form (its bytes
// in the system's charset); empty when every character has one.
std::string first_character_without_sjis(std::string_view system_text);

// A file of the system opened by its Shift_JIS name, as fopen does.
FILE* file_open(std::string_view sjis_name, const char* mode);
// The same for reading, where a folder, which opens but yields no data, is
// refused with EISDIR like any file that cannot be read.
FILE* file_open_to_read(std::string_view sjis_name);
