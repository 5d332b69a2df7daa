// \copy arguments: every rule of the grammar and every parse error, and the
// COPY statements the requests turn into.

#include "terminal/commands/client_copy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "terminal/core/terminal_state.h"

namespace {

// The encoding is set before each test because the texts hold Shift_JIS characters whose second
// byte is 0x5C, which would read as a backslash if the bytes were taken one by one.
class ClientCopyTest : public ::testing::Test {
 protected:
  void SetUp() override { terminal.session.client_encoding = pg_char_to_encoding("SJIS"); }
  Terminal terminal;
};

// Builds the request a row expects. A file of nullopt means the standard stream, which differs
// from a file named "stdin"; likewise a null string of nullopt means no clause, while "" means an
// empty one.
ClientCopyRequest request(const char* table, std::optional<std::string> file, bool from,
                          bool oids = false, std::optional<std::string> delimiters = {},
                          std::optional<std::string> null_string = {}) {
  ClientCopyRequest made;
  made.table = table;
  made.file = std::move(file);
  made.from = from;
  made.oids = oids;
  made.delimiters = std::move(delimiters);
  made.null_string = std::move(null_string);
  return made;
}

// Takes the request by value and returns the changed copy, so it can wrap a call to request()
// inside a table row.
ClientCopyRequest in_schema(const char* schema, ClientCopyRequest request) {
  request.schema = schema;
  return request;
}

// Compares only the fields that request() and in_schema() can set. The program flag is not among
// them; it is checked with the rows of today's grammar.
void expect_same(const ClientCopyRequest& got, const ClientCopyRequest& want, const char* text) {
  EXPECT_EQ(got.table, want.table) << text;
  EXPECT_EQ(got.file, want.file) << text;
  EXPECT_EQ(got.from, want.from) << text;
  EXPECT_EQ(got.oids, want.oids) << text;
  EXPECT_EQ(got.delimiters, want.delimiters) << text;
  EXPECT_EQ(got.null_string, want.null_string) << text;
  EXPECT_EQ(got.schema, want.schema) << text;
}

struct ParseCase {
  const char* text;
  std::optional<ClientCopyRequest> request;  // none: refused with the error below
  // The default matters for accepted rows too: they must print nothing to stderr.
  const char* error = "";
};

TEST_F(ClientCopyTest, ParsesEveryFormOfTheArguments) {
  // Expected when the text ends where a word is still needed. Blank text such as "   " counts as
  // this, while a null or empty text is reported as missing arguments instead.
  const char* at_end = "\\copy: parse error at end of line\n";
  // Names keep their letter case, quoted or not; only keywords ignore it. A closing quote ends a
  // name even with no blank after it, as in s."t"to. An unquoted \N stays in the request with its
  // backslash, since escapes in the delimiter and null string are decoded later, when the
  // statement is built. An error names the word where reading stopped, so "s. t" reports 's.' and
  // "s..t" the whole word.
  const std::vector<ParseCase> cases = {
      {"mytab to out.txt", request("mytab", "out.txt", false)},
      {"MyTab from in.txt", request("MyTab", "in.txt", true)},
      {" \t MyTab\r\nFROM\tin.txt \n", request("MyTab", "in.txt", true)},
      {"\"My Tab\" to out.txt", request("My Tab", "out.txt", false)},
      {"\"say \\\"hi\\\"\" to f", request("say \"hi\"", "f", false)},
      {"表 to 表.txt", request("表", "表.txt", false)},
      // An unquoted dot separates the schema; a quoted one belongs to the name.
      {"public.t to f", in_schema("public", request("t", "f", false))},
      {"\"My Schema\".\"My.Tab\" from f", in_schema("My Schema", request("My.Tab", "f", true))},
      {"\"a.b\" to f", request("a.b", "f", false)},
      {"表.\"ソ\"\tto f", in_schema("表", request("ソ", "f", false))},
      {"s.\"t\"to f", in_schema("s", request("t", "f", false))},
      {"\"\" to f", request("", "f", false)},
      {"a.b.c to f", std::nullopt, "\\copy: parse error at 'a.b.c'\n"},
      {"s..t to f", std::nullopt, "\\copy: parse error at 's..t'\n"},
      {"s. t to f", std::nullopt, "\\copy: parse error at 's.'\n"},
      {".t to f", std::nullopt, "\\copy: parse error at '.t'\n"},
      // Keywords in any letter case; stdin and stdout in either direction.
      {"t WITH OIDS To Stdin", request("t", std::nullopt, false, true)},
      {"t from stdout", request("t", std::nullopt, true)},
      {"t to STDOUT", request("t", std::nullopt, false)},
      // A quoted stdin is a file of that name.
      {"t from 'stdin'", request("t", "stdin", true)},
      {"t to 'my file.txt'", request("t", "my file.txt", false)},
      {"t to 'it\\'s'", request("t", "it's", false)},
      {"t from f using delimiters ','", request("t", "f", true, false, ",")},
      {"t from f USING DELIMITERS |", request("t", "f", true, false, "|")},
      {"t from f using delimiters '\\''", request("t", "f", true, false, "'")},
      {"t from f with null as 'x'", request("t", "f", true, false, std::nullopt, "x")},
      {"t from f with null as ''", request("t", "f", true, false, std::nullopt, "")},
      {"t from f with null as \\N", request("t", "f", true, false, std::nullopt, "\\N")},
      // After "as" the null string may be missing; what follows it is ignored.
      {"t from f with null as", request("t", "f", true)},
      {"t from f with null as x trailing words", request("t", "f", true, false, std::nullopt, "x")},
      {"t with oids from stdin using delimiters ';' with null as 'N'",
       request("t", std::nullopt, true, true, ";", "N")},
      // Refusals.
      {nullptr, std::nullopt, "\\copy: 引数が足りません。\n"},
      {"", std::nullopt, "\\copy: 引数が足りません。\n"},
      {"   ", std::nullopt, at_end},
      {"t", std::nullopt, at_end},
      {"t from", std::nullopt, at_end},
      {"t into x", std::nullopt, "\\copy: parse error at 'into'\n"},
      {"t with", std::nullopt, at_end},
      {"t with null as x", std::nullopt, "\\copy: parse error at 'null'\n"},
      {"t with oids", std::nullopt, at_end},
      {"t from f using", std::nullopt, at_end},
      {"t from f using ','", std::nullopt, "\\copy: parse error at '',''\n"},
      {"t from f using delimiters", std::nullopt, at_end},
      {"t from f delimiters ','", std::nullopt, "\\copy: parse error at 'delimiters'\n"},
      {"t from f using delimiters , null as x", std::nullopt, "\\copy: parse error at 'null'\n"},
      {"t from f with", std::nullopt, at_end},
      {"t from f with oids", std::nullopt, "\\copy: parse error at 'oids'\n"},
      {"t from f with null", std::nullopt, at_end},
      {"t from f with null is x", std::nullopt, "\\copy: parse error at 'is'\n"},
      {"t from f using delimiters , with", std::nullopt, at_end},
  };
  for (const ParseCase& row : cases) {
    // One row has a null text, which cannot be printed as a string, so the failure messages need a
    // substitute.
    const char* label = row.text != nullptr ? row.text : "(none)";
    ::testing::internal::CaptureStderr();
    // Capturing starts just before the call and is ended right after it, so each row sees only its
    // own message and the next row can start a new capture.
    std::optional<ClientCopyRequest> got = parse_copy_arguments(terminal, row.text);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), row.error) << label;
    // An ASSERT, not an EXPECT: it ends the test when only one side has a request, so the line
    // below never dereferences an empty row.request.
    ASSERT_EQ(got.has_value(), row.request.has_value()) << label;
    if (got) expect_same(*got, *row.request, label);
  }
}

// Holds a ready-made request rather than text, so the statement builder is tested without the
// parser and can be given strings in the exact form wanted.
struct CommandCase {
  ClientCopyRequest request;
  std::string command;
};

TEST_F(ClientCopyTest, BuildsTheCopyStatement) {
  // Cutting comes before doubling so that the limit counts the bytes of the name itself. Thirty
  // letters and three quotes make 33 bytes; the cut to 32 leaves two quotes, which double to four,
  // and the closing quote makes the five seen in the row. Cutting afterwards could split a doubled
  // pair and leave the name unclosed.
  const std::vector<CommandCase> cases = {
      {request("mytab", "f", false), "COPY \"mytab\" TO STDOUT"},
      {request("MyTab", std::nullopt, true), "COPY \"MyTab\" FROM STDIN"},
      {request("t", "f", true, true, ",", "x"),
       "COPY \"t\" WITH OIDS FROM STDIN USING DELIMITERS ',' WITH NULL AS 'x'"},
      {request("t", "f", false, false, std::nullopt, ""), "COPY \"t\" TO STDOUT WITH NULL AS ''"},
      // The strings mean what their backslash escapes said: a tab, a backslash
      // and N, a quote, octal 101 (three digits at most), a form feed, N; a
      // zero byte ends the text, as does a backslash with nothing after it.
      {request("t", "f", false, false, "\\t", "\\\\N"),
       "COPY \"t\" TO STDOUT USING DELIMITERS '\t' WITH NULL AS '\\N'"},
      {request("t", "f", false, false, "\\'", "\\101\\1010\\f\\N\\000x"),
       "COPY \"t\" TO STDOUT USING DELIMITERS '''' WITH NULL AS 'AA0\fN'"},
      {request("t", "f", false, false, std::nullopt, "\\\\x\\"),
       "COPY \"t\" TO STDOUT WITH NULL AS '\\x'"},
      // The second byte of ソ is no escape; an escaped double-byte character stays whole.
      {request("t", "f", false, false, "ソt", "\\表n"),
       "COPY \"t\" TO STDOUT USING DELIMITERS 'ソt' WITH NULL AS '表n'"},
      // The name is cut to 32 bytes before its quotes are doubled.
      {request("abcdefghijabcdefghijabcdefghijXYZ", "f", false),
       "COPY \"abcdefghijabcdefghijabcdefghijXY\" TO STDOUT"},
      {request("abcdefghijabcdefghijabcdefghij\"\"\"", "f", false),
       "COPY \"abcdefghijabcdefghijabcdefghij\"\"\"\"\" TO STDOUT"},
      // Quotes cannot end the name or the literals early.
      {request("t\" TO STDOUT; DROP TABLE x; --", "f", false),
       "COPY \"t\"\" TO STDOUT; DROP TABLE x; --\" TO STDOUT"},
      {request("t", "f", true, false, "'; DROP TABLE x; --", "it's"),
       "COPY \"t\" FROM STDIN USING DELIMITERS '''; DROP TABLE x; --' WITH NULL AS 'it''s'"},
      // The second byte of 表 is a backslash; the name goes as it is.
      {request("表", "f", false), "COPY \"表\" TO STDOUT"},
  };
  for (const CommandCase& row : cases) {
    // The last argument is the number of bytes a name may keep: 32 here, so the 33-byte name
    // ending in XYZ loses its Z.
    EXPECT_EQ(copy_command_text(row.request, nullptr, terminal.session.client_encoding, 32),
              std::optional<std::string>(row.command))
        << row.command;
  }
}

TEST_F(ClientCopyTest, QuotesAndCutsEachNameAtTheServersLimit) {
  // With "yz" added this is 64 bytes, one more than the limit of 63, so the y stays and the z
  // goes.
  const std::string x62(62, 'x');
  std::string kana;  // 120 bytes whose second bytes are all 0x5C
  // Each round adds two characters of two bytes, so 30 rounds give 60 characters.
  for (int i = 0; i < 30; ++i) kana += "表ソ";
  // The leading "a" in the table name shifts the characters by one byte: 1 + 31 * 2 is exactly 63,
  // so the cut falls between two characters. The schema has no such byte and must stop at 62. Both
  // keep 31 double-byte characters, but only the schema shows that a character is not cut in half.
  const std::vector<CommandCase> cases = {
      {in_schema("public", request("t", "f", true)), "COPY \"public\".\"t\" FROM STDIN"},
      {in_schema("My\"S", request("a.b", "f", false)), "COPY \"My\"\"S\".\"a.b\" TO STDOUT"},
      {request((x62 + "yz").c_str(), "f", false), "COPY \"" + x62 + "y\" TO STDOUT"},
      // 63 bytes end inside the 32nd character: 31 characters are kept, and
      // the schema is cut on its own.
      {in_schema(kana.c_str(), request(("a" + kana).c_str(), "f", false)),
       "COPY \"" + kana.substr(0, 62) + "\".\"a" + kana.substr(0, 62) + "\" TO STDOUT"},
  };
  for (const CommandCase& row : cases) {
    EXPECT_EQ(copy_command_text(row.request, nullptr, terminal.session.client_encoding, 63),
              std::optional<std::string>(row.command))
        << row.command;
  }
}

// Today's grammar: what each form sends, every part but the names as written.
struct TodayCase {
  const char* text;
  const char* command;  // null: refused with the error below
  const char* error = "";
  bool program = false;
  // Here nullopt means that the file is not compared, not that the standard stream is expected.
  // Only rows that name a file check it.
  std::optional<std::string> file = std::nullopt;
};

TEST_F(ClientCopyTest, ReadsTodaysGrammarBesideTheOlderOne) {
  const char* at_end = "\\copy: parse error at end of line\n";
  // The target and direction are rewritten, with names quoted and the file or program replaced by
  // STDIN or STDOUT, while the options follow in their own spelling and letter case. A query is
  // kept as written: a parenthesis inside a quoted string, a quoted name or a $q$ string does not
  // close it. An older clause read first is rewritten in capitals, and options after it are passed
  // on as they are. A semicolon is accepted within quotes or as a bare delimiter, but refused
  // after the options.
  const std::vector<TodayCase> cases = {
      {"t from 'a.csv' with csv header", "COPY \"t\" FROM STDIN with csv header", "", false,
       "a.csv"},
      {"t to stdout with (format csv, header)", "COPY \"t\" TO STDOUT with (format csv, header)"},
      {"t from f (FORMAT csv, HEADER match, DELIMITER ';', NULL '', ENCODING 'UTF8')",
       "COPY \"t\" FROM STDIN (FORMAT csv, HEADER match, DELIMITER ';', NULL '', ENCODING "
       "'UTF8')"},
      {"t to f csv header delimiter as ';' null as '' quote '\"' escape '\\' force quote *",
       "COPY \"t\" TO STDOUT csv header delimiter as ';' null as '' quote '\"' escape '\\' "
       "force quote *"},
      {"t from f with binary freeze", "COPY \"t\" FROM STDIN with binary freeze"},
      {"t from f csv force not null a, b", "COPY \"t\" FROM STDIN csv force not null a, b"},
      // A query, a column list (attached or not), a schema.
      {"(SELECT 1, ';)' AS \"x)\" FROM t WHERE f(a) > 0) to 'x.csv' csv",
       "COPY (SELECT 1, ';)' AS \"x)\" FROM t WHERE f(a) > 0) TO STDOUT csv"},
      {"(SELECT $q$)$q$, E'\\')') TO STDOUT", "COPY (SELECT $q$)$q$, E'\\')') TO STDOUT"},
      {"s.t(a, \"B\") from stdin", "COPY \"s\".\"t\" (a, \"B\") FROM STDIN"},
      {"表 (列) from f csv", "COPY \"表\" (列) FROM STDIN csv"},
      // Programs and the process's own streams.
      {"t from program 'zcat x.gz' csv", "COPY \"t\" FROM STDIN csv", "", true, "zcat x.gz"},
      {"t to PROGRAM 'gzip > \\'a b\\''", "COPY \"t\" TO STDOUT", "", true, "gzip > 'a b'"},
      {"t from pstdin", "COPY \"t\" FROM STDIN"},
      {"t to pstdout csv", "COPY \"t\" TO STDOUT csv"},
      {"t from 'pstdin'", "COPY \"t\" FROM STDIN", "", false, "pstdin"},
      // The older clauses, then today's older options.
      {"t from f with null as '' csv header", "COPY \"t\" FROM STDIN WITH NULL AS '' csv header"},
      {"t from f using delimiters ;", "COPY \"t\" FROM STDIN USING DELIMITERS ';'"},
      // Refusals.
      {"t from program zcat", nullptr, "\\copy: parse error at 'zcat'\n"},
      {"t from program", nullptr, at_end},
      {"t from pstdout", nullptr, "\\copy: parse error at 'pstdout'\n"},
      {"t to pstdin", nullptr, "\\copy: parse error at 'pstdin'\n"},
      {"(SELECT 1 to f", nullptr, at_end},
      {"t (a to f", nullptr, at_end},
      {"t from f csv; DROP TABLE t", nullptr, "\\copy: parse error at '; DROP TABLE t'\n"},
      {"t from f with (format csv) ; x", nullptr, "\\copy: parse error at '; x'\n"},
      {"t from f with binery", nullptr, "\\copy: parse error at 'binery'\n"},
      {"t from f csvx", nullptr, "\\copy: parse error at 'csvx'\n"},
  };
  for (const TodayCase& row : cases) {
    ::testing::internal::CaptureStderr();
    // The same parser serves both grammars, so these rows and the older ones above must hold
    // together; a change made for one can break the other.
    std::optional<ClientCopyRequest> got = parse_copy_arguments(terminal, row.text);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), row.error) << row.text;
    // A null command marks a refusal. The result must agree with that before it is used.
    ASSERT_EQ(got.has_value(), row.command != nullptr) << row.text;
    // For a refused row the message compared above is all there is to check.
    if (!got) continue;
    // Parser and builder run one after the other here, so a mismatch can come from either. The
    // rows that build from a ready-made request help to tell which.
    EXPECT_EQ(copy_command_text(*got, nullptr, terminal.session.client_encoding, 63),
              std::optional<std::string>(row.command))
        << row.text;
    // The flag is compared for each accepted row, because the statement is the same for a program
    // and a file: both become STDIN or STDOUT.
    EXPECT_EQ(got->program, row.program) << row.text;
    if (row.file) {
      EXPECT_EQ(got->file, row.file) << row.text;
    }
  }
}

TEST_F(ClientCopyTest, TellsTheDataFormatFromTheOptions) {
  // The format comes from an option, in any letter case and quoted or not, and not from the mere
  // presence of the word: 'csv' as a null string leaves the format at Text. Without a format
  // option it is Text as well.
  const std::vector<std::pair<const char*, CopyDataFormat>> cases = {
      {"t from f", CopyDataFormat::Text},
      {"t from f with (format csv)", CopyDataFormat::Csv},
      {"t from f (FORMAT 'csv', header)", CopyDataFormat::Csv},
      {"t from f CSV HEADER", CopyDataFormat::Csv},
      {"t from f with binary", CopyDataFormat::Binary},
      {"t from f (format binary)", CopyDataFormat::Binary},
      {"t from f (format text, null 'csv')", CopyDataFormat::Text},
      {"t from f with null as 'csv'", CopyDataFormat::Text},
  };
  for (const auto& [text, format] : cases) {
    std::optional<ClientCopyRequest> got = parse_copy_arguments(terminal, text);
    // Stops the test before the dereference below if the text was refused.
    ASSERT_TRUE(got.has_value()) << text;
    EXPECT_EQ(copy_data_format(*got), format) << text;
  }
}

TEST_F(ClientCopyTest, TellsTheCsvQuotesFromTheOptions) {
  struct QuotingCase {
    const char* text;
    char quote, escape;
  };
  // The quote is '"' unless an option sets it, and the escape follows the quote unless it has an
  // option of its own: quote '|' alone gives '|' for both, while escape '!' alone leaves the quote
  // as it was. The word quote after force introduces columns, so in "force quote b quote '%'" only
  // the second one sets the character.
  const std::vector<QuotingCase> cases = {
      {"t from stdin csv", '"', '"'},
      {"t from stdin csv quote as '|'", '|', '|'},
      {"t from stdin (format csv, quote '|', escape '\\')", '|', '\\'},
      {"t from stdin csv escape '!' force quote a", '"', '!'},
      {"t to stdout csv force quote b quote '%'", '%', '%'},
  };
  for (const QuotingCase& row : cases) {
    std::optional<ClientCopyRequest> got = parse_copy_arguments(terminal, row.text);
    ASSERT_TRUE(got.has_value()) << row.text;
    const CopyDataRule quoting = copy_data_rule(*got);
    // Each row asks for csv, so the rule must say so as well as give the two characters.
    EXPECT_TRUE(quoting.csv) << row.text;
    EXPECT_EQ(quoting.quote, row.quote) << row.text;
    EXPECT_EQ(quoting.escape, row.escape) << row.text;
  }
}

}  // namespace
