// The quote-aware tokenizer behind \copy: a table of texts and the tokens they give.

#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <string>
#include <vector>

#include "terminal/core/input_loop.h"

namespace {

struct Token {
  std::string text;
  char quote;
  int position;
};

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
    char quote = 'x';
    int position = -1;
    const char* token =
        next_token(text, row.delimiters, row.quotes, row.escape, &quote, &position, encoding);
    text = nullptr;
    if (token == nullptr) break;
    tokens.push_back({token, quote, position});
    if (tokens.size() > 20) break;  // a tokenizer that never ends
  }
  return tokens;
}

TEST(NextToken, SplitsTextsIntoTokens) {
  const char* blanks = " \t\n\r";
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
    ASSERT_EQ(tokens.size(), row.tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      EXPECT_EQ(tokens[i].text, row.tokens[i].text) << "token " << i;
      EXPECT_EQ(tokens[i].quote, row.tokens[i].quote) << "token " << i;
      EXPECT_EQ(tokens[i].position, row.tokens[i].position) << "token " << i;
    }
  }
}

TEST(NextToken, NewTextReplacesTheOldAndTheEndForgetsIt) {
  EXPECT_STREQ(next_token("one two", " ", nullptr, 0, nullptr, nullptr, 0), "one");
  EXPECT_STREQ(next_token("three four", " ", nullptr, 0, nullptr, nullptr, 0), "three");
  EXPECT_STREQ(next_token(nullptr, " ", nullptr, 0, nullptr, nullptr, 0), "four");
  EXPECT_EQ(next_token(nullptr, " ", nullptr, 0, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(next_token(nullptr, " ", nullptr, 0, nullptr, nullptr, 0), nullptr);
}

}  // namespace
