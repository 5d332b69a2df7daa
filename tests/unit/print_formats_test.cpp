// The format table against what lists the formats outside the program: the
// bash completion of -P format=.

#include "terminal/output/print_formats.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// Returns the words between the quotes after "compgen -P format= -W", split at white space. A file
// that cannot be opened or has no such call gives an empty set, which equals no table that has
// rows.
std::set<std::string> completion_formats() {
  std::ifstream file(std::string(KELM_SOURCE_DIR) + "/share/bash-completion/kelmj");
  std::stringstream text;
  text << file.rdbuf();
  const std::string script = text.str();
  std::smatch words;
  static const std::regex format_words(R"(compgen -P format= -W '([^']*)')");
  if (!std::regex_search(script, words, format_words)) return {};
  std::set<std::string> names;
  std::istringstream list(words[1].str());
  for (std::string name; list >> name;) names.insert(name);
  return names;
}

TEST(PrintFormats, TheBashCompletionOffersEveryFormatOfTheTable) {
  std::set<std::string> table;
  for (const PrintFormatRow& row : print_format_rows()) table.insert(row.name);
  // Sets compare without order, and a format missing on either side fails.
  EXPECT_EQ(completion_formats(), table);
}

}  // namespace
