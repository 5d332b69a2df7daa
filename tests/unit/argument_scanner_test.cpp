// Backslash-command arguments: every form, every mode, and Shift_JIS text whose
// trail bytes equal a backslash, a quote or a letter.

#include "terminal/commands/argument_scanner.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "terminal/core/terminal_state.h"

namespace {

// Feeds typed text to scan_argument, dequoted_name and decode_quoted_text and compares the results
// with tables of expected bytes. The fixture's terminal supplies what a scan depends on: the
// client encoding and the variables. scan_all repeats scan_argument on one cursor and returns the
// arguments with the leftover text and stderr. The later tests call the functions directly to
// check quote kinds, a null cursor, long input and decoding under a byte limit.
const char kParseError[] = "行末でパースエラーを検出しました。\n";

class ArgumentScannerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be set before a row is scanned: ソ is the bytes 0x83 0x5C, and a scanner that took the
    // second one for a backslash would break the character.
    terminal.session.client_encoding = pg_char_to_encoding("SJIS");
    // The blank shows that a substituted value is not split again: :SPACED yields the one argument
    // "a b".
    variable_set(terminal.variables.get(), "SPACED", "a b");
    variable_set(terminal.variables.get(), "TABLE", "表");
  }
  Terminal terminal;
};

struct ScanCase {
  const char* text;
  ScanMode mode;
  std::vector<std::string> arguments;
  const char* rest;  // where the cursor stops after the last argument
  const char* error = "";
};

// Scans until no argument is left; returns the arguments, the rest and stderr.
struct ScanOutcome {
  std::vector<std::string> arguments;
  std::string rest;
  std::string error;
};

// Scanning yields nothing at the end of the text, at a backslash command and on a parse error; the
// rest and the error tell these apart. With "foo \p" in ScanPlain the first call gives foo and the
// second gives nothing, leaving the cursor at \p.
ScanOutcome scan_all(const Terminal& terminal, const char* text, ScanMode mode) {
  ScanOutcome outcome;
  const char* cursor = text;
  ::testing::internal::CaptureStderr();
  // The condition tests the optional, not the string, so the empty argument from :UNSET is
  // collected and the loop goes on.
  while (auto argument = scan_argument(terminal, cursor, mode))
    outcome.arguments.push_back(*argument);
  outcome.error = ::testing::internal::GetCapturedStderr();
  outcome.rest = cursor;
  return outcome;
}

TEST_F(ArgumentScannerTest, ScansEveryFormInEveryMode) {
  const std::vector<ScanCase> cases = {
      {" \t\r\n ", ScanMode::ScanPlain, {}, ""},
      {"  \\p more", ScanMode::ScanPlain, {}, "\\p more"},
      {"foo\\p", ScanMode::ScanPlain, {"foo\\p"}, ""},
      {"foo \\p", ScanMode::ScanPlain, {"foo"}, "\\p"},
      {"one  two\tthree", ScanMode::ScanPlain, {"one", "two", "three"}, ""},
      {"'it\\'s'", ScanMode::ScanPlain, {"it's"}, ""},
      {"'a\\\\' b", ScanMode::ScanPlain, {"a\\", "b"}, ""},
      {"'a\\'", ScanMode::ScanPlain, {}, "", kParseError},
      {"'\\101' '\\0101' '\\0x41' '\\x41' '\\n'",
       ScanMode::ScanPlain,
       {"e", "A", "A", "x41", "\n"},
       ""},
      {"'Foo'", ScanMode::ScanIdentifier, {"Foo"}, ""},
      {"Foo \"Foo\" \"a\\\"B\"", ScanMode::ScanIdentifier, {"foo", "Foo", "a\\\"B"}, ""},
      {"\"a b\"x", ScanMode::ScanPlain, {"\"a b\"", "x"}, ""},
      // A doubled quote inside a quoted name is one quote and does not end it.
      {"\"a\"\"b\" \"\"\"\"\"\" x", ScanMode::ScanPlain, {"\"a\"\"b\"", "\"\"\"\"\"\"", "x"}, ""},
      {"\"a\"\"b\" \"\"\"\"\"\" \"Mixed\"\"\" \"\"",
       ScanMode::ScanIdentifier,
       {"a\"b", "\"\"", "Mixed\"", ""},
       ""},
      {"-reuse-previous=on \"dbname='a\"\"b'\"",
       ScanMode::ScanPlain,
       {"-reuse-previous=on", "\"dbname='a\"\"b'\""},
       ""},
      {"\"a\"\"", ScanMode::ScanPlain, {}, "", kParseError},
      {"\"a b", ScanMode::ScanPlain, {}, "", kParseError},
      {"x \"open \\p", ScanMode::ScanIdentifier, {"x"}, "", kParseError},
      {":UNSET :SPACED :TABLE", ScanMode::ScanPlain, {"", "a b", "表"}, ""},
      {":SPACED\\p", ScanMode::ScanPlain, {""}, ""},
      {":SPA'CED", ScanMode::ScanPlain, {""}, ""},
      // Whether a variable is set; a test that is not one reads as a name.
      {":{?SPACED} :{?UNSET}x :{?A-B} :{?",
       ScanMode::ScanPlain,
       {"TRUE", "FALSE", "x", "", ""},
       ""},
      {"`printf 'hi\\n'` `true` `printf 'a\\nb\\n\\n'`",
       ScanMode::ScanPlain,
       {"hi", "", "a\nb\n"},
       ""},
      {"`echo open", ScanMode::ScanPlain, {}, "", kParseError},
      {"`printf 'a\\0b\\n'`", ScanMode::ScanPlain, {"a"}, ""},  // the output ends at a NUL
      {"|sort -r \\p", ScanMode::ScanTarget, {"|sort -r \\p"}, ""},
      {"|sort -r", ScanMode::ScanPlain, {"|sort", "-r"}, ""},
      {"file |x", ScanMode::ScanTarget, {"file", "|x"}, ""},
      // Shift_JIS: ソ and 表 end in 0x5C, ア in 0x41 ('A'), チ in 0x60 (a back quote).
      {"ソ表 \\q", ScanMode::ScanPlain, {"ソ表"}, "\\q"},
      {"'ソ' \"表\"", ScanMode::ScanPlain, {"ソ", "\"表\""}, ""},
      {"\"ソ\" 'ソ\\n'", ScanMode::ScanIdentifier, {"ソ", "ソ\n"}, ""},
      {"アイ ABCア", ScanMode::ScanIdentifier, {"アイ", "abcア"}, ""},
      {"`echo 'チ'`", ScanMode::ScanPlain, {"チ"}, ""},
      // A lead byte with nothing after it stands alone.
      {"abc\x83", ScanMode::ScanIdentifier, {"abc\x83"}, ""},
      {"\"\x83", ScanMode::ScanPlain, {}, "", kParseError},
      {"'\x83", ScanMode::ScanPlain, {}, "", kParseError},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.text);
    const ScanOutcome outcome = scan_all(terminal, c.text, c.mode);
    EXPECT_EQ(outcome.arguments, c.arguments);
    EXPECT_EQ(outcome.rest, c.rest);
    EXPECT_EQ(outcome.error, c.error);
  }
}

TEST_F(ArgumentScannerTest, DequotedNamesAreTheServersNames) {
  // A word not enclosed in a pair of double quotes comes back unchanged, be it a lone quote or an
  // unclosed name. Of the four quotes in """" the outer two go and the inner two become one.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"\"MixedCase\"", "MixedCase"},
      {"\"a\"\"b\"", "a\"b"},
      {"\"\"\"\"", "\""},
      {"\"dbname='a\"\"b'\"", "dbname='a\"b'"},
      {"MixedCase", "MixedCase"},
      {"\"", "\""},
      {"\"\"", ""},
      {"\"ソ\"\"表\"", "ソ\"表"},
      {"\"x\"\"\"\"y\"", "x\"\"y"},
      {"\"unclosed", "\"unclosed"},
  };
  for (const auto& [argument, name] : cases) {
    SCOPED_TRACE(argument);
    EXPECT_EQ(dequoted_name(argument, terminal.session.client_encoding), name);
  }
  // As a command reads it: the quote kind tells a quoted name from a bare one.
  const char* cursor = "\"a\"\"b\" rest";
  char kind = 0;
  const auto word = scan_argument(terminal, cursor, ScanMode::ScanPlain, &kind);
  ASSERT_TRUE(word.has_value());
  EXPECT_EQ(kind, '"');
  EXPECT_EQ(dequoted_name(*word, terminal.session.client_encoding), "a\"b");
  EXPECT_STREQ(cursor, " rest");
}

TEST_F(ArgumentScannerTest, ReportsTheQuoteKindOfEachArgument) {
  const std::vector<std::pair<const char*, char>> cases = {
      {"\"x\"", '"'}, {"'x'", '\''}, {"`true`", '`'}, {"x", 0}, {":SPACED", 0}, {"|x", 0},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    const char* cursor = text;
    // Starts from a value no row expects, so a 0 must have been written by the scan and not left
    // over.
    char kind = 'z';
    ASSERT_TRUE(scan_argument(terminal, cursor, ScanMode::ScanTarget, &kind).has_value());
    EXPECT_EQ(kind, expected);
  }
  const char* cursor = "   ";
  char kind = 'z';
  // Finding no argument still resets kind, so a reused variable does not keep an earlier one.
  EXPECT_FALSE(scan_argument(terminal, cursor, ScanMode::ScanPlain, &kind).has_value());
  EXPECT_EQ(kind, 0);
}

// Read over as the scanner reads, up to the next command, without looking up
// a variable or running a back quote.
TEST_F(ArgumentScannerTest, SkippingReadsNothing) {
  const struct {
    const char* text;
    const char* rest;
  } cases[] = {
      {" `touch never` :SPACED 'a \\p' \"b \\p\" w\\x \\endif", "\\endif"},
      {" 'open \\endif", ""},
      {" `open \\endif", ""},
      {" ソ表 \\q", "\\q"},
  };
  for (const auto& c : cases) {
    const char* cursor = c.text;
    skip_arguments(terminal, cursor);
    EXPECT_STREQ(cursor, c.rest) << c.text;
  }
}

TEST_F(ArgumentScannerTest, NoTextYieldsNoArgument) {
  const char* cursor = nullptr;
  EXPECT_FALSE(scan_argument(terminal, cursor, ScanMode::ScanPlain).has_value());
}

TEST_F(ArgumentScannerTest, ReadsLongArgumentsWhole) {
  const std::string word(3 << 20, 'w');
  const std::string text = word + " '" + word + "'";
  const char* cursor = text.c_str();
  EXPECT_EQ(scan_argument(terminal, cursor, ScanMode::ScanPlain), word);
  EXPECT_EQ(scan_argument(terminal, cursor, ScanMode::ScanPlain), word);
  EXPECT_FALSE(scan_argument(terminal, cursor, ScanMode::ScanPlain).has_value());
}

TEST_F(ArgumentScannerTest, LongCommandOutputIsKept) {
  // The zero bytes are turned into x because command output is cut at the first NUL.
  const char* cursor = "`head -c 100000 /dev/zero | tr '\\0' x`";
  EXPECT_EQ(scan_argument(terminal, cursor, ScanMode::ScanPlain), std::string(100000, 'x'));
}

TEST_F(ArgumentScannerTest, DecodesEscapesWithinTheGivenLength) {
  struct DecodeCase {
    std::string text;
    // Counted in bytes, and may end inside an escape or a two-byte character: 表 with length 1
    // yields its lead byte 0x95 alone.
    std::size_t length;
    std::string value;
  };
  // A zero byte ends the value, whether escaped or present in the text. \08 gives nothing because
  // 8 is no octal digit and the number read is 0; \0365 is octal for 245, which is 0xF5.
  const std::vector<DecodeCase> cases = {
      {"\\n\\t\\b\\r\\f", 10, "\n\t\b\r\f"},
      {"\\x\\\\\\'", 6, "x\\'"},
      {"\\101\\0101\\0x41\\0X41", 19, "eAAA"},
      {"\\041!", 5, "!!"},
      {"\\08", 3, ""},
      {"\\0365", 5, "\xF5"},
      {"\\321", 4, "A"},  // 321 keeps its lowest eight bits
      {"a\\0b", 4, "a"},
      {"a\\", 2, "a"},
      {"\\101", 3, "\n"},  // the number ends with the given length
      {"abcdef", 3, "abc"},
      {std::string("ab\0cd", 5), 5, "ab"},
      {"\\ソ表", 5, "ソ表"},
      {"ソ\\n", 4, "ソ\n"},
      {"表", 1, "\x95"},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(decode_quoted_text(c.text.c_str(), c.length, pg_char_to_encoding("SJIS")), c.value);
  }
}

}  // namespace
