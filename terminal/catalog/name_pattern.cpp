#include "terminal/catalog/name_pattern.h"

#include <cstring>

#include "terminal/core/terminal_state.h"
#include "terminal/text/shift_jis.h"

namespace {

// One part (schema or name) as it is read: its text and its expression.
struct PatternPart {
  std::string text;
  std::string match;
  bool wildcards = false;

  void add(const char* bytes, std::size_t length) {
    text.append(bytes, length);
    match.append(bytes, length);
  }
  // A quoted *, ? or . is the character itself to the expression too.
  void add_quoted(char c) {
    text += c;
    if (c == '*' || c == '?' || c == '.') match += '\\';
    match += c;
  }
  void add_wildcard(char c) {
    text += c;
    match += c == '*' ? ".*" : ".";
    wildcards = true;
  }
};

}  // namespace

NamePattern parse_name_pattern(const char* text, bool qualified, int encoding) {
  NamePattern pattern;
  pattern.typed = text;
  PatternPart part;
  bool quoted = false;
  const char* end = text + std::strlen(text);
  // Stepped by whole characters: a Shift_JIS trail byte may equal a quote or a dot.
  for (const char* c = text; c < end;) {
    const std::size_t length = character_length(c, static_cast<std::size_t>(end - c), encoding);
    if (quoted && *c == '"' && c[1] == '"') {
      part.add("\"", 1);
      c += 2;
      continue;
    }
    if (*c == '"') {
      quoted = !quoted;
    } else if (!quoted && *c == '.' && qualified && !pattern.schema) {
      pattern.schema = part.text;
      pattern.schema_match = part.match;
      pattern.wildcards = part.wildcards;
      part = PatternPart{};
    } else if (length == 1 && quoted) {
      part.add_quoted(*c);
    } else if (length == 1 && (*c == '*' || *c == '?')) {
      part.add_wildcard(*c);
    } else if (length == 1 && *c >= 'A' && *c <= 'Z') {
      const char lower = static_cast<char>(*c - 'A' + 'a');
      part.add(&lower, 1);
    } else {
      part.add(c, length);
    }
    c += length;
  }
  pattern.name = part.text;
  pattern.wildcards = pattern.wildcards || part.wildcards;
  // Without wildcards the name keeps matching the names it begins.
  pattern.name_match = part.wildcards ? "(" + part.match + ")$" : part.match;
  return pattern;
}
