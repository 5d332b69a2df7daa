// The quote-aware tokenizer behind \copy: a table of texts and the tokens they give.

#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "terminal/commands/copy_tokenizer.h"

namespace {

// A token as next_token reports it. quote is the quote character that enclosed it, or 0. position
// is a byte offset in the text and points behind an opening quote: in "alpha 'two words' omega"
// the quote is byte 6 and the token is at 7.
struct Token {
  std::string text;
  char quote;
  int position;
};

// The first four fields are passed on to next_token unchanged; a null quotes means that no
// character quotes.
struct TokenCase {
  const char* text;
  const char* delimiters;
  const char* quotes;
  char escape;
  std::vector<Token> tokens;
};

std::vector<Token> all_tokens(const TokenCase& row, int encoding) {
  std::vector<Token> tokens;
  const char* text = row.text;
  for (;;) {
    // Neither value is a result the cases expect, so an output that next_token leaves untouched
    // shows up as a mismatch.
    char quote = 'x';
    int position = -1;
    const char* token =
        next_token(text, row.delimiters, row.quotes, row.escape, &quote, &position, encoding);
    // A null text asks for the next token of the same text; passing the text again would start
    // over.
    text = nullptr;
    if (token == nullptr) break;
    tokens.push_back({token, quote, position});
    // Ends the loop at 21 tokens, so the size check fails instead of the test hanging.
    if (tokens.size() > 20) break;  // a tokenizer that never ends
  }
  return tokens;
}

TEST(NextToken, SplitsTextsIntoTokens) {
  const char* blanks = " \t\n\r";
  // The escape works just before a quote. 'a\b' keeps its backslash, and in 'c\\'d' the second
  // backslash goes with the quote it protects while the first stays. A quote inside a token is
  // plain text, so x'y z' splits at the blank.
  const std::vector<TokenCase> cases = {
      {"alpha 'two words' omega", " ", "'", '\\',
       {{"alpha", 0, 0}, {"two words", '\'', 7}, {"omega", 0, 18}}},
      {" \t a\t\tb \n", blanks, "'", '\\', {{"a", 0, 3}, {"b", 0, 6}}},
      {"   ", blanks, "'", '\\', {}},
      {"", blanks, "'", '\\', {}},
      {"'it\\'s' x", blanks, "'", '\\', {{"it's", '\'', 1}, {"x", 0, 8}}},
      {"'a\\b' 'c\\\\'d'", blanks, "'", '\\', {{"a\\b", '\'', 1}, {"c\\'d", '\'', 7}}},
      {"'' x", blanks, "'", '\\', {{"", '\'', 1}, {"x", 0, 3}}},
      {"'never closed x", blanks, "'", '\\', {{"never closed x", '\'', 1}}},
      {"\"a b\" 'c d'", blanks, "\"'", '\\', {{"a b", '"', 1}, {"c d", '\'', 7}}},
      {"'a b'", blanks, nullptr, '\\', {{"'a", 0, 0}, {"b'", 0, 3}}},
      {"x'y z'", blanks, "'", '\\', {{"x'y", 0, 0}, {"z'", 0, 4}}},
      // The second bytes of ソ and 表 equal the backslash: they escape nothing.
      {"'ソ' '表\\'x' ソ", blanks, "'", '\\',
       {{"ソ", '\'', 1}, {"表'x", '\'', 6}, {"ソ", 0, 13}}},
  };
  const int sjis = pg_char_to_encoding("SJIS");
  for (const TokenCase& row : cases) {
    SCOPED_TRACE(row.text);
    const std::vector<Token> tokens = all_tokens(row, sjis);
    // Must stop the test on a difference, since the loop uses one index for both vectors.
    ASSERT_EQ(tokens.size(), row.tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      EXPECT_EQ(tokens[i].text, row.tokens[i].text) << "token " << i;
      EXPECT_EQ(tokens[i].quote, row.tokens[i].quote) << "token " << i;
      EXPECT_EQ(tokens[i].position, row.tokens[i].position) << "token " << i;
    }
  }
}

TEST(NextToken, NewTextReplacesTheOldAndTheEndForgetsIt) {
  // Leaves "two" unread. The next call brings a new text, so "two" must not appear, and after the
  // end a further call still gives null.
  EXPECT_STREQ(next_token("one two", " ", nullptr, 0, nullptr, nullptr, 0), "one");
  EXPECT_STREQ(next_token("three four", " ", nullptr, 0, nullptr, nullptr, 0), "three");
  EXPECT_STREQ(next_token(nullptr, " ", nullptr, 0, nullptr, nullptr, 0), "four");
  EXPECT_EQ(next_token(nullptr, " ", nullptr, 0, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(next_token(nullptr, " ", nullptr, 0, nullptr, nullptr, 0), nullptr);
}

// Bytes of address space the process uses now.
std::size_t address_space_in_use() {
  unsigned long pages = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    // The first number in statm is the total program size in pages.
    if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Exits with 0 when a text too big to copy gives no tokens and drops the old copy.
[[noreturn]] void tokenize_without_memory() {
  // Leaves "words" pending, so that the last call can tell whether the old copy was dropped.
  next_token("held words", " ", nullptr, 0, nullptr, nullptr, 0);
  // Built before the limit is set, as this 64 MiB allocation could not succeed afterwards.
  const std::string text(64 << 20, 'x');
  // Leaves 16 MiB of room: enough for small allocations, too little for a copy of the 64 MiB text.
  const rlim_t limit = address_space_in_use() + (16 << 20);
  const rlimit cap{limit, limit};
  setrlimit(RLIMIT_AS, &cap);
  // The second call runs only if the first gave null; it would return "words" if the old text were
  // still held.
  const bool none = next_token(text.c_str(), " ", nullptr, 0, nullptr, nullptr, 0) == nullptr &&
                    next_token(nullptr, " ", nullptr, 0, nullptr, nullptr, 0) == nullptr;
  std::_Exit(none ? 0 : 1);
}

// The body runs in a child process, so the lowered memory limit ends with it and does not reach
// the other tests.
TEST(NextTokenDeathTest, TextThatCannotBeCopiedGivesNoTokens) {
  EXPECT_EXIT(tokenize_without_memory(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
