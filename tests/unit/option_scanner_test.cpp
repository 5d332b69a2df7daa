/*
 * Checks the reading of the command line at two levels: the letters and arguments the scanner
 * finds, and the exit code that parsing the whole line hands back. next_option_letter keeps its
 * place between calls in the global option_scan. Both tests therefore reset it before each argv;
 * otherwise a case would go on where the last one stopped.
 */
#include "terminal/app/startup_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "terminal/core/terminal_state.h"

namespace {

// A colon marks a letter that takes an argument, either the rest of its word or the next word.
constexpr const char* kLetters = "aAc:d:eEf:F:h:Hlno:p:P:qR:sStT:uU:v:VWxX?-";

// Scans argv from the start; each step is the letter, and its argument after '='.
std::string scan(std::vector<const char*> args, std::string* errors) {
  std::vector<char*> argv;
  for (const char* a : args) argv.push_back(const_cast<char*>(a));
  option_scan = OptionScanState{};
  testing::internal::CaptureStderr();
  std::string steps;
  int letter;
  const int argc = static_cast<int>(argv.size());
  while ((letter = next_option_letter(argc, argv.data(), kLetters)) != -1) {
    steps += static_cast<char>(letter);
    // After '?' the argument is not recorded, as no option was recognised.
    if (letter != '?' && option_scan.argument != nullptr)
      steps += std::string("=") + option_scan.argument + " ";
  }
  *errors = testing::internal::GetCapturedStderr();
  // The index of the first word not scanned: "-aq", "-c" and "SELECT 1" are words 1 to 3, which
  // gives "|4".
  steps += "|" + std::to_string(option_scan.next_index);
  return steps;
}

TEST(OptionScanner, BsdRules) {
  struct Case {
    std::vector<const char*> argv;
    const char* steps;
    const char* errors;
  } cases[] = {
      {{"kelmj", "-aq", "-c", "SELECT 1"}, "aqc=SELECT 1 |4", ""},
      {{"kelmj", "-dmydb", "-Ux"}, "d=mydb U=x |3", ""},
      {{"kelmj", "db", "-q"}, "|1", ""},                       // stops at a non-option
      {{"kelmj", "-a", "--help", "-q"}, "a|3", ""},            // "--..." ends the options
      {{"kelmj", "-", "x"}, "-|2", ""},                        // a lone "-" is the letter "-"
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

// The command line's ends come back as exit codes; nothing below main exits.
TEST(CommandLine, EndsOfTheRunAreReturned) {
  // An empty end means that the run goes on. That holds even with a third operand, while a bad
  // option, variable name or setting ends it with 1.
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
  };
  for (const Case& c : cases) {
    std::vector<char*> argv;
    for (const char* a : c.argv) argv.push_back(const_cast<char*>(a));
    option_scan = OptionScanState{};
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

}  // namespace
