// Catalog names and patterns: the schema part, quoting and folding as the
// server reads names, over Shift_JIS text whose trail bytes equal letters.

#include "terminal/catalog/name_pattern.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct PatternCase {
  const char* text;
  bool qualified;
  std::optional<std::string> schema;
  std::string name;
};

TEST(NamePattern, SchemaPartQuotingAndFolding) {
  const std::vector<PatternCase> cases = {
      {"Foo", true, std::nullopt, "foo"},
      {"\"Foo\"", true, std::nullopt, "Foo"},
      {"販売.顧客", true, "販売", "顧客"},
      {"\"販売\".\"顧客\"", true, "販売", "顧客"},
      {"Sales.\"Big Orders\"", true, "sales", "Big Orders"},
      // A quoted part keeps its dot; "" in it is one quote.
      {"\"Mixed.Case\".\"Tab\"", true, "Mixed.Case", "Tab"},
      {"\"a\"\"b\".C", true, "a\"b", "c"},
      {"\"a.b\"", true, std::nullopt, "a.b"},
      // Only the first unquoted dot ends the schema part.
      {"a.b.c", true, "a", "b.c"},
      {"販売.", true, "販売", ""},
      {".x", true, "", "x"},
      // ア and ゾ end in the bytes of A and \: neither folds nor quotes anything.
      {"ア.ゾ", true, "ア", "ゾ"},
      {"\"ア\"", true, std::nullopt, "ア"},
      // Schemas and roles have no schema part: the dot is text.
      {"A.b", false, std::nullopt, "a.b"},
      {"\"X.Y\"", false, std::nullopt, "X.Y"},
      {"", true, std::nullopt, ""},
  };
  for (const PatternCase& c : cases) {
    SCOPED_TRACE(c.text);
    const NamePattern pattern =
        parse_name_pattern(c.text, c.qualified, pg_char_to_encoding("SJIS"));
    EXPECT_EQ(pattern.schema, c.schema);
    EXPECT_EQ(pattern.name, c.name);
  }
}

struct MatchCase {
  const char* text;
  bool qualified;
  std::optional<std::string> schema_match;
  std::string name_match;
};

// The expressions the lists match with: wildcards unquoted, quoted ones and a
// quoted dot literal, other expression characters as written, and a name
// without wildcards still matching the names it begins.
TEST(NamePattern, WildcardsBecomeExpressions) {
  const std::vector<MatchCase> cases = {
      {"販売.*", true, "販売", "(.*)$"},
      {"*.顧客", true, ".*", "顧客"},
      {"顧*", true, std::nullopt, "(顧.*)$"},
      {"\"A*\"", true, std::nullopt, "A\\*"},
      {"\"a?.b\".c", true, "a\\?\\.b", "c"},
      {"f?o", true, std::nullopt, "(f.o)$"},
      {"*", true, std::nullopt, "(.*)$"},
      {"Ab[cd]+", true, std::nullopt, "ab[cd]+"},
      {"x*.y", true, "x.*", "y"},
      // Schemas and roles: * and ? are wildcards there too, a dot is text.
      {"pg_*", false, std::nullopt, "(pg_.*)$"},
      {"a.b", false, std::nullopt, "a.b"},
      // ソ ends in the byte of a backslash and ア in that of A: a character each.
      {"ソ*ア", true, std::nullopt, "(ソ.*ア)$"},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.text);
    const NamePattern pattern =
        parse_name_pattern(c.text, c.qualified, pg_char_to_encoding("SJIS"));
    EXPECT_EQ(pattern.schema_match, c.schema_match);
    EXPECT_EQ(pattern.name_match, c.name_match);
    EXPECT_EQ(pattern.typed, c.text);
  }
  // The names as written keep the wildcards for the commands that look one up.
  EXPECT_EQ(parse_name_pattern("\"A*\"", true, pg_char_to_encoding("SJIS")).name, "A*");
}

}  // namespace
