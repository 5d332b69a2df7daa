/*
 * Splits a typed object name into an optional schema and a name in one scan, tracking whether it
 * is inside quotes.
 */
#include "terminal/catalog/name_pattern.h"

#include <cstring>

#include "terminal/core/terminal_state.h"
#include "terminal/text/shift_jis.h"

NamePattern parse_name_pattern(const char* text, bool qualified, int encoding) {
  NamePattern pattern;
  std::string part;
  bool quoted = false;
  const char* end = text + std::strlen(text);
  // Stepped by whole characters: a Shift_JIS trail byte may equal a quote or a dot.
  for (const char* c = text; c < end;) {
    const std::size_t length = character_length(c, static_cast<std::size_t>(end - c), encoding);
    // Must come before the plain quote test, or the first of the two would end the quoting: "a""b"
    // has to yield a"b.
    if (quoted && *c == '"' && c[1] == '"') {
      part += '"';
      c += 2;
      continue;
    }
    if (*c == '"') {
      quoted = !quoted;
    } else if (!quoted && *c == '.' && qualified && !pattern.schema) {
      // Happens once, so later dots are text: a.b.c gives schema a and name b.c.
      pattern.schema = part;
      part.clear();
    } else if (!quoted && length == 1 && *c >= 'A' && *c <= 'Z') {
      part += static_cast<char>(*c - 'A' + 'a');
    } else {
      part.append(c, length);
    }
    c += length;
  }
  pattern.name = part;
  return pattern;
}
