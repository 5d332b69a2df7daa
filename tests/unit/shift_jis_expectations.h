#pragma once
// Expectations on Shift_JIS bytes that read as Japanese when they fail: the
// bytes are compared as bytes, and a difference shows both sides whole,
// decoded from Shift_JIS (a byte that does not decode as an escape), with the
// lines that differ marked.
//   EXPECT_SJIS_EQ(expected, actual);

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace shift_jis_expectations {

// The text as UTF-8, for a person to read; undecodable bytes as \xNN.
inline std::string readable(const std::string& bytes) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return bytes;
  std::string text;
  std::size_t at = 0;
  while (at < bytes.size()) {
    // One character at a time: a pair when it decodes as one, else a byte.
    bool decoded = false;
    for (std::size_t length : {std::size_t{1}, std::size_t{2}}) {
      if (at + length > bytes.size()) break;
      std::string in = bytes.substr(at, length);
      char out[8];
      char* in_next = in.data();
      char* out_next = out;
      std::size_t in_left = length, out_left = sizeof out;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      if (iconv(cd, &in_next, &in_left, &out_next, &out_left) != static_cast<std::size_t>(-1) &&
          in_left == 0) {
        text.append(out, static_cast<std::size_t>(out_next - out));
        at += length;
        decoded = true;
        break;
      }
    }
    if (!decoded) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(bytes[at]));
      text += escape;
      ++at;
    }
  }
  iconv_close(cd);
  return text;
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Line by line: "  " for a line both have, "- " and "+ " where they differ.
inline std::string line_diff(const std::string& expected, const std::string& actual) {
  const std::vector<std::string> left = lines_of(expected), right = lines_of(actual);
  std::string diff;
  for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
    const bool has_left = i < left.size(), has_right = i < right.size();
    if (has_left && has_right && left[i] == right[i]) {
      diff += "  " + left[i] + "\n";
      continue;
    }
    if (has_left) diff += "- " + left[i] + "\n";
    if (has_right) diff += "+ " + right[i] + "\n";
  }
  return diff;
}

inline ::testing::AssertionResult shift_jis_equal(const char* expected_expression,
                                                  const char* actual_expression,
                                                  const std::string& expected,
                                                  const std::string& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  const std::string left = readable(expected), right = readable(actual);
  return ::testing::AssertionFailure()
         << actual_expression << " differs from " << expected_expression << "\n--- expected:\n"
         << left << "\n--- actual:\n"
         << right << "\n--- lines (- expected, + actual):\n"
         << line_diff(left, right);
}

}  // namespace shift_jis_expectations

#define EXPECT_SJIS_EQ(expected, actual) \
  EXPECT_PRED_FORMAT2(::shift_jis_expectations::shift_jis_equal, expected, actual)
