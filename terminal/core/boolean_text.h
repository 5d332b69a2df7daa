#pragma once
// A text read as a boolean, the way \if reads its expression.

#include <optional>
#include <string_view>

// true, false, on, off, yes, no, 1 and 0, or any prefix of one of them that
// no other shares ("t", "of"), letter case ignored; none for anything else
// (the empty text and "o" among it).
std::optional<bool> boolean_from_text(std::string_view text);
