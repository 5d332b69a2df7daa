// brannock's command line from its option table: the parser, the usage text
// and both man pages' synopses agree with the table.

#include "manager/manager_options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

ManagerOptions parsed(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "brannock");
  return parse_manager_options(static_cast<int>(arguments.size()), arguments.data());
}

TEST(ManagerOptions, DataFolderInEveryFormAndWhatIsRefused) {
  using Action = ManagerOptions::Action;
  struct Case {
    std::vector<const char*> arguments;
    Action action;
    const char* data_folder;  // nullptr: none
    const char* refused;
  };
  const Case cases[] = {
      {{}, Action::Run, nullptr, ""},
      {{"--help"}, Action::Usage, nullptr, ""},
      {{"-D", "/srv/a"}, Action::Run, "/srv/a", ""},
      {{"-D/srv/a"}, Action::Run, "/srv/a", ""},
      {{"--data", "/srv/a"}, Action::Run, "/srv/a", ""},
      {{"--data=/srv/a"}, Action::Run, "/srv/a", ""},
      {{"--data", "/srv/a", "--help"}, Action::Usage, "/srv/a", ""},
      {{"--data"}, Action::NoValue, nullptr, "--data"},
      {{"-D"}, Action::NoValue, nullptr, "-D"},
      {{"--data="}, Action::NoValue, nullptr, "--data="},
      {{"--verbose"}, Action::Refused, nullptr, "--verbose"},
      {{"--help=x"}, Action::Refused, nullptr, "--help=x"},
      {{"-x"}, Action::Refused, nullptr, "-x"},
      {{"folder"}, Action::Refused, nullptr, "folder"},
  };
  for (const Case& c : cases) {
    const ManagerOptions options = parsed(c.arguments);
    SCOPED_TRACE(c.refused);
    EXPECT_EQ(options.action, c.action);
    EXPECT_EQ(options.data_folder.value_or("(none)"), c.data_folder ? c.data_folder : "(none)");
    EXPECT_EQ(options.refused_argument, c.refused);
  }
}

// The option names in the text: "-X" and "--name", as the usage text writes them.
std::set<std::string> option_names(const std::string& text) {
  std::set<std::string> names;
  static const std::regex option(R"((^|[ \[])(\\?-\\?-[a-z]+|\\?-[A-Z]))");
  for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it) {
    std::string name = (*it)[2];
    name.erase(std::remove(name.begin(), name.end(), '\\'), name.end());
    names.insert(name);
  }
  return names;
}

// Each row's names: its short one, when it has one, and its long one.
std::vector<std::set<std::string>> table_names() {
  std::vector<std::set<std::string>> rows;
  for (const ManagerOptionRow& row : manager_option_rows()) {
    std::set<std::string> names{std::string("--") + row.long_name};
    if (row.short_name != '\0') names.insert(std::string("-") + row.short_name);
    rows.push_back(names);
  }
  return rows;
}

// Every option the text names is the table's, and every row of the table is
// named in it by one of its names at least (a synopsis gives the short one).
void expect_the_tables_options(const std::string& text, const std::string& where) {
  const std::set<std::string> named = option_names(text);
  std::set<std::string> known;
  for (const std::set<std::string>& row : table_names()) {
    known.insert(row.begin(), row.end());
    bool found = false;
    for (const std::string& name : row) found = found || named.count(name) > 0;
    EXPECT_TRUE(found) << *row.rbegin() << " not in " << where;
  }
  for (const std::string& name : named) EXPECT_TRUE(known.count(name)) << name << " in " << where;
}

// The man page's section after the name: the synopsis.
std::string synopsis_of(const std::string& page) {
  std::ifstream file(std::string(KELM_SOURCE_DIR) + "/share/man/" + page);
  std::stringstream text;
  text << file.rdbuf();
  const std::string whole = text.str();
  const std::size_t begin = whole.find("\n.SH ", whole.find("\n.SH ") + 1);
  const std::size_t end = whole.find("\n.SH ", begin + 1);
  return whole.substr(begin, end - begin);
}

TEST(ManagerOptions, UsageTextAndManPagesNameTheTablesOptions) {
  const std::string usage = manager_usage();
  expect_the_tables_options(usage.substr(0, usage.find('\n')), "the usage line");
  // The option lines name both forms of each.
  std::set<std::string> all;
  for (const std::set<std::string>& row : table_names()) all.insert(row.begin(), row.end());
  EXPECT_EQ(option_names(usage.substr(usage.find("\n\n"))), all) << usage;
  for (const char* page : {"brannock.1", "ja/brannock.1"}) {
    expect_the_tables_options(synopsis_of(page), page);
  }
}

}  // namespace
