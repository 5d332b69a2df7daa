#include "terminal/commands/command_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Which row a typed name reaches: the 2001 members by their first two letters
// (any run of their letters after them), today's by their name and the
// variants they take, each once and in any order.
TEST(CommandTable, DescribeNamesReachTheirRows) {
  struct Case {
    const char* typed;
    const char* row;  // null: no row, the one-letter retry describes a relation
  };
  const Case cases[] = {
      {"d", "d"},         {"d+", "d+"},      {"d+x", "d+"},     {"dt", "dt"},
      {"dtv+", "dt"},     {"dSi", "dS"},     {"dvt", "dv"},     {"dfoo", "df"},
      {"dT+", "dT"},      {"dl", "dl"},      {"dx", "dx"},      {"dx+", "dx"},
      {"dxS", nullptr},   {"dx++", nullptr}, {"dD", "dD"},      {"dDS+", "dD"},
      {"dD+S", "dD"},     {"dDSS", nullptr}, {"dF", "dF"},      {"dFd+", "dFd"},
      {"dFoo", nullptr},  {"dRp+", "dRp"},   {"dR", nullptr},   {"drds", "drds"},
      {"drds+", nullptr}, {"dAc+", "dAc"},   {"dAp+", nullptr}, {"dg+", "dg"},
      {"dn+", "dn"},      {"dq", nullptr},   {"dX", "dX"},      {"dX+", nullptr},
  };
  for (const Case& c : cases) {
    const CommandEntry* entry = find_command(c.typed);
    if (c.row == nullptr) {
      EXPECT_EQ(entry, nullptr) << c.typed << " reaches " << (entry ? entry->name : "");
    } else {
      ASSERT_NE(entry, nullptr) << c.typed;
      EXPECT_EQ(std::string(entry->name), c.row) << c.typed;
    }
  }
}

// So the order of the rows never decides between two of them.
TEST(CommandTable, EverySpellingOfARowReachesThatRow) {
  for (const CommandEntry& entry : command_table_rows()) {
    if (entry.family_members != nullptr) continue;
    for (const std::string& spelling : row_spellings(entry))
      EXPECT_EQ(find_command(spelling.c_str()), &entry) << spelling;
  }
}

TEST(CommandTable, SpellsARowWithItsVariants) {
  const auto spellings = [](const char* name) { return row_spellings(*find_command(name)); };
  EXPECT_EQ(spellings("dD"), (std::vector<std::string>{"dD", "dDS", "dD+", "dDS+"}));
  EXPECT_EQ(spellings("dx"), (std::vector<std::string>{"dx", "dx+"}));
  EXPECT_EQ(spellings("dX"), (std::vector<std::string>{"dX"}));
}

}  // namespace
