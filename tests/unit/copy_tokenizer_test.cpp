// The quote-aware tokenizer behind \copy: a table of texts and the tokens they give.

#include "terminal/commands/copy_tokenizer.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs CopyTokenizer over tables of texts and compares each token, its quote character and its
// byte position with the expected row. The first table is drained through all_tokens; the second
// reads a dotted name with next_names and then one plain token, which shows where the name reader
// stopped. Each text gets its own tokenizer, because a tokenizer holds a reading position that
// moves with every call. The last test runs in a child process, since it lowers the memory limit
// of whatever process it runs in.
struct Token {
  std::string text;
  char quote;
  int position;
};

// Positions count bytes of the original text and point past an opening quote: in "alpha 'two
// words' omega" the quote is byte 6, so the token is at 7. Removed escapes still count: in 'it\'s'
// x the x is at 8. A backslash is dropped only before a quote, so a\b stays as it is and c\\'d
// becomes c\'d.
struct TokenCase {
  const char* text;
  const char* delimiters;
  const char* quotes;
  char escape;
  std::vector<Token> tokens;
};

std::vector<Token> all_tokens(const TokenCase& row, int encoding) {
  std::vector<Token> tokens;
  CopyTokenizer tokenizer(row.text, encoding);
  for (;;) {
    // Values no row expects, so a call that leaves its outputs unset shows up as a mismatch.
    char quote = 'x';
    int position = -1;
    const char* token = tokenizer.next(row.delimiters, row.quotes, row.escape, &quote, &position);
    // Only null means the end; the text '' gives an empty token that still counts.
    if (token == nullptr) break;
    tokens.push_back({token, quote, position});
    if (tokens.size() > 20) break;  // a tokenizer that never ends
  }
  return tokens;
}

TEST(CopyTokenizer, SplitsTextsIntoTokens) {
  const char* blanks = " \t\n\r";
  const std::vector<TokenCase> cases = {
      {"alpha 'two words' omega",
       " ",
       "'",
       '\\',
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
      {"'ソ' '表\\'x' ソ", blanks, "'", '\\', {{"ソ", '\'', 1}, {"表'x", '\'', 6}, {"ソ", 0, 13}}},
  };
  const int sjis = pg_char_to_encoding("SJIS");
  for (const TokenCase& row : cases) {
    SCOPED_TRACE(row.text);
    const std::vector<Token> tokens = all_tokens(row, sjis);
    // Stops the test on a count mismatch, because the loop below indexes both vectors by the same
    // i.
    ASSERT_EQ(tokens.size(), row.tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      EXPECT_EQ(tokens[i].text, row.tokens[i].text) << "token " << i;
      EXPECT_EQ(tokens[i].quote, row.tokens[i].quote) << "token " << i;
      EXPECT_EQ(tokens[i].position, row.tokens[i].position) << "token " << i;
    }
  }
}

// Calls on two tokenizers are interleaved, which would mix up their texts if the position were
// shared as in strtok.
TEST(CopyTokenizer, EachHoldsItsOwnCopyAndTheEndStaysTheEnd) {
  CopyTokenizer first("one two", 0);
  EXPECT_STREQ(first.next(" ", nullptr, 0), "one");
  CopyTokenizer second("three four", 0);
  EXPECT_STREQ(second.next(" ", nullptr, 0), "three");
  // The pointer is kept across a call on the other tokenizer and compared only afterwards, so that
  // call must not overwrite it.
  const char* two = first.next(" ", nullptr, 0);
  EXPECT_STREQ(second.next(" ", nullptr, 0), "four");
  EXPECT_STREQ(two, "two");
  EXPECT_EQ(first.next(" ", nullptr, 0), nullptr);
  EXPECT_EQ(first.next(" ", nullptr, 0), nullptr);
  EXPECT_EQ(CopyTokenizer(nullptr, 0).next(" ", nullptr, 0), nullptr);
}

// A quote opens a quoted part only at the start of a part, so ab"c.d splits into ab"c and d. A
// closing quote ends the name even without a blank: s."T"to leaves "to". A dot at either end gives
// an empty part, as in "s. t".
struct NamesCase {
  const char* text;
  std::vector<std::string> names;  // quoted ones in brackets
  const char* written;
  const char* rest;  // the next token after the names
};

TEST(CopyTokenizer, ReadsNamesJoinedOutsideQuotes) {
  const char* blanks = " \t\n\r";
  const std::vector<NamesCase> cases = {
      {"  t to f", {"t"}, "t", "to"},
      {"s.t to f", {"s", "t"}, "s.t", "to"},
      {"\"a.b\" to", {"[a.b]"}, "\"a.b\"", "to"},
      {"\"My S\".\"My.T\"\tto", {"[My S]", "[My.T]"}, "\"My S\".\"My.T\"", "to"},
      {"s.\"T\"to", {"s", "[T]"}, "s.\"T\"", "to"},
      {"\"say \\\"hi\\\"\".x y", {"[say \"hi\"]", "x"}, "\"say \\\"hi\\\"\".x", "y"},
      {"a.b.c", {"a", "b", "c"}, "a.b.c", nullptr},
      {"s. t", {"s", ""}, "s.", "t"},
      {".t", {"", "t"}, ".t", nullptr},
      {"ab\"c.d", {"ab\"c", "d"}, "ab\"c.d", nullptr},
      {"\"never closed. x", {"[never closed. x]"}, "\"never closed. x", nullptr},
      // The second bytes of 表 and ソ equal the backslash: they escape nothing.
      {"表.\"ソ\" x", {"表", "[ソ]"}, "表.\"ソ\"", "x"},
      {"\"表\\\"ソ\".t", {"[表\"ソ]", "t"}, "\"表\\\"ソ\".t", nullptr},
      {"   ", {}, "", nullptr},
  };
  const int sjis = pg_char_to_encoding("SJIS");
  for (const NamesCase& row : cases) {
    SCOPED_TRACE(row.text);
    CopyTokenizer tokenizer(row.text, sjis);
    std::string written;
    std::vector<std::string> names;
    for (const CopyTokenizer::NamePart& name :
         tokenizer.next_names(blanks, '"', '.', '\\', &written))
      names.push_back(name.quoted ? "[" + name.text + "]" : name.text);
    EXPECT_EQ(names, row.names);
    // For a blank text only the empty list of names is checked, not what was written.
    if (!row.names.empty()) {
      EXPECT_EQ(written, row.written);
    }
    const char* rest = tokenizer.next(blanks, nullptr, 0);
    if (row.rest == nullptr) {
      EXPECT_EQ(rest, nullptr);
    } else {
      EXPECT_STREQ(rest, row.rest);
    }
  }
}

// Bytes of address space the process uses now.
std::size_t address_space_in_use() {
  unsigned long pages = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    // The first number in statm is the total program size in pages; an unreadable value counts as
    // 0.
    if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Exits with 0 when a text too big to copy gives no tokens.
[[noreturn]] void tokenize_without_memory() {
  // The order matters: the 64 MiB text is allocated before usage is measured, so the limit already
  // includes it. The 16 MiB of headroom then cannot hold a second 64 MiB copy.
  const std::string text(64 << 20, 'x');
  const rlim_t limit = address_space_in_use() + (16 << 20);
  const rlimit cap{limit, limit};
  setrlimit(RLIMIT_AS, &cap);
  CopyTokenizer tokenizer(text.c_str(), 0);
  const bool none =
      tokenizer.next(" ", nullptr, 0) == nullptr && tokenizer.next(" ", nullptr, 0) == nullptr;
  // Leaves at once, without destructors or exit handlers that would have to run under the tight
  // limit.
  std::_Exit(none ? 0 : 1);
}

TEST(CopyTokenizerDeathTest, TextThatCannotBeCopiedGivesNoTokens) {
  EXPECT_EXIT(tokenize_without_memory(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
