/*
 * Compares a text with the beginnings of a fixed list of words and accepts it only if exactly one
 * fits, so adding a word can make a short form ambiguous.
 */
#include "terminal/core/boolean_text.h"

#include <strings.h>

namespace {

struct BooleanWord {
  const char* word;
  bool value;
};

constexpr BooleanWord kBooleanWords[] = {
    {"true", true}, {"false", false}, {"on", true}, {"off", false},
    {"yes", true},  {"no", false},    {"1", true},  {"0", false},
};

}  // namespace

std::optional<bool> boolean_from_text(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::optional<bool> found;
  int matches = 0;
  for (const BooleanWord& candidate : kBooleanWords) {
    const std::string_view word(candidate.word);
    if (text.size() > word.size() || strncasecmp(word.data(), text.data(), text.size()) != 0)
      continue;
    // The loop runs to the end: "o" fits "on" first, and only the later "off" makes the count 2.
    ++matches;
    found = candidate.value;
  }
  return matches == 1 ? found : std::nullopt;
}
