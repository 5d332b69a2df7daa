// The statement splitter: lines in, the places where statements end and
// commands begin out, with the state that stays open after the last line.

#include "terminal/core/statement_scanner.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "terminal/text/shift_jis.h"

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
std::string trace(const std::vector<std::string>& lines, const Variables& variables = {},
                  bool standard_strings = false, const QuotedVariableLookup& quoted = nullptr) {
  const VariableLookup lookup = [&variables](const std::string& name) -> const char* {
    auto found = variables.find(name);
    return found == variables.end() ? nullptr : found->second.c_str();
  };
  StatementScanState state;
  state.standard_strings = standard_strings;
  std::string out;
  for (const std::string& text : lines) {
    LineScan line = start_line_scan(text, pg_char_to_encoding("SJIS"));
    for (int stops = 0; stops < 100; ++stops) {
      const ScanStop stop = scan_line(state, line, lookup, quoted);
      if (stop == ScanStop::LineEnd) break;
      if (stop == ScanStop::SubstitutionLimit) {
        out += "{limit " + line.runaway_name + "}";
      } else if (stop == ScanStop::LineTooLong) {
        out += "{too long " + line.runaway_name + "}";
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
  if (state.quote == '$') out += " dollar " + state.dollar_tag;
  if (state.quote != 0 && state.quote != '$') out += std::string(" quote ") + state.quote;
  if (state.in_comment) out += " comment " + std::to_string(state.comment_depth);
  if (state.parenthesis_depth != 0) out += " parens " + std::to_string(state.parenthesis_depth);
  if (state.block_depth != 0) out += " block " + std::to_string(state.block_depth);
  return out;
}

struct SplitCase {
  std::vector<std::string> lines;
  std::string expected;
};

void expect_traces(const std::vector<SplitCase>& cases, const Variables& variables = {},
                   bool standard_strings = false) {
  for (const SplitCase& row : cases) {
    SCOPED_TRACE(row.lines.front());
    EXPECT_EQ(trace(row.lines, variables, standard_strings), row.expected);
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
      // "/*" and "*/" are each taken whole, as the server reads them: inside
      // a comment "/*/" opens a level and "*/*" closes one, never both.
      {{"SELECT /*/ 1; */ 2;"}, "[SELECT /*/ 1; */ 2;]()"},
      {{"SELECT 2 /* */* 3;"}, "[SELECT 2 /* */* 3;]()"},
      {{"SELECT /* /*/ */ 1;"}, "(SELECT /* /*/ */ 1;) comment 0"},
      {{"/* /* note */*/ SELECT 1; SELECT 2;"}, "[/* /* note */*/ SELECT 1;][ SELECT 2;]()"},
      {{"/*/**/*/ SELECT 1;"}, "[/*/**/*/ SELECT 1;]()"},
      {{"/* /**/*/ x */ SELECT 1;"}, "[/* /**/*/ x */ SELECT 1;]()"},
      {{"/* **/ SELECT 1;"}, "[/* **/ SELECT 1;]()"},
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
      // A backslash that is the last byte of a line starts nothing; it stays
      // in the text, for the server to refuse.
      {{"\\"}, "(\\)"},
      {{"SELECT 1 \\"}, "(SELECT 1 \\)"},
      {{"SELECT 1 \\", "SELECT 2;"}, "(SELECT 1 \\)[SELECT 2;]()"},
      {{"\\\\"}, "[|\\\\](\\)"},
      {{"\\p\\g"}, "[|\\p\\g][|\\g]()"},
      // After a backslash the earlier rules still come first.
      {{"SELECT \\(1;"}, "(SELECT \\(1;) parens 1"},
      {{"SELECT (1 \\) + 2;"}, "[SELECT (1 \\) + 2;]()"},
      {{"SELECT 1 \\-- x;"}, "(SELECT 1 \\)"},
      {{"SELECT 1 \\/* x; */;"}, "[SELECT 1 \\/* x; */;]()"},
      {{"SELECT (1 \\; 2);"}, "[SELECT (1 ; 2);]()"},
      {{"SELECT \\'x';"}, "[SELECT |\\'x';]()"},
      {{"SELECT 1 \\) 2;"}, "[SELECT 1 |\\) 2;]()"},
      // So does one that ends a command at the end of the line.
      {{"\\p\\", "SELECT 1;"}, "[|\\p\\](\\)[SELECT 1;]()"},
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
      {"t", "pg_class"},   {"two", "SELECT 1; SELECT 2"},
      {"outer", ":t"},     {"quote", "'a"},
      {"empty", ""},       {"x", ":x"},
      {"fan", ":fan:fan"}, {"ソ", "never"},
  };
  expect_traces(
      {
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
          {{"SELECT :{?t}, :{?nosuch}, ':{?t}', :{?}, :{?t;"},
           "[SELECT TRUE, FALSE, ':{?t}', :{?}, :{?t;]()"},
          // A value that refers to itself stops at the bound, once, and fan-out
          // inside it is not followed further.
          {{"SELECT :x;"}, "{limit x}[SELECT :x;]()"},
          {{"SELECT :fan; SELECT :t;"},
           "{limit fan}[SELECT " +
               [] {
                 std::string refs;
                 for (std::size_t i = 0; i <= kMaxSubstitutionDepth; ++i) refs += ":fan";
                 return refs;
               }() +
               ";][ SELECT pg_class;]()"},
      },
      variables);
}

// :'name' and :"name" go where :name goes, quoted by the lookup (here by
// doubling, as the connection would); the value is then scanned as the
// literal or identifier it is.
TEST(StatementScanner, QuotesVariablesWhereTheyWouldBeSubstituted) {
  const Variables variables = {{"who", "O'Brien"}, {"tbl", "t\"x"}, {"semi", "a;b"}};
  const QuotedVariableLookup quoted = [&variables](const std::string& name,
                                                   char quote) -> std::optional<std::string> {
    auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    std::string text(1, quote);
    for (char c : found->second) text += c == quote ? std::string(2, c) : std::string(1, c);
    return text + quote;
  };
  const std::vector<SplitCase> cases = {
      {{"SELECT :'who', :\"tbl\";"}, "[SELECT 'O''Brien', \"t\"\"x\";]()"},
      {{"SELECT :'semi';"}, "[SELECT 'a;b';]()"},
      {{"SELECT ':''who''' /* :'who' */, \":'who'\";"},
       "[SELECT ':''who''' /* :'who' */, \":'who'\";]()"},
      {{"SELECT :'nosuch';"}, "[SELECT :'nosuch';]()"},
      {{"SELECT \\:'who';"}, "[SELECT :'who';]()"},
      {{"SELECT :'who\" \"';"}, "[SELECT :'who\" \"';]()"},
      {{"SELECT 1 -- :'who'"}, "(SELECT 1 )"},
  };
  for (const SplitCase& row : cases) {
    SCOPED_TRACE(row.lines.front());
    EXPECT_EQ(trace(row.lines, variables, false, quoted), row.expected);
  }
}

struct StringRuleCase {
  std::vector<std::string> lines;
  std::string standard;  // the server reads '...' without backslash escapes
  std::string escaping;  // off, unknown or no connection: the backslash rule
};

TEST(StatementScanner, StringsFollowTheServersRule) {
  const std::vector<StringRuleCase> cases = {
      {{"SELECT 'C:\\temp\\' AS p; SELECT 2;"},
       "[SELECT 'C:\\temp\\' AS p;][ SELECT 2;]()",
       "(SELECT 'C:\\temp\\' AS p; SELECT 2;) quote '"},
      {{"CREATE VIEW v AS SELECT 'D:\\'::text;", "1\tit's fine; DROP TABLE keep;"},
       "[CREATE VIEW v AS SELECT 'D:\\'::text;]()(1\tit's fine; DROP TABLE keep;) quote '",
       "(CREATE VIEW v AS SELECT 'D:\\'::text;)[1\tit's fine;][ DROP TABLE keep;]()"},
      // E'...' keeps backslash escapes either way; only a lone E makes one.
      {{"SELECT E'a\\'; b';"}, "[SELECT E'a\\'; b';]()", "[SELECT E'a\\'; b';]()"},
      {{"SELECT e'\\\\'; SELECT 2;"},
       "[SELECT e'\\\\';][ SELECT 2;]()",
       "[SELECT e'\\\\';][ SELECT 2;]()"},
      {{"SELECT (E'\\'');"}, "[SELECT (E'\\'');]()", "[SELECT (E'\\'');]()"},
      {{"SELECT tE'\\'; SELECT 2;"},
       "[SELECT tE'\\';][ SELECT 2;]()",
       "(SELECT tE'\\'; SELECT 2;) quote '"},
      {{"SELECT \x83\x45'\\'; SELECT 2;"},
       "[SELECT \x83\x45'\\';][ SELECT 2;]()",
       "(SELECT \x83\x45'\\'; SELECT 2;) quote '"},
      // The server never gives a backslash a meaning inside "...".
      {{"SELECT 1 AS \"a\\\"; SELECT 2;"},
       "[SELECT 1 AS \"a\\\";][ SELECT 2;]()",
       "[SELECT 1 AS \"a\\\";][ SELECT 2;]()"},
      {{"SELECT 1 AS \"a\"\"b\\\"; SELECT 2;"},
       "[SELECT 1 AS \"a\"\"b\\\";][ SELECT 2;]()",
       "[SELECT 1 AS \"a\"\"b\\\";][ SELECT 2;]()"},
      // E'...' keeps its escapes across a doubled quote and into a string
      // that continues it after a line end; without one a quote starts anew.
      {{"SELECT E'it''s \\'ok\\''; SELECT 2;"},
       "[SELECT E'it''s \\'ok\\'';][ SELECT 2;]()",
       "[SELECT E'it''s \\'ok\\'';][ SELECT 2;]()"},
      {{"SELECT E'x'", "'\\'; y'; SELECT 2;"},
       "(SELECT E'x')['\\'; y';][ SELECT 2;]()",
       "(SELECT E'x')['\\'; y';][ SELECT 2;]()"},
      {{"SELECT E'x'  -- note", "  ", "  '\\'; y';"},
       "(SELECT E'x'  )(  )[  '\\'; y';]()",
       "(SELECT E'x'  )(  )[  '\\'; y';]()"},
      {{"SELECT 'x'", "'\\'; y'; SELECT 2;"},
       "(SELECT 'x')['\\';]( y'; SELECT 2;) quote '",
       "(SELECT 'x')['\\'; y';][ SELECT 2;]()"},
      {{"SELECT E'x' '\\'; y';"}, "[SELECT E'x' '\\';]( y';) quote '", "[SELECT E'x' '\\'; y';]()"},
      {{"SELECT E'x',", "'\\'; y';"},
       "(SELECT E'x',)['\\';]( y';) quote '",
       "(SELECT E'x',)['\\'; y';]()"},
      {{"SELECT 'it''s', 'ソ';"}, "[SELECT 'it''s', 'ソ';]()", "[SELECT 'it''s', 'ソ';]()"},
      // Parentheses inside quotes count for nothing; a blank after a closed
      // string keeps it open for a quote after the line end.
      {{"SELECT ('(' || \")\"", "'x');"},
       "(SELECT ('(' || \")\")['x');]()",
       "(SELECT ('(' || \")\")['x');]()"},
      {{"SELECT 'a' ", "'b'; SELECT ')';"},
       "(SELECT 'a' )['b';][ SELECT ')';]()",
       "(SELECT 'a' )['b';][ SELECT ')';]()"},
      // The rule of a quote is the one it was opened with.
      {{"SELECT 'a\\", "'; SELECT 2;"},
       "(SELECT 'a\\)[';][ SELECT 2;]()",
       "(SELECT 'a\\)[';][ SELECT 2;]()"},
      {{"SELECT E'a\\", "\\'; b';"}, "(SELECT E'a\\)[\\'; b';]()", "(SELECT E'a\\)[\\'; b';]()"},
  };
  for (const StringRuleCase& row : cases) {
    SCOPED_TRACE(row.lines.front());
    EXPECT_EQ(trace(row.lines, {}, true), row.standard);
    EXPECT_EQ(trace(row.lines, {}, false), row.escaping);
  }
}

TEST(StatementScanner, DollarQuotesHoldEverythingUpToTheirOwnTag) {
  const Variables variables = {{"v", "'"}};
  expect_traces(
      {
          {{"CREATE FUNCTION f() RETURNS int AS $$ SELECT 1; SELECT 2 $$ LANGUAGE sql;"},
           "[CREATE FUNCTION f() RETURNS int AS $$ SELECT 1; SELECT 2 $$ LANGUAGE sql;]()"},
          {{"SELECT $fn$ a; $$ b; $x$ 'c; $fn$;"}, "[SELECT $fn$ a; $$ b; $x$ 'c; $fn$;]()"},
          {{"AS $body$", "BEGIN x := 1; -- kept", "\\echo :v /* \\\\", "END $body$;"},
           "(AS $body$)(BEGIN x := 1; -- kept)(\\echo :v /* \\\\)[END $body$;]()"},
          {{"SELECT $_a1$;$_a1$, $表$;$表$;"}, "[SELECT $_a1$;$_a1$, $表$;$表$;]()"},
          {{"SELECT $$a$$; SELECT 2;"}, "[SELECT $$a$$;][ SELECT 2;]()"},
          {{"SELECT $$ a;"}, "(SELECT $$ a;) dollar $$"},
          {{"SELECT $t$ a; $T$ b;"}, "(SELECT $t$ a; $T$ b;) dollar $t$"},
          // No tag: a parameter, a digit first, a "$" inside a name, a quote.
          {{"SELECT $1, $1$ a; x$$ b; 'c$$'; \"d$$\";"},
           "[SELECT $1, $1$ a;][ x$$ b;][ 'c$$';][ \"d$$\";]()"},
          {{"SELECT $a b$; $;"}, "[SELECT $a b$;][ $;]()"},
          // After a parameter or a number a tag may start; inside a name it may not.
          {{"SELECT $1$x$;$x$, 2$$;$$, a1$x$; b;"}, "[SELECT $1$x$;$x$, 2$$;$$, a1$x$;][ b;]()"},
          {{"SELECT ':v', $$:v$$, :v;"}, "(SELECT ':v', $$:v$$, ';) quote '"},
      },
      variables);
}

TEST(StatementScanner, EscapeStringsStepWholeCharactersAtEveryJump) {
  const std::string kanji_run = [] {
    std::string run;
    for (int i = 0; i < 300; ++i) run += "表";
    return run;
  }();
  const std::string dense = [] {
    std::string run;
    for (int i = 0; i < 40; ++i) run += "x\\n";
    return run;
  }();
  // Each is one statement and then "SELECT 2;", under either setting.
  const std::vector<std::string> bodies = {
      "E'ソ'",                     // a second byte 0x5C before the quote
      "E'\\ソ'",                   // a backslash protects a double-byte character whole
      "E'aソ\\'b'",                // 0x5C second byte, then an escaped quote
      "E'ｱ\\''",                   // half-width katakana stand alone
      "E'\x83@\\''",               // a pair with a trail below 0x5C, then an escaped quote
      "E'a\x81\\'",                // a lone lead takes the 0x5C as its trail
      "E'" + kanji_run + "\\\\'",  // a long run, then an escaped backslash
      "E'" + kanji_run + "ソ\\'" + kanji_run + "'", "E'\\\\\\'ソ\\\\'",
      // Dense backslashes are stepped, sparse ones searched: the way from one
      // to the other, with a second byte 0x5C or a protected quote at the turn.
      "E'" + dense + "'", "E'" + dense + kanji_run + "ソ\\'" + dense + "\\'" + kanji_run + "'",
      "E'" + dense + "0123456789abcdefソ\\'xx'",
      "E'" + dense + "0123456789abcde\\'x" + dense + "表'",
      "E'\\ソ0123456789abcdef\x81\\'",  // the lone lead's trail is the 0x5C
  };
  for (const std::string& body : bodies) {
    SCOPED_TRACE(body);
    for (const bool standard : {true, false}) {
      EXPECT_EQ(trace({"SELECT " + body + "; SELECT 2;"}, {}, standard),
                "[SELECT " + body + ";][ SELECT 2;]()");
    }
  }
}

enum class EscapeEnd { Early, AtTheLastQuote, Open };

// The escape-string rule stepped character by character, as the server reads
// it: where `E'` + body + `'` ends.
EscapeEnd escape_string_end(const std::string& body) {
  const std::string text = body + "'";
  const int sjis = pg_char_to_encoding("SJIS");
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == '\'') {
      if (at + 1 == text.size()) return EscapeEnd::AtTheLastQuote;
      if (text[at + 1] != '\'') return EscapeEnd::Early;
      at += 2;  // a doubled quote goes on
      continue;
    }
    if (text[at] == '\\' && ++at == text.size()) break;
    at += character_length(text.data() + at, text.size() - at, sjis);
  }
  return EscapeEnd::Open;
}

TEST(StatementScanner, EscapeStringsEndWhereAStepByStepReadingEndsThem) {
  // Backslashes, quotes, pairs with a 0x5C second byte, lone leads and half-width
  // katakana in every mix and length, across the 16-byte blocks of the search.
  const std::vector<std::string> pieces = {"x",    "\\",   "\\", "'",        "\x83\x5c", "\x95\x5c",
                                           "\xb1", "\x81", "ab", "\x88\x9f", "\x81\x40"};
  unsigned seed = 29;
  const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  int asked = 0;
  for (int sample = 0; sample < 4000; ++sample) {
    std::string body;
    const unsigned length = next() % 60;
    for (unsigned i = 0; i < length; ++i) body += pieces[next() % pieces.size()];
    // Only bodies whose string the last quote closes or leaves open are asked about.
    const EscapeEnd end = escape_string_end(body);
    if (end == EscapeEnd::Early) continue;
    ++asked;
    StatementScanState state;
    LineScan line = start_line_scan("SELECT E'" + body + "'", pg_char_to_encoding("SJIS"));
    while (scan_line(state, line, nullptr) != ScanStop::LineEnd) resume_after_statement(line);
    EXPECT_EQ(state.quote == '\'', end == EscapeEnd::Open) << body;
  }
  EXPECT_GT(asked, 500);
}

TEST(StatementScanner, AtomicBodiesEndAtTheirOwnEnd) {
  const std::string create = "CREATE FUNCTION f() RETURNS int LANGUAGE sql ";
  expect_traces({
      {{create + "BEGIN ATOMIC INSERT INTO t VALUES (1); SELECT 1; END; SELECT 2;"},
       "[" + create + "BEGIN ATOMIC INSERT INTO t VALUES (1); SELECT 1; END;][ SELECT 2;]()"},
      {{create + "begin atomic select case when x then 1 else case y when 1 then 2 end end; end;"},
       "[" + create +
           "begin atomic select case when x then 1 else case y when 1 then 2 end end; end;]()"},
      {{create + "BEGIN -- the body", "/* c */ Atomic", "  SELECT 1;", "END;"},
       "(" + create + "BEGIN )(/* c */ Atomic)(  SELECT 1;)[END;]()"},
      {{create + "BEGIN ATOMIC SELECT 'end;', \"END\", $$END;$$, 1 /* END; */; END;"},
       "[" + create + "BEGIN ATOMIC SELECT 'end;', \"END\", $$END;$$, 1 /* END; */; END;]()"},
      {{create + "BEGIN ATOMIC SELECT 1 AS \x83\x5c"
                 "end; END; SELECT 2;"},
       "[" + create +
           "BEGIN ATOMIC SELECT 1 AS \x83\x5c"
           "end; END;][ SELECT 2;]()"},
      {{create + "BEGIN ATOMIC SELECT 1;"}, "(" + create + "BEGIN ATOMIC SELECT 1;) block 1"},
      // A transaction's BEGIN, and the words inside longer names, open nothing.
      {{"BEGIN; SELECT 1;"}, "[BEGIN;][ SELECT 1;]()"},
      {{"BEGIN WORK; BEGIN ISOLATION LEVEL SERIALIZABLE; END;"},
       "[BEGIN WORK;][ BEGIN ISOLATION LEVEL SERIALIZABLE;][ END;]()"},
      {{"SELECT xbegin atomic; SELECT begin_ atomic; SELECT \"BEGIN\" atomic; SELECT 2;"},
       "[SELECT xbegin atomic;][ SELECT begin_ atomic;][ SELECT \"BEGIN\" atomic;][ SELECT 2;]()"},
      {{"SELECT begin, atomic; SELECT begin\x83\x5c atomic; SELECT 2;"},
       "[SELECT begin, atomic;][ SELECT begin\x83\x5c atomic;][ SELECT 2;]()"},
      {{"SELECT CASE WHEN true THEN 1 END; SELECT 2;"},
       "[SELECT CASE WHEN true THEN 1 END;][ SELECT 2;]()"},
  });
}

TEST(StatementScanner, BodyWordsCountOnlyWhereTheyAreKeywords) {
  const std::string create = "CREATE FUNCTION f() RETURNS int LANGUAGE sql ";
  expect_traces({
      // Any key word is a label after AS and a name after a dot.
      {{create + "BEGIN ATOMIC SELECT 1 AS case; END; SELECT 2;"},
       "[" + create + "BEGIN ATOMIC SELECT 1 AS case; END;][ SELECT 2;]()"},
      {{create + "BEGIN ATOMIC SELECT x.end FROM (SELECT 1 AS \"end\") x; END; SELECT 2;"},
       "[" + create +
           "BEGIN ATOMIC SELECT x.end FROM (SELECT 1 AS \"end\") x; END;][ SELECT 2;]()"},
      {{create + "BEGIN ATOMIC SELECT x . end, 1 AS /* c */ END FROM t x; END; SELECT 2;"},
       "[" + create +
           "BEGIN ATOMIC SELECT x . end, 1 AS /* c */ END FROM t x; END;][ SELECT 2;]()"},
      {{create + "BEGIN ATOMIC SELECT CASE WHEN true THEN 1 END AS end; END; SELECT 2;"},
       "[" + create + "BEGIN ATOMIC SELECT CASE WHEN true THEN 1 END AS end; END;][ SELECT 2;]()"},
      // A body opens only after a routine's header, in any order of its clauses.
      {{"CREATE OR REPLACE PROCEDURE p(a int) LANGUAGE sql BEGIN ATOMIC SELECT 1; END; SELECT 2;"},
       "[CREATE OR REPLACE PROCEDURE p(a int) LANGUAGE sql BEGIN ATOMIC SELECT 1; END;][ SELECT "
       "2;]()"},
      {{"create function s.f(a int = 1) language sql immutable returns int begin atomic select a; "
        "end; select 2;"},
       "[create function s.f(a int = 1) language sql immutable returns int begin atomic select a; "
       "end;][ select 2;]()"},
      // Never after FROM, JOIN, UPDATE, INTO or a table's name.
      {{"SELECT * FROM begin atomic; SELECT 2;"}, "[SELECT * FROM begin atomic;][ SELECT 2;]()"},
      {{"UPDATE begin atomic SET x = 1; SELECT 2;"},
       "[UPDATE begin atomic SET x = 1;][ SELECT 2;]()"},
      {{"SELECT * FROM t JOIN begin atomic ON true; INSERT INTO begin atomic VALUES (1); SELECT "
        "2;"},
       "[SELECT * FROM t JOIN begin atomic ON true;][ INSERT INTO begin atomic VALUES (1);][ "
       "SELECT 2;]()"},
      {{create + "BEGIN ATOMIC SELECT * FROM begin atomic; END; SELECT 2;"},
       "[" + create + "BEGIN ATOMIC SELECT * FROM begin atomic; END;][ SELECT 2;]()"},
      {{"CREATE TABLE begin (x int); SELECT 2;"}, "[CREATE TABLE begin (x int);][ SELECT 2;]()"},
      // A header of its own after each statement end, an escaped one too.
      {{"SELECT 1; " + create + "BEGIN ATOMIC SELECT 1; END; SELECT 2;"},
       "[SELECT 1;][ " + create + "BEGIN ATOMIC SELECT 1; END;][ SELECT 2;]()"},
      {{"SELECT 1\\; " + create + "BEGIN ATOMIC SELECT 1; END; SELECT 2;"},
       "[SELECT 1; " + create + "BEGIN ATOMIC SELECT 1; END;][ SELECT 2;]()"},
  });
}

TEST(StatementScanner, AVariableMayHoldARoutineWithItsBody) {
  const Variables variables = {
      {"routine", "CREATE FUNCTION f() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT 1; END"}};
  expect_traces({{{":routine; SELECT 2;"},
                  "[CREATE FUNCTION f() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT 1; END;][ "
                  "SELECT 2;]()"}},
                variables);
}

TEST(StatementScanner, DashCommentsEndAtACarriageReturnToo) {
  expect_traces({
      {{"VALUES (1,'a') -- note\r, (2,'b');"}, "[VALUES (1,'a') \r, (2,'b');]()"},
      {{"-- one\rSELECT 1;\r-- two\rSELECT 2;\r"}, "[\rSELECT 1;][\r\rSELECT 2;](\r)"},
  });
  // A carriage return is a line end between continued strings as well: the
  // second string keeps the first one's escapes.
  expect_traces({{{"SELECT E'a' -- c\r'\\';';"}, "[SELECT E'a' \r'\\';';]()"}}, {}, true);
}

TEST(StatementScanner, ForgettingTheStatementClosesItsBody) {
  StatementScanState state;
  LineScan line = start_line_scan("CREATE FUNCTION f() RETURNS int LANGUAGE sql BEGIN ATOMIC (",
                                  pg_char_to_encoding("SJIS"));
  ASSERT_EQ(scan_line(state, line, nullptr), ScanStop::LineEnd);
  EXPECT_EQ(state.block_depth, 1);
  forget_statement(state);
  EXPECT_EQ(state.block_depth, 0);
  EXPECT_EQ(state.parenthesis_depth, 0);
  // The next text starts a statement of its own.
  line = start_line_scan("SELECT * FROM begin atomic; SELECT 2;", pg_char_to_encoding("SJIS"));
  ASSERT_EQ(scan_line(state, line, nullptr), ScanStop::StatementEnd);
  EXPECT_EQ(text_before_stop(line, ScanStop::StatementEnd), "SELECT * FROM begin atomic");
}

TEST(StatementScanner, CommandsAfterReferencesLeaveNoGrowingGap) {
  // A reference then a command, again and again: each command's text is
  // handed on, so the room the next value needs is the room already there.
  std::string typed;
  for (int i = 0; i < 24; ++i) typed += " :x\\r\\\\";
  const Variables variables = {{"x", "value"}};
  const VariableLookup lookup = [&variables](const std::string& name) -> const char* {
    auto found = variables.find(name);
    return found == variables.end() ? nullptr : found->second.c_str();
  };
  StatementScanState state;
  LineScan line = start_line_scan(typed, pg_char_to_encoding("SJIS"));
  std::size_t largest = 0, commands = 0;
  for (ScanStop stop; (stop = scan_line(state, line, lookup)) != ScanStop::LineEnd;) {
    ASSERT_EQ(stop, ScanStop::BackslashCommand);
    ++commands;
    const std::string command = command_text(line);
    resume_after_command(line, line.position + command_stop(command));
    largest = std::max(largest, line.text.capacity());
  }
  EXPECT_EQ(commands, 24u);
  EXPECT_LT(largest, 4 * typed.size());
}

TEST(StatementScanner, SubstitutionRefusesALineThatWouldGrowPastTheLimit) {
  const std::string mebibyte(std::size_t{1} << 20, 'x');
  std::string fan;
  for (int i = 0; i < 16; ++i) fan += ":mb";
  const Variables variables = {{"mb", mebibyte}, {"fan", fan}};
  // Fifteen fans bring in 240 MiB and their own texts; a sixteenth passes 256 MiB.
  std::string within;
  for (int i = 0; i < 15; ++i) within += ":fan";
  EXPECT_EQ(trace({"SELECT " + within + ";"}, variables),
            "[SELECT " + std::string(std::size_t{15} << 24, 'x') + ";]()");
  EXPECT_EQ(trace({"SELECT 1; SELECT " + within + ":fan; SELECT 3;"}, variables),
            "[SELECT 1;]{too long mb}()");
}

TEST(StatementScanner, EditsCostWhatTheyChange) {
  // Two megabytes of escaped semicolons against two of plain text and ";".
  const auto seconds_for = [](std::string text) {
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    StatementScanState state;
    LineScan line = start_line_scan(std::move(text), pg_char_to_encoding("SJIS"));
    std::size_t stops = 0;
    for (ScanStop stop; (stop = scan_line(state, line, nullptr)) != ScanStop::LineEnd; ++stops)
      resume_after_statement(line);
    clock_gettime(CLOCK_MONOTONIC, &end);
    return std::make_pair(static_cast<double>(end.tv_sec - start.tv_sec) +
                              static_cast<double>(end.tv_nsec - start.tv_nsec) * 1e-9,
                          remaining_text(line).size() + stops);
  };
  std::string escaped, plain;
  for (int i = 0; i < (1 << 20); ++i) escaped += "\\;", plain += "x;";
  const auto [escaped_seconds, escaped_size] = seconds_for(escaped);
  const auto [plain_seconds, plain_size] = seconds_for(plain);
  EXPECT_EQ(escaped_size, std::size_t{1} << 20);
  EXPECT_EQ(plain_size, std::size_t{1} << 20);
  // A generous bound: a rewrite of the rest of the line per edit took 700 times as long.
  EXPECT_LT(escaped_seconds, 20 * plain_seconds + 0.5);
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
