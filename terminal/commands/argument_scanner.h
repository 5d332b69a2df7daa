#pragma once
// Reads the arguments of backslash commands.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct Terminal;

enum class ScanMode {
  ScanPlain = 0,
  ScanIdentifier = 1,
  ScanTarget = 2,
};

// The next argument from cursor (which advances), or none when no argument is left.
// quote_kind, when given, receives the opening quote byte of the argument or 0;
// parse_error, when given, whether the scan stopped at an unterminated quote
// (after reporting it) rather than at the end of the arguments.
// terminal: its encoding, its variables (":name") and where errors are reported.
std::optional<std::string> scan_argument(const Terminal& terminal, const char*& cursor,
                                         ScanMode mode, char* quote_kind = nullptr,
                                         bool* parse_error = nullptr);
// A database, user or other name as the server means it: an argument that
// scan_argument returned double-quoted (ScanPlain, quote kind '"') loses its
// quotes and each `""` inside becomes `"`, case kept; any other text comes
// back as it is. ScanIdentifier returns quoted names in this form already.
std::string dequoted_name(std::string_view argument, int encoding);
// Moves the cursor over the arguments as scan_argument would read them, up to
// the backslash of a next command or the end, but reads nothing: no variable
// is looked up and nothing back-quoted runs (a branch not taken).
void skip_arguments(const Terminal& terminal, const char*& cursor);
// The value of the inside of a single-quoted argument, escapes resolved.
std::string decode_quoted_text(const char* text, std::size_t length, int encoding);
