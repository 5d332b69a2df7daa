#include "platform/cp932_table.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <optional>
#include <string>

namespace {

// The console's conversion through iconv: '?' for a refused byte, an
// incomplete last character kept as it is.
std::string through_iconv(std::string input) {
  iconv_t converter = iconv_open("UTF-8", "CP932");
  std::string output;
  char* in = input.data();
  std::size_t in_left = input.size();
  while (in_left > 0) {
    char buffer[4096];
    char* out = buffer;
    std::size_t out_left = sizeof buffer;
    const std::size_t result = iconv(converter, &in, &in_left, &out, &out_left);
    output.append(buffer, static_cast<std::size_t>(out - buffer));
    if (result != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    if (errno == EINVAL) break;
    output.push_back('?');
    ++in;
    --in_left;
  }
  output.append(in, in_left);
  iconv_close(converter);
  return output;
}

// Every byte alone and every byte before every byte, so every lead byte meets
// every possible second byte; then texts that end inside a character.
TEST(Cp932Table, GivesWhatIconvGivesForEveryByteAndPair) {
  std::string all;
  for (int first = 0; first < 256; ++first) {
    all.push_back(static_cast<char>(first));
    all.push_back(' ');
    for (int second = 0; second < 256; ++second) {
      all.push_back(static_cast<char>(first));
      all.push_back(static_cast<char>(second));
      all.push_back(' ');
    }
  }
  const std::optional<std::string> tabled = cp932_to_utf8_by_table(all);
  ASSERT_TRUE(tabled.has_value());
  EXPECT_EQ(*tabled, through_iconv(all));

  for (const std::string& text :
       {std::string("a\x93\xfa\x96{"), std::string("a\x93\xfa\x96"), std::string("\x93"),
        std::string("\xff\x80\xa0\xb1"), std::string()})
    EXPECT_EQ(cp932_to_utf8_by_table(text).value_or("none"), through_iconv(text)) << text;
  EXPECT_EQ(cp932_to_utf8_by_table("\x93\xfa\x96{\x8c\xea").value_or(""),
            "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");  // 日本語
}

}  // namespace
