#include "terminal/app/startup_options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "terminal/core/terminal_state.h"
#include "terminal/output/help_texts.h"

namespace {

// A colon marks the letter before it as taking an argument, as in getopt.
constexpr const char* kLetters = "aAc:d:eEf:F:h:Hlno:p:P:qR:sStT:uU:v:VWxX?-";

// Scans argv from the start with `next` (one of the scanners); each step is
// the letter, and its argument after '='.
template <typename Next>
std::string scan_with(Next next, std::vector<const char*> args, std::string* errors) {
  std::vector<char*> argv;
  for (const char* a : args) argv.push_back(const_cast<char*>(a));
  OptionScanState state;
  testing::internal::CaptureStderr();
  std::string steps;
  int letter;
  while ((letter = next(state, static_cast<int>(argv.size()), argv.data())) != -1) {
    steps += static_cast<char>(letter);
    if (letter != '?' && state.argument != nullptr)
      steps += std::string("=") + state.argument + " ";
  }
  *errors = testing::internal::GetCapturedStderr();
  steps += "|" + std::to_string(state.next_index);
  return steps;
}

// next_option_letter: the BSD scanner's letters.
std::string scan(std::vector<const char*> args, std::string* errors) {
  return scan_with([](OptionScanState& state, int argc,
                      char** argv) { return next_option_letter(state, argc, argv, kLetters); },
                   std::move(args), errors);
}

TEST(OptionScanner, BsdRules) {
  struct Case {
    std::vector<const char*> argv;
    const char* steps;
    const char* errors;
  } cases[] = {
      {{"kelmj", "-aq", "-c", "SELECT 1"}, "aqc=SELECT 1 |4", ""},
      {{"kelmj", "-dmydb", "-Ux"}, "d=mydb U=x |3", ""},
      {{"kelmj", "db", "-q"}, "|1", ""},             // stops at a non-option
      {{"kelmj", "-a", "--help", "-q"}, "a|3", ""},  // "--..." ends the options
      {{"kelmj", "-", "x"}, "-|2", ""},              // a lone "-" is the letter "-"
      {{"kelmj", "-zq"}, "?q|2", "kelm: illegal option -- z\n"},
      {{"kelmj", "-a:"}, "a?|2", "kelm: illegal option -- :\n"},
      {{"kelmj", "-c"}, "?|2", "kelm: option requires an argument -- c\n"},
      {{"kelmj", "-?"}, "?|2", ""},
  };
  for (const Case& c : cases) {
    std::string errors;
    EXPECT_EQ(scan(c.argv, &errors), c.steps) << c.argv[1];
    EXPECT_EQ(errors, c.errors) << c.argv[1];
  }
}

// next_option: the letters as above, and the long forms of the table.
std::string scan_long(std::vector<const char*> args, std::string* errors) {
  return scan_with(
      [](OptionScanState& state, int argc, char** argv) { return next_option(state, argc, argv); },
      std::move(args), errors);
}

TEST(OptionScanner, LongFormsTakeTheirValueAfterAnEqualsSignOrAsTheNextArgument) {
  struct Case {
    std::vector<const char*> argv;
    const char* steps;
    const char* errors;
  } cases[] = {
      {{"kelmj", "--set=A=1", "--variable", "B=2", "-q"}, "v=A=1 v=B=2 q|5", ""},
      {{"kelmj", "--command=SELECT 1", "--file", "x.sql", "--file="},
       "c=SELECT 1 f=x.sql f= |5",
       ""},
      {{"kelmj", "--host", "h", "--port=5", "--username=u", "--dbname", "d"},
       "h=h p=5 U=u d=d |7",
       ""},
      {{"kelmj", "--quiet", "--echo-queries", "-1", "--single-transaction"}, "qe11|5", ""},
      {{"kelmj", "--output", "out.txt", "db"}, "o=out.txt |3", ""},
      // A unique start of a name will do; the whole name wins over a longer one.
      {{"kelmj", "--qu", "--no-k", "--set", "X"}, "qXv=X |5", ""},
      {{"kelmj", "--single", "-q"}, "?q|3", "kelm: オプション --single は曖昧です。\n"},
      {{"kelmj", "--no-such", "-q"}, "?q|3", "kelm: --no-such は無効なオプションです。\n"},
      {{"kelmj", "--quiet=yes"}, "?|2", "kelm: オプション --quiet は引数をとりません。\n"},
      {{"kelmj", "--file"}, "?|2", "kelm: オプション --file には引数が必要です。\n"},
      // A lone "--" ends the options; what follows is an argument.
      {{"kelmj", "-a", "--", "-q"}, "a|3", ""},
      {{"kelmj", "-a", "--help"}, "a?|3", ""},
  };
  for (const Case& c : cases) {
    std::string errors;
    EXPECT_EQ(scan_long(c.argv, &errors), c.steps) << c.argv[1];
    EXPECT_EQ(errors, c.errors) << c.argv[1];
  }
}

// The command line's ends come back as exit codes; nothing below main exits.
TEST(CommandLine, EndsOfTheRunAreReturned) {
  struct Case {
    std::vector<const char*> argv;
    std::optional<int> end;
  } cases[] = {
      {{"kelmj", "-V"}, 0},
      {{"kelmj", "-q", "-?"}, 0},
      {{"kelmj", "-z"}, 1},
      {{"kelmj", "-"}, 1},
      {{"kelmj", "-v", "a-b=1"}, 1},
      {{"kelmj", "-v", "a-b"}, 1},
      {{"kelmj", "-P", "nosuch=1"}, 1},
      {{"kelmj", "-q", "-v", "X=1", "db", "user", "extra"}, std::nullopt},
      {{"kelmj", "-q", "--he"}, 0},
      {{"kelmj", "--version"}, 0},
      {{"kelmj", "--help=x"}, 1},
      {{"kelmj", "--set", "a-b=1"}, 1},
      {{"kelmj", "--nosuch"}, 1},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv;
    for (const char* a : c.argv) argv.push_back(const_cast<char*>(a));
    OptionScanState state;
    Terminal terminal;
    terminal.run.program_name = "kelmj";
    StartupOptions options;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const std::optional<int> end =
        parse_command_line(terminal, static_cast<int>(argv.size()), argv.data(), options);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(end, c.end) << c.argv.back();
  }
}

// The options a text names: "-x" for a letter, "--name" for a long one.
using OptionNames = std::set<std::string>;

std::string read_source_file(const std::string& relative) {
  std::ifstream file(std::string(KELM_SOURCE_DIR) + "/" + relative, std::ios::binary);
  // ASSERT_TRUE would not compile in a function that returns a value. After a failure here the
  // text is empty.
  EXPECT_TRUE(file) << relative;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

OptionNames table_names(bool (*wanted)(const StartupOption&)) {
  OptionNames names;
  for (const StartupOption& option : startup_option_rows()) {
    if (wanted(option) && option.letter != '\0') names.insert(std::string("-") + option.letter);
  }
  return names;
}

bool listed(const StartupOption& option) { return option.listing == OptionListing::Everywhere; }

OptionNames long_names() {
  OptionNames names;
  for (const StartupOption& option : startup_option_rows()) {
    for (const char* name : {option.long_name, option.long_alias})
      if (name != nullptr) names.insert(std::string("--") + name);
  }
  return names;
}

// The first set is taken by value, so the caller's set stays as it was.
OptionNames with(OptionNames names, const OptionNames& more) {
  names.insert(more.begin(), more.end());
  return names;
}

// The usage text's option lines: "  -a  ...", one per option; with `long_forms`
// the names of its lines of long forms ("  --echo-all (-a)  --no-align (-A)").
OptionNames usage_names(bool long_forms = false) {
  testing::internal::CaptureStdout();
  print_usage();
  std::istringstream usage(testing::internal::GetCapturedStdout());
  OptionNames names;
  static const std::regex long_name(R"(--[a-z][a-z-]*)");
  for (std::string line; std::getline(usage, line);) {
    const bool long_line = line.compare(0, 4, "  --") == 0;
    if (long_line && long_forms) {
      for (std::sregex_iterator at(line.begin(), line.end(), long_name), end; at != end; ++at)
        names.insert(at->str());
    } else if (!long_line && !long_forms && line.size() > 3 && line.compare(0, 3, "  -") == 0) {
      names.insert(line.substr(2, 2));
    }
  }
  return names;
}

// The words the completion offers after "-", and the options it lets take an argument.
OptionNames completion_names(const std::string& script) {
  const std::size_t start = script.find("compgen -W '-");
  const std::size_t end = script.find('\'', start + 12);
  std::istringstream words(script.substr(start + 12, end - start - 12));
  OptionNames names;
  // A long form that takes a value is offered with its "=".
  for (std::string word; words >> word;)
    names.insert(word.ends_with('=') ? word.substr(0, word.size() - 1) : word);
  return names;
}

OptionNames completion_argument_names(const std::string& script) {
  std::smatch found;
  // Matches the script's case branch of the form -[letters]) ((i++)), where the letters in
  // brackets are the options followed by an argument.
  EXPECT_TRUE(std::regex_search(script, found, std::regex(R"(-\[(\w+)\]\) \(\(i\+\+\)\))")));
  OptionNames names;
  for (char letter : found[1].str()) names.insert(std::string("-") + letter);
  return names;
}

// A man page's OPTIONS section: the tags of its items (the line after .TP), and
// every option its other lines set in bold.
struct ManPageOptions {
  OptionNames tagged;
  OptionNames mentioned;
};

OptionNames roff_names(const std::string& line) {
  OptionNames names;
  static const std::regex option(R"(\\-(\\-[a-z][a-z\\-]*[a-z]|[A-Za-z0-9?]))");
  for (std::sregex_iterator at(line.begin(), line.end(), option), end; at != end; ++at) {
    const std::string name = (*at)[1];
    // Inside a long name each "-" is written "\\-" too.
    names.insert(name[0] == '\\'
                     ? "--" + std::regex_replace(name.substr(2), std::regex(R"(\\-)"), "-")
                     : "-" + name);
  }
  return names;
}

ManPageOptions man_page_options(const std::string& page) {
  // The pages are UTF-8, as man reads them.
  const std::string japanese_heading = reinterpret_cast<const char*>(u8".SH オプション");
  std::istringstream lines(page);
  ManPageOptions options;
  bool in_section = false;
  bool tag_next = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(".SH", 0) == 0) {
      // Any other heading ends the section, so options named elsewhere in the page do not count.
      in_section = line == ".SH OPTIONS" || line == japanese_heading;
      continue;
    }
    if (!in_section) continue;
    // tag_next still describes the line before, because it is updated last; moving that update up
    // would read the .TP line itself as the tag.
    if (tag_next) options.tagged.merge(roff_names(line));
    if (!tag_next && line.rfind(".B \\-", 0) == 0) options.mentioned.merge(roff_names(line));
    tag_next = line == ".TP";
  }
  return options;
}

// Every place that lists the options names each of the table's and nothing else.
TEST(StartupOptions, EveryListNamesTheOptionsOfTheTable) {
  const OptionNames everywhere = table_names(listed);
  EXPECT_EQ(usage_names(), everywhere);
  EXPECT_EQ(usage_names(true), long_names());

  const std::string completion = read_source_file("share/bash-completion/kelmj");
  EXPECT_EQ(completion_names(completion), with(everywhere, long_names()));
  EXPECT_EQ(completion_argument_names(completion), table_names([](const StartupOption& option) {
              return listed(option) && option.takes_argument;
            }));

  const OptionNames in_man_pages = table_names([](const StartupOption& option) {
    return listed(option) || option.listing == OptionListing::ManPages;
  });
  const OptionNames obsolete = table_names(
      [](const StartupOption& option) { return option.listing == OptionListing::Obsolete; });
  for (const char* page : {"share/man/kelmj.1", "share/man/ja/kelmj.1"}) {
    SCOPED_TRACE(page);
    const ManPageOptions options = man_page_options(read_source_file(page));
    EXPECT_EQ(options.tagged, with(in_man_pages, long_names()));
    for (const std::string& name : obsolete) EXPECT_EQ(options.mentioned.count(name), 1u) << name;
  }
}

}  // namespace
