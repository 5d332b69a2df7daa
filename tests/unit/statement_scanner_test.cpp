// The statement splitter: lines in, the places where statements end and
// commands begin out, with the state that stays open after the last line.

#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <map>
#include <string>
#include <vector>

#include "terminal/core/statement_scanner.h"

namespace {

using Variables = std::map<std::string, std::string>;

// Where the dispatcher stops reading a command: after a double backslash, at
// a backslash right after the name, or at the end.
std::size_t command_stop(const std::string& command) {
  const std::size_t separator = command.find("\\\\");
  if (separator != std::string::npos) return separator + 2;
  const std::size_t name_end = command.find_first_not_of("abcdefghijklmnopqrstuvwxyz");
  if (name_end != std::string::npos && command[name_end] == '\\') return name_end;
  return command.size();
}

// Runs the scanner as the input loop does and writes what it found:
// [text;] a statement end, [text|\command] a command with the text before it,
// {limit name} a runaway substitution, (rest) what a line leaves over.
std::string trace(const std::vector<std::string>& lines, const Variables& variables = {}) {
  const VariableLookup lookup = [&variables](const std::string& name) -> const char* {
    auto found = variables.find(name);
    return found == variables.end() ? nullptr : found->second.c_str();
  };
  StatementScanState state;
  std::string out;
  for (const std::string& text : lines) {
    LineScan line = start_line_scan(text, pg_char_to_encoding("SJIS"));
    for (int stops = 0; stops < 100; ++stops) {
      const ScanStop stop = scan_line(state, line, lookup);
      if (stop == ScanStop::LineEnd) break;
      if (stop == ScanStop::SubstitutionLimit) {
        out += "{limit " + line.runaway_name + "}";
      } else if (stop == ScanStop::StatementEnd) {
        out += "[" + std::string(text_before_stop(line, stop)) + ";]";
        resume_after_statement(line);
      } else {
        const std::string command = command_text(line);
        out += "[" + std::string(text_before_stop(line, stop)) + "|\\" + command + "]";
        resume_after_command(line, line.position + command_stop(command));
      }
    }
    out += "(" + std::string(remaining_text(line)) + ")";
  }
  if (state.quote != 0) out += std::string(" quote ") + state.quote;
  if (state.in_comment) out += " comment " + std::to_string(state.comment_depth);
  if (state.parenthesis_depth != 0) out += " parens " + std::to_string(state.parenthesis_depth);
  return out;
}

struct SplitCase {
  std::vector<std::string> lines;
  std::string expected;
};

void expect_traces(const std::vector<SplitCase>& cases, const Variables& variables = {}) {
  for (const SplitCase& row : cases) {
    SCOPED_TRACE(row.lines.front());
    EXPECT_EQ(trace(row.lines, variables), row.expected);
  }
}

TEST(StatementScanner, EndsStatementsOnlyAtTopLevelSemicolons) {
  expect_traces({
      {{"SELECT 1; SELECT 2;"}, "[SELECT 1;][ SELECT 2;]()"},
      {{"SELECT 'a;b', \"c;d\";"}, "[SELECT 'a;b', \"c;d\";]()"},
      {{"CREATE RULE r AS ON INSERT TO t DO (INSERT INTO a VALUES (1); DELETE FROM b);"},
       "[CREATE RULE r AS ON INSERT TO t DO (INSERT INTO a VALUES (1); DELETE FROM b);]()"},
      {{"SELECT /* ; /* nested ; */ still ; */ 1;"},
       "[SELECT /* ; /* nested ; */ still ; */ 1;]()"},
      {{"SELECT 'it''s;';"}, "[SELECT 'it''s;';]()"},
      {{"SELECT 'a\\'; b';"}, "[SELECT 'a\\'; b';]()"},
      {{"SELECT 'a\\\\'; b;"}, "[SELECT 'a\\\\';][ b;]()"},
      {{"SELECT 1 -- a comment;"}, "(SELECT 1 )"},
      {{"SELECT '--', 2;"}, "[SELECT '--', 2;]()"},
      {{"SELECT 1\\; SELECT 2;"}, "[SELECT 1; SELECT 2;]()"},
      {{";"}, "[;]()"},
      {{"  ; x"}, "[  ;]( x)"},
  });
}

TEST(StatementScanner, CarriesQuotesCommentsAndParenthesesAcrossLines) {
  expect_traces({
      {{"SELECT 'a;", "b';"}, "(SELECT 'a;)[b';]()"},
      {{"SELECT \"a", "b\" FROM t"}, "(SELECT \"a)(b\" FROM t)"},
      {{"SELECT /* a;", "b; */ 1;"}, "(SELECT /* a;)[b; */ 1;]()"},
      {{"SELECT (1;", "2);"}, "(SELECT (1;)[2);]()"},
      {{"SELECT 'open"}, "(SELECT 'open) quote '"},
      {{"SELECT /* /*"}, "(SELECT /* /*) comment 1"},
      {{"SELECT ((1"}, "(SELECT ((1) parens 2"},
      // "/*" and "*/" are stepped over whole; inside a comment "/*/" opens and closes.
      {{"SELECT /*/ 1; */ 2;"}, "[SELECT /*/ 1; */ 2;]()"},
      {{"SELECT 2 /* */* 3;"}, "[SELECT 2 /* */* 3;]()"},
      {{"SELECT /* /*/ */ 1;"}, "[SELECT /* /*/ */ 1;]()"},
      // A command ends any open parenthesis.
      {{"SELECT (1 \\p", "2);"}, "[SELECT (1 |\\p]()[2);]()"},
  });
}

TEST(StatementScanner, FindsBackslashCommandsAndWhereTheLineGoesOn) {
  expect_traces({
      {{"SELECT 1 \\g"}, "[SELECT 1 |\\g]()"},
      {{"\\echo a \\\\ SELECT 1;"}, "[|\\echo a \\\\ SELECT 1;][ SELECT 1;]()"},
      {{"\\p\\\\x"}, "[|\\p\\\\x](x)"},
      {{"SELECT 'a\\g'"}, "(SELECT 'a\\g')"},
      // A backslash alone at the end of a line is an empty command.
      {{"\\"}, "[|\\]()"},
      {{"SELECT 1 \\"}, "[SELECT 1 |\\]()"},
      {{"\\\\"}, "[|\\\\]()"},
      {{"\\p\\g"}, "[|\\p\\g][|\\g]()"},
      // After a backslash the earlier rules still come first.
      {{"SELECT \\(1;"}, "(SELECT \\(1;) parens 1"},
      {{"SELECT (1 \\) + 2;"}, "[SELECT (1 \\) + 2;]()"},
      {{"SELECT 1 \\-- x;"}, "(SELECT 1 \\)"},
      {{"SELECT 1 \\/* x; */;"}, "[SELECT 1 \\/* x; */;]()"},
      {{"SELECT (1 \\; 2);"}, "[SELECT (1 ; 2);]()"},
      {{"SELECT \\'x';"}, "[SELECT |\\'x';]()"},
      {{"SELECT 1 \\) 2;"}, "[SELECT 1 |\\) 2;]()"},
      // A backslash that ends a command at the end of the line is dropped.
      {{"\\p\\", "SELECT 1;"}, "[|\\p\\]()[SELECT 1;]()"},
  });
}

TEST(StatementScanner, SecondBytesOfShiftJisAreNeverBackslashesOrQuotes) {
  // ソ and 表 end in the byte of the backslash.
  expect_traces({
      {{"SELECT ソ表;"}, "[SELECT ソ表;]()"},
      {{"SELECT 'ソ', ソ;"}, "[SELECT 'ソ', ソ;]()"},
      {{"SELECT \"表\" FROM t; \\echo ソ"}, "[SELECT \"表\" FROM t;][ |\\echo ソ]()"},
      // A lead byte without its second byte at the end of a line.
      {{"SELECT 1;\x81"}, "[SELECT 1;](\x81)"},
      // A lead byte before a byte that cannot follow it stands alone.
      {{"SELECT '\x81'; SELECT 2;"}, "[SELECT '\x81';][ SELECT 2;]()"},
      {{"SELECT \x81; \x81\\p"}, "[SELECT \x81;]( \x81\\p)"},
  });
}

TEST(StatementScanner, SubstitutesVariablesOutsideQuotesAndComments) {
  const Variables variables = {
      {"t", "pg_class"},       {"two", "SELECT 1; SELECT 2"}, {"outer", ":t"},
      {"quote", "'a"},         {"empty", ""},                 {"x", ":x"},
      {"fan", ":fan:fan"},     {"ソ", "never"},
  };
  expect_traces({
      {{"SELECT * FROM :t;"}, "[SELECT * FROM pg_class;]()"},
      {{"SELECT 1::int, :t::text;"}, "[SELECT 1::int, pg_class::text;]()"},
      {{"SELECT \\:t;"}, "[SELECT :t;]()"},
      {{"SELECT ':t', \":t\" /* :t */;"}, "[SELECT ':t', \":t\" /* :t */;]()"},
      {{"SELECT :nosuch;"}, "[SELECT :nosuch;]()"},
      {{":two;"}, "[SELECT 1;][ SELECT 2;]()"},
      {{"SELECT :outer;"}, "[SELECT pg_class;]()"},
      {{"SELECT :quote;"}, "(SELECT 'a;) quote '"},
      {{"SELECT 1:empty;"}, "[SELECT 1;]()"},
      {{"SELECT :tt;"}, "[SELECT :tt;]()"},
      {{"SELECT :ソ;"}, "[SELECT :ソ;]()"},
      // A value that refers to itself stops at the bound, once, and fan-out
      // inside it is not followed further.
      {{"SELECT :x;"}, "{limit x}[SELECT :x;]()"},
      {{"SELECT :fan; SELECT :t;"},
       "{limit fan}[SELECT " + [] {
         std::string refs;
         for (std::size_t i = 0; i <= kMaxSubstitutionDepth; ++i) refs += ":fan";
         return refs;
       }() + ";][ SELECT pg_class;]()"},
  }, variables);
}

TEST(StatementScanner, EditedBufferKeepsTheLinesAfterADashComment) {
  expect_traces({
      {{"SELECT 1 -- one;\n, 2;"}, "[SELECT 1 \n, 2;]()"},
  });
}

TEST(StatementScanner, VisibleTextIgnoresOnlyBlanksTabsAndLineEnds) {
  EXPECT_FALSE(has_visible_text(" \t\r\n"));
  EXPECT_FALSE(has_visible_text(""));
  EXPECT_TRUE(has_visible_text(" x "));
  EXPECT_TRUE(has_visible_text("\v"));
}

}  // namespace
