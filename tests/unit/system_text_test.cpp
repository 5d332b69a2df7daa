#include "platform/system_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Literals here are Shift_JIS (the build's execution charset); the system's
// texts are spelled in bytes.
constexpr const char* kSoHyouUtf8 = "\xE3\x82\xBD\xE8\xA1\xA8";  // ソ表
constexpr const char* kSoHyouEucJp = "\xA5\xBD\xC9\xBD";
constexpr const char* kEmojiUtf8 = "\xF0\x9F\x98\x80";  // no Shift_JIS form

class SystemTextTest : public ::testing::Test {
 protected:
  void TearDown() override { setenv("KELM_SYSTEM_CHARSET", "CP932", 1); }
  static void use(const char* charset) { setenv("KELM_SYSTEM_CHARSET", charset, 1); }
};

TEST_F(SystemTextTest, ConvertsBothWaysWhereTheCharsetIsNotShiftJis) {
  struct Row {
    const char* charset;
    std::string system_text;  // of "aソ表" in that charset
    bool converts;
    bool ascii;
  };
  const Row rows[] = {
      {"UTF-8", std::string("a") + kSoHyouUtf8, true, false},
      {"utf8", std::string("a") + kSoHyouUtf8, true, false},
      {"EUC-JP", std::string("a") + kSoHyouEucJp, true, false},
      {"SHIFT_JIS", "aソ表", false, false},
      {"CP932", "aソ表", false, false},
      {"ANSI_X3.4-1968", "aソ表", false, true},
      {"NO-SUCH-CHARSET", "aソ表", false, false},
  };
  for (const Row& row : rows) {
    use(row.charset);
    EXPECT_EQ(system_text_converts(), row.converts) << row.charset;
    EXPECT_EQ(system_charset_is_ascii(), row.ascii) << row.charset;
    EXPECT_EQ(system_text_from_sjis("aソ表"), std::optional<std::string>(row.system_text))
        << row.charset;
    EXPECT_EQ(sjis_from_system_text(row.system_text), std::optional<std::string>("aソ表"))
        << row.charset;
    EXPECT_EQ(system_text_or_bytes("aソ表"), row.system_text) << row.charset;
    EXPECT_EQ(sjis_or_marks(row.system_text), "aソ表") << row.charset;
  }
}

TEST_F(SystemTextTest, CharactersWithoutAFormAreRefusedOrMarked) {
  use("UTF-8");
  const std::string typed = std::string("a") + kEmojiUtf8 + "b";
  EXPECT_EQ(sjis_from_system_text(typed), std::nullopt);
  EXPECT_EQ(first_character_without_sjis(typed), kEmojiUtf8);
  EXPECT_EQ(first_character_without_sjis(kSoHyouUtf8), "");
  // One mark per character, not per byte.
  EXPECT_EQ(sjis_or_marks(typed), "a?b");
  // A lone lead byte is no character: the strict door refuses it, the lenient
  // one passes it on as it is.
  EXPECT_EQ(system_text_from_sjis("a\x81"), std::nullopt);
  EXPECT_EQ(system_text_or_bytes("a\x81"), "a\x81");
  // The Windows extensions have no EUC-JP form.
  use("EUC-JP");
  EXPECT_EQ(system_text_from_sjis("①"), std::nullopt);
}

TEST_F(SystemTextTest, AServerEncodingTakesTheSameConversion) {
  EXPECT_EQ(sjis_in_charset("ソ表", "UTF-8"), std::optional<std::string>(kSoHyouUtf8));
  EXPECT_EQ(sjis_in_charset("ソ表", "NO-SUCH-CHARSET"), std::nullopt);
}

TEST_F(SystemTextTest, FilesAreOpenedByTheirNameInTheSystemsCharset) {
  use("UTF-8");
  char folder[] = "/tmp/kelm_system_text_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string sjis_name = std::string(folder) + "/結果.txt";
  const std::string system_name = std::string(folder) + "/\xE7\xB5\x90\xE6\x9E\x9C.txt";
  FILE* stream = file_open(sjis_name, "w");
  ASSERT_NE(stream, nullptr);
  std::fclose(stream);
  EXPECT_EQ(std::remove(system_name.c_str()), 0);
  EXPECT_EQ(std::remove(folder), 0);
}

}  // namespace
