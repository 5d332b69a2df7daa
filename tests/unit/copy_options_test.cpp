// What a \copy's options say about its data, read for the pumps.

#include "terminal/core/copy_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Checks the format and the quote and escape characters read from option text, parenthesised or in
// the older keyword form.
TEST(CopyOptions, ReadsTheFormatAndTheQuotes) {
  EXPECT_EQ(copy_options_format(" WITH (FORMAT csv, HEADER)"), CopyDataFormat::Csv);
  EXPECT_EQ(copy_options_format(" (format 'binary')"), CopyDataFormat::Binary);
  EXPECT_EQ(copy_options_format(" (format text, null 'csv')"), CopyDataFormat::Text);
  // The four quotes are a literal holding one quote; with no escape given, the escape follows it.
  const CopyDataRule doubled = copy_options_rule(" (format csv, quote '''')");
  EXPECT_EQ(doubled.quote, '\'');
  EXPECT_EQ(doubled.escape, '\'');
  // The closing force quote must not replace '|'.
  const CopyDataRule own = copy_options_rule(" csv quote as '|' escape '!' force quote *");
  EXPECT_EQ(own.quote, '|');
  EXPECT_EQ(own.escape, '!');
  EXPECT_TRUE(own.csv);
  EXPECT_FALSE(copy_options_rule(" (format text)").csv);
}

}  // namespace
