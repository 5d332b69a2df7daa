// What the word before the cursor is: one row per situation, the cursor at the
// end of the line unless the row says otherwise.

#include "terminal/app/completion_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/text/shift_jis.h"

namespace {

// Runs analyse_completion over a table of earlier text, current line and cursor, then checks the
// kind of completion, the word and where it starts. Relation kinds and relation names are compared
// only where a row calls for them. A second table drives read_typed_name, which splits such a word
// into schema and name and folds its case.
struct Case {
  std::string earlier;
  std::string line;
  CompletionKind kind;
  std::string word;
  // Empty means the kinds are not compared, so a row cannot state that none are expected.
  std::string kinds = "";                   // relation kinds, when they matter
  // Compared for Column rows alone; an empty list there does demand that no relation was found, as
  // in the row with an open quote and no FROM.
  std::vector<std::string> relations = {};  // for columns
  // A byte offset, with npos standing for the end of the line. The row with 7 puts the cursor
  // between the two blanks after SELECT: the word is empty, yet s.t from the text behind the
  // cursor is still expected.
  std::size_t cursor = std::string::npos;
};

TEST(CompletionContextTest, FindsTheWordAndWhatItCanBe) {
  const int sjis = shift_jis_encoding();
  const std::vector<Case> cases = {
      {"", "", CompletionKind::Keyword, ""},
      {"", "sel", CompletionKind::Keyword, "sel"},
      {"", "SELECT 1; INS", CompletionKind::Keyword, "INS"},
      {"", "\\ti", CompletionKind::Command, "\\ti"},
      {"", "SELECT 1 \\g", CompletionKind::Command, "\\g"},
      {"", "SELECT * FROM ta", CompletionKind::Relation, "ta", "rpvmfS"},
      {"", "select * from a, b", CompletionKind::Relation, "b", "rpvmfS"},
      {"", "INSERT INTO ", CompletionKind::Relation, "", "rpvf"},
      {"", "UPDATE 販", CompletionKind::Relation, "販", "rpvf"},
      {"", "DROP TABLE x", CompletionKind::Relation, "x", "rp"},
      {"", "DROP VIEW ", CompletionKind::Relation, "", "v"},
      {"", "DROP SCHEMA s", CompletionKind::Schema, "s"},
      {"", "SELECT * FROM t WHERE a", CompletionKind::Column, "a", "", {"t"}},
      {"SELECT *\nFROM 表 AS x", "WHERE x.顧", CompletionKind::Column, "x.顧", "", {"表"}},
      {"", "SELECT  FROM s.t", CompletionKind::Column, "", "", {"s.t"}, 7},
      {"", "SELECT \"表", CompletionKind::Column, "\"表", "", {}},
      {"", "SELECT * FROM t ", CompletionKind::Keyword, ""},
      {"", "UPDATE t S", CompletionKind::Keyword, "S"},
      {"", "SELECT 'FROM ta", CompletionKind::Nothing, "'FROM ta"},
      {"", "SELECT 1 -- FROM ta", CompletionKind::Nothing, ""},
      {"", "SELECT :VER", CompletionKind::Variable, ":VER"},
      {"", "SELECT :'VER", CompletionKind::Variable, ":'VER"},
      {"", "SELECT 1::te", CompletionKind::Nothing, "te"},
      {"", "\\i /tmp/x", CompletionKind::File, "/tmp/x"},
      {"", "\\copy t from ~/da", CompletionKind::File, "~/da"},
      {"", "\\copy ta", CompletionKind::Relation, "ta", "rpvmfS"},
      {"", "\\c da", CompletionKind::Database, "da"},
      {"", "\\dt 販", CompletionKind::Relation, "販", "rp"},
      {"", "\\df n", CompletionKind::Function, "n"},
      {"", "\\set HIST", CompletionKind::VariableName, "HIST"},
      {"", "\\timing o", CompletionKind::Keyword, "o"},
      {"", "\\cd /tm", CompletionKind::File, "/tm"},
      {"", "\\sf+ 挨", CompletionKind::Function, "挨"},
      {"", "\\ev 一", CompletionKind::Relation, "一", "v"},
      {"", "\\getenv HO", CompletionKind::VariableName, "HO"},
      {"", "\\echo :HIST", CompletionKind::Variable, ":HIST"},
      {"", "\\echo a \\\\ SELECT * FROM ta", CompletionKind::Relation, "ta", "rpvmfS"},
      // The trail byte 0x5C of ソ is no backslash.
      {"", "SELECT * FROM ソ", CompletionKind::Relation, "ソ", "rpvmfS"},
  };
  for (const Case& c : cases) {
    // The rows are written in UTF-8; the terminal reads Shift_JIS.
    SCOPED_TRACE(c.earlier + " | " + c.line);
    const std::string earlier = c.earlier, line = c.line;
    const std::size_t cursor = c.cursor == std::string::npos ? line.size() : c.cursor;
    const CompletionRequest request = analyse_completion(earlier, line, cursor, sjis);
    EXPECT_EQ(request.kind, c.kind);
    // The word given in a Nothing row is never compared; it only shows the reader what stands
    // there.
    if (c.kind == CompletionKind::Nothing) continue;
    EXPECT_EQ(request.word, c.word);
    // The word has to end exactly at the cursor, counted in bytes: "SELECT * FROM ta" has 16, so
    // "ta" starts at 14. An empty word starts at the cursor itself.
    EXPECT_EQ(request.word_start, cursor - c.word.size());
    if (!c.kinds.empty()) {
      // Compared as a string, so the order of the letters counts as well as which ones appear.
      EXPECT_EQ(request.relation_kinds, c.kinds);
    }
    if (c.kind == CompletionKind::Column) {
      EXPECT_EQ(request.relations, c.relations);
    }
  }
}

// Unquoted parts fold to lower case, while quoted ones keep theirs and turn a doubled quote into
// one. A missing closing quote is accepted, and a dot inside quotes does not split: "a.b"."C gives
// a.b and C.
TEST(CompletionContextTest, ReadsTypedNamesAsTheServerDoes) {
  struct NameCase {
    std::string word;
    TypedName expected;
  };
  const std::vector<NameCase> cases = {
      {"Tab", {"", "tab", false, false}},           {"\"Tab", {"", "Tab", false, true}},
      {"\"a\"\"b\"", {"", "a\"b", false, true}},    {"Sch.Ta", {"sch", "ta", true, false}},
      {"\"販売\".顧", {"販売", "顧", true, false}}, {"\"a.b\".\"C", {"a.b", "C", true, true}},
      {"ソA", {"", "ソa", false, false}},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.word);
    const TypedName typed = read_typed_name(c.word, shift_jis_encoding());
    EXPECT_EQ(typed.schema, c.expected.schema);
    EXPECT_EQ(typed.name, c.expected.name);
    EXPECT_EQ(typed.qualified, c.expected.qualified);
    // Tells of the name alone: a quoted schema before an unquoted name still expects false.
    EXPECT_EQ(typed.quoted, c.expected.quoted);
  }
}

}  // namespace
