/*
 * Checks boolean_from_text against a table of texts: a whole word, or a prefix that fits one value
 * alone, gives that value in any letter case, while "o", which begins both on and off, gives none.
 */
#include "terminal/core/boolean_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(BooleanText, WordsAndTheirUniquePrefixesInAnyCase) {
  const struct {
    const char* text;
    std::optional<bool> value;
  } cases[] = {
      {"true", true}, {"T", true},    {"tRu", true}, {"false", false}, {"f", false}, {"on", true},
      {"ON", true},   {"off", false}, {"of", false}, {"yes", true},    {"y", true},  {"no", false},
      {"N", false},   {"1", true},    {"0", false},  {"o", {}},        {"", {}},     {"truex", {}},
      {"2", {}},      {"01", {}},     {" true", {}}, {"maybe", {}},    {"nope", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(boolean_from_text(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
