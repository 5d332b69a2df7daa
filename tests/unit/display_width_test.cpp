// The columns of a text in each client encoding, and of a text split into pieces.

#include "terminal/output/display_width.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <clocale>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

std::string utf8_bytes(const char8_t* text) { return reinterpret_cast<const char*>(text); }

struct WidthCase {
  const char* encoding;
  const char* what;
  std::string text;
  std::size_t columns;
};

// Plain literals are Shift_JIS bytes here; u8 ones UTF-8; EUC-JP is spelled in bytes.
const WidthCase kWidthCases[] = {
    {"SJIS", "ASCII", "abc", 3},
    {"SJIS", "kana", "あいう", 6},
    {"SJIS", "kanji", "漢字", 4},
    {"SJIS", "half-width katakana", "ｱｲｳ", 3},
    {"SJIS", "a lead byte at the end", "a\x82", 2},
    {"UTF8", "ASCII", "abc", 3},
    {"UTF8", "kana, 9 bytes", utf8_bytes(u8"あいう"), 6},
    {"UTF8", "kanji", utf8_bytes(u8"漢字"), 4},
    {"UTF8", "half-width katakana, 3 bytes each", utf8_bytes(u8"ｱｲｳ"), 3},
    {"UTF8", "fullwidth letter", utf8_bytes(u8"Ａ"), 2},
    {"UTF8", "Latin letter of two bytes", utf8_bytes(u8"é"), 1},
    {"UTF8", "combining acute accent", utf8_bytes(u8"e\u0301"), 1},
    {"UTF8", "combining voiced sound mark", utf8_bytes(u8"か\u3099"), 2},
    {"UTF8", "zero width space", utf8_bytes(u8"a\u200Bb"), 2},
    {"UTF8", "emoji of 4 bytes", utf8_bytes(u8"😀"), 2},
    {"UTF8", "kanji outside the BMP", utf8_bytes(u8"𠮷"), 2},
    {"UTF8", "a line break and a tab count one each", "a\n\tb", 4},
    {"UTF8", "a byte that leads nothing",
     "a\xFF"
     "b",
     3},
    {"UTF8", "a character cut short", "\xE3\x81", 2},
    {"UTF8", "a lead byte before ASCII",
     "\xE3"
     "ab",
     3},
    {"EUC_JP", "ASCII", "abc", 3},
    {"EUC_JP", "kana", "\xA4\xA2\xA4\xA4\xA4\xA6", 6},                       // あいう
    {"EUC_JP", "kanji", "\xB4\xC1\xBB\xFA", 4},                              // 漢字
    {"EUC_JP", "half-width katakana (SS2)", "\x8E\xB1\x8E\xB2\x8E\xB3", 3},  // ｱｲｳ
    {"EUC_JP", "JIS X 0212 (SS3, 3 bytes)", "\x8F\xB0\xA1", 2},
    {"EUC_JP", "a lead byte at the end", "a\xA4", 2},
    {"EUC_JIS_2004", "half-width katakana (SS2)", "\x8E\xB1", 1},
    {"EUC_JIS_2004", "kanji", "\xB4\xC1", 2},
    {"SQL_ASCII", "bytes as they come", "\xE3\x81\x82", 3},
    {"LATIN1", "one column a byte", "caf\xE9", 4},
};

TEST(DisplayWidth, ColumnsInEachEncoding) {
  for (const WidthCase& c : kWidthCases) {
    const int encoding = pg_char_to_encoding(c.encoding);
    ASSERT_GE(encoding, 0) << c.encoding;
    EXPECT_EQ(DisplayWidth(encoding).of(c.text.data(), c.text.size()), c.columns)
        << c.encoding << ": " << c.what;
  }
}

// The byte count is the measure wherever it is the display's: the printer
// then takes the cell's length as it is.
TEST(DisplayWidth, CountsBytesWhereEveryCharacterTakesItsBytes) {
  for (const char* name : {"SJIS", "SHIFT_JIS_2004", "SQL_ASCII", "LATIN1", "WIN1252", "EUC_KR"})
    EXPECT_TRUE(DisplayWidth(pg_char_to_encoding(name)).counts_bytes()) << name;
  for (const char* name : {"UTF8", "EUC_JP", "EUC_JIS_2004", "EUC_TW", "GB18030"})
    EXPECT_FALSE(DisplayWidth(pg_char_to_encoding(name)).counts_bytes()) << name;
}

// Every piece boundary, in every character: the pieces add up to the whole,
// a character split between two counted once, with the second.
TEST(DisplayWidth, PiecesAddUpToTheWhole) {
  for (const WidthCase& c : kWidthCases) {
    const DisplayWidth width(pg_char_to_encoding(c.encoding));
    for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
      for (std::size_t second = cut; second <= c.text.size(); ++second) {
        PieceColumns pieces(width);
        std::size_t columns = pieces.add(c.text.data(), cut, false);
        columns += pieces.add(c.text.data() + cut, second - cut, false);
        columns += pieces.add(c.text.data() + second, c.text.size() - second, true);
        EXPECT_EQ(columns, c.columns)
            << c.encoding << ": " << c.what << ", cut at " << cut << " and " << second;
      }
    }
  }
  // A character the line ends inside of counts its bytes there, not on the next line.
  const DisplayWidth width(pg_char_to_encoding("UTF8"));
  PieceColumns pieces(width);
  EXPECT_EQ(pieces.add("a\xE3\x81", 3, true), 3u);
  EXPECT_EQ(pieces.add("b", 1, true), 1u);
}

// UTF-8 text is measured 16 bytes at a time: every character of three bytes,
// at every place in and across those windows, in short and long texts and
// beside characters of two and four bytes, takes its code point's columns.
TEST(DisplayWidth, EveryCharacterOfThreeBytesWhereverItStands) {
  const DisplayWidth width(pg_char_to_encoding("UTF8"));
  const std::string filler = "abcdefghijklmnopqrstuvwxyz0123456789";
  const std::string others = utf8_bytes(u8"é😀");  // 1 + 2 columns
  for (char32_t point = 0x800; point <= 0xFFFF; ++point) {
    const char character[] = {static_cast<char>(0xE0 | point >> 12),
                              static_cast<char>(0x80 | (point >> 6 & 0x3F)),
                              static_cast<char>(0x80 | (point & 0x3F))};
    const std::size_t columns = code_point_columns(point);
    for (std::size_t before = 0; before <= 17; before += point % 7 == 0 ? 1 : 6) {
      for (const std::size_t after : {std::size_t{0}, std::size_t{2}, std::size_t{13}}) {
        const std::string text =
            filler.substr(0, before) + std::string(character, 3) + filler.substr(0, after);
        ASSERT_EQ(width.of(text.data(), text.size()), before + columns + after)
            << std::hex << "U+" << static_cast<unsigned>(point) << std::dec << " after " << before;
      }
    }
    if (point % 61 == 0) {
      const std::string text = others + std::string(character, 3) + others + filler;
      ASSERT_EQ(width.of(text.data(), text.size()), 3 + columns + 3 + filler.size())
          << std::hex << "U+" << static_cast<unsigned>(point);
    }
  }
}

// The generated table against the C library's own measure under a UTF-8
// locale, code point by code point, where the library gives one at all
// (it gives none for controls and unassigned code points; we count them 1).
TEST(DisplayWidth, CodePointsAgreeWithTheCLibrary) {
  const std::string saved = std::setlocale(LC_CTYPE, nullptr);
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  std::size_t compared = 0;
  for (char32_t point = 1; point <= 0x10FFFF; ++point) {
    if (point >= 0xD800 && point <= 0xDFFF) continue;
    const int columns = ::wcwidth(static_cast<wchar_t>(point));
    if (columns < 0) {
      EXPECT_EQ(code_point_columns(point), 1u) << std::hex << "U+" << static_cast<unsigned>(point);
      continue;
    }
    ++compared;
    EXPECT_EQ(code_point_columns(point), static_cast<std::size_t>(columns))
        << std::hex << "U+" << static_cast<unsigned>(point);
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  EXPECT_GT(compared, 100000u);
}

}  // namespace
