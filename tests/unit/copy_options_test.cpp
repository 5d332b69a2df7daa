// What a COPY's options say about its data: the COPY FROM STDIN a query is,
// and its options read for the pumps.

#include "terminal/core/copy_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(CopyOptions, FindsTheOptionsOfAQueryThatIsOneCopyFromStdin) {
  const std::vector<std::pair<const char*, std::optional<std::string>>> cases = {
      {"COPY t FROM STDIN WITH (FORMAT csv, HEADER)", " WITH (FORMAT csv, HEADER)"},
      {"copy 表 (a, b) from stdin csv;", " csv;"},
      {"COPY t FROM STDIN", ""},
      // A quoted name is no key word, and a query of several statements is not looked into.
      {"COPY \"from\" (\"stdin\") FROM 'stdin' csv", std::nullopt},
      {"COPY t FROM STDIN csv; SELECT 1", std::nullopt},
      {"COPY t TO STDOUT csv", std::nullopt},
      {"SELECT 'COPY t FROM STDIN csv'", std::nullopt},
  };
  for (const auto& [query, options] : cases)
    EXPECT_EQ(copy_from_stdin_options(query), options) << query;
}

TEST(CopyOptions, ReadsTheFormatAndTheQuotes) {
  EXPECT_EQ(copy_options_format(" WITH (FORMAT csv, HEADER)"), CopyDataFormat::Csv);
  EXPECT_EQ(copy_options_format(" (format 'binary')"), CopyDataFormat::Binary);
  EXPECT_EQ(copy_options_format(" (format text, null 'csv')"), CopyDataFormat::Text);
  const CsvQuoting doubled = copy_options_quoting(" (format csv, quote '''')");
  EXPECT_EQ(doubled.quote, '\'');
  EXPECT_EQ(doubled.escape, '\'');
  const CsvQuoting own = copy_options_quoting(" csv quote as '|' escape '!' force quote *");
  EXPECT_EQ(own.quote, '|');
  EXPECT_EQ(own.escape, '!');
}

}  // namespace
