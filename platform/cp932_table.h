#pragma once
// Shift_JIS (CP932) text in UTF-8 by a table of every character, filled once
// with iconv's own answer for each: for a long text (the history at start,
// hundreds of kilobytes) a fraction of what iconv costs, which spends about a
// hundred instructions on every byte, ASCII included. The result is byte for
// byte what the console's conversion through iconv gives: a byte iconv
// refuses becomes '?', an incomplete last character stays as it is.

#include <optional>
#include <string>
#include <string_view>

// None when iconv answered something the table cannot hold (the caller then
// converts through iconv itself).
std::optional<std::string> cp932_to_utf8_by_table(std::string_view text);
