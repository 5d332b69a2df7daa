// The Shift_JIS character rules: where a character ends, and where a cut may fall.

#include "terminal/text/shift_jis.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(ShiftJis, CharacterLength) {
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t length;
  } cases[] = {
      {"ASCII", "a\x82\xA0", 1},
      {"lead and valid trail", "\x82\xA0z", 2},                       // あ
      {"lead and the backslash byte", "\x83\x5C'", 2},                // ソ: 0x5C is no backslash
      {"lead and the backslash byte, then a quote", "\x95\x5C;", 2},  // 表
      {"lead and a byte that is no trail", "\x82\x20", 1},
      {"lead and 0x7F", std::string("\x82\x7F", 2), 1},
      {"lone lead at the end", "\x82", 1},
      {"half-width katakana alone", "\xB1\x82\xA0", 1},  // ｱ before あ
      {"half-width katakana before a trail-like byte", "\xDF\x40", 1},
      {"nothing available", "", 0},
  };
  const int sjis = shift_jis_encoding();
  for (const Case& c : cases) {
    EXPECT_EQ(character_length(c.bytes.data(), c.bytes.size(), sjis), c.length) << c.what;
    if (!c.bytes.empty()) {  // the NUL-terminated form never reads past the NUL
      EXPECT_EQ(character_length(c.bytes.c_str(), sjis), c.length) << c.what;
    }
  }
  // A lead byte before the NUL does not take the NUL as its trail.
  EXPECT_EQ(character_length("\x82", sjis), 1u);
  // Only what is available counts: a pair cut by the end is one byte.
  EXPECT_EQ(character_length("\x82\xA0", 1, sjis), 1u);
}

TEST(ShiftJis, BoundaryCutNeverSplitsACharacter) {
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t limit;
    std::size_t cut;
  } cases[] = {
      {"shorter than the limit", "ab", 5, 2},
      {"ASCII at the limit", "abcdef", 3, 3},
      {"limit inside a character", "a\x95\x5C", 2, 1},  // a表 cut at 2: before 表
      {"limit after a character",
       "a\x95\x5C"
       "b",
       3, 3},
      {"limit inside the second of two", "\x82\xA0\x82\xA2", 3, 2},
      {"half-width katakana are single", "\xB1\xB2\xB3", 2, 2},
      {"a lead before a byte that is no trail counts one", "\x82 a", 1, 1},
      {"a lead before an ASCII letter is a pair",
       "\x82"
       "a",
       1, 0},
  };
  const int sjis = shift_jis_encoding();
  for (const Case& c : cases) {
    EXPECT_EQ(boundary_cut(c.bytes.data(), c.bytes.size(), c.limit, sjis), c.cut) << c.what;
  }
}

}  // namespace
