// Lines from streams: any length, NUL bytes, CRLF ends and Shift_JIS bytes.

#include "terminal/core/line_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "terminal/core/terminal_state.h"

namespace {

// Every line read_file_line gives for the bytes, and what went to stderr.
std::pair<std::vector<std::string>, std::string> read_all(const std::string& bytes) {
  FILE* stream = std::tmpfile();
  EXPECT_NE(stream, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
  std::rewind(stream);
  std::vector<std::string> lines;
  Terminal terminal;
  const StreamLineEndsScope one_input(terminal.input, stream);
  ::testing::internal::CaptureStderr();
  while (auto line = read_file_line(terminal.input, terminal.reporter, stream))
    lines.push_back(*line);
  std::string error = ::testing::internal::GetCapturedStderr();
  // End of input stays end of input.
  EXPECT_FALSE(read_file_line(terminal.input, terminal.reporter, stream).has_value());
  std::fclose(stream);
  return {lines, error};
}

TEST(LineInputTest, SplitsStreamsIntoLines) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::string long_line(5 << 20, 'x');
  const std::vector<Case> cases = {
      {"", {}},
      {"a\nb\n", {"a", "b"}},
      {"\n\nlast", {"", "", "last"}},
      // The first line's end decides: CR LF drops the CR before each LF,
      // LF alone keeps every CR as data.
      {"a\r\nb\r", {"a", "b\r"}},
      {"a\r\nb\nc\r\r\n", {"a", "b", "c\r"}},
      {"a\nb\r\nc\r\n\r\n", {"a", "b\r", "c\r", "\r"}},
      {"\r\n\r\n", {"", ""}},
      {"\n\r\n", {"", "\r"}},
      {std::string(1023, 'q') + "\n" + std::string(1024, 'r') + "\n" + std::string(1025, 's'),
       {std::string(1023, 'q'), std::string(1024, 'r'), std::string(1025, 's')}},
      {long_line + "\nnext\n", {long_line, "next"}},
      {"ソ表\\\n\x83\n", {"ソ表\\", "\x83"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 40));
    const auto [lines, error] = read_all(c.bytes);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(error, "");
  }
}

TEST(LineInputTest, DropsNulBytesAndSaysSo) {
  const auto [lines, error] = read_all(std::string("a\0b\nc\n\0", 7));
  EXPECT_EQ(lines, (std::vector<std::string>{"ab", "c"}));
  const std::string message = "入力行の NUL 文字を無視しました。\n";
  EXPECT_EQ(error, message + message);
}

TEST(LineInputTest, NulMessageNamesTheLineItIsIn) {
  FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  const std::string bytes("x\0\nok\nthird\0\n\0", 14);
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
  std::rewind(stream);
  Terminal terminal;
  terminal.run.program_name = "kelmj";
  terminal.input.file_name = "run.sql";
  terminal.input.stream = stream;
  terminal.input.line_number = 0;
  ::testing::internal::CaptureStderr();
  // Counted as the input loop counts: after each line read.
  while (read_file_line(terminal.input, terminal.reporter, stream)) ++terminal.input.line_number;
  const std::string error = ::testing::internal::GetCapturedStderr();
  const std::string message = "入力行の NUL 文字を無視しました。\n";
  EXPECT_EQ(error, "kelmj:run.sql:1: " + message + "kelmj:run.sql:3: " + message +
                       "kelmj:run.sql:4: " + message);
  EXPECT_EQ(terminal.input.line_number, 3u);
  std::fclose(stream);
}

}  // namespace
