// The COPY statements of a query and how their data ends, as the server's
// grammar reads them.

#include "terminal/core/copy_statements.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <string>
#include <vector>

namespace {

// One letter per COPY: "-" not from STDIN, "t" text data, "c" CSV data with
// its quote and escape after it.
std::string summary(const std::string& query, bool standard_strings = true) {
  std::string out;
  for (const CopyStatement& copy :
       copy_statements(query, pg_char_to_encoding("SJIS"), standard_strings)) {
    if (!copy.from_stdin)
      out += "-";
    else if (!copy.rule.csv)
      out += "t";
    else
      out += std::string("c") + copy.rule.quote + copy.rule.escape;
    out += " ";
  }
  return out;
}

TEST(CopyStatements, FindsEachCopyAndHowItsDataIsRead) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"COPY t FROM STDIN", "t "},
      {"copy t (a, b) from stdin; SELECT 1; COPY (SELECT 1) TO STDOUT; COPY t FROM '/x'", "t - - "},
      {"COPY t FROM STDIN (FORMAT csv); COPY t FROM STDIN WITH (format 'csv', header)",
       "c\"\" c\"\" "},
      {"COPY t FROM STDIN WITH CSV HEADER QUOTE AS '|' ESCAPE '\\'", "c|\\ "},
      {"COPY t FROM STDIN (FORMAT csv, QUOTE '''', ESCAPE E'\\\\')", "c'\\ "},
      // A value that spells csv is no format, nor is a quoted name in capitals.
      {"COPY t FROM STDIN (NULL 'csv', DELIMITER ','); COPY t FROM STDIN (FORMAT \"CSV\")", "t t "},
      {"COPY t FROM STDIN WITH NULL AS 'csv'", "t "},
      {"COPY t FROM STDIN (FORMAT text) WHERE a = 'csv'", "t "},
      // Semicolons inside strings, quoted names, comments and bodies cut nothing.
      {"SELECT ';COPY t FROM STDIN', \";\" /* ; COPY */; -- COPY t FROM STDIN\nCOPY t FROM STDIN",
       "t "},
      {"COPY \"from\" FROM STDIN CSV; COPY s.\"to\" TO STDOUT", "c\"\" - "},
      {"SELECT 1", ""},
  };
  for (const auto& [query, expected] : cases) {
    SCOPED_TRACE(query);
    EXPECT_EQ(summary(query), expected);
  }
  // Without standard strings a backslash protects the quote after it.
  EXPECT_EQ(summary("SELECT 'a\\'; COPY x FROM STDIN'; COPY t FROM STDIN CSV", false), "c\"\" ");
  EXPECT_EQ(summary("SELECT 'a\\'; COPY t FROM STDIN CSV", true), "c\"\" ");
}

}  // namespace
