// The SQL help lookup and listing, and the defaults the usage text shows.

#include "terminal/output/help_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "terminal/app/completion.h"
#include "terminal/app/completion_context.h"
#include "terminal/commands/command_table.h"
#include "terminal/core/terminal_state.h"
#include "terminal/output/sql_help_table.h"
#include "tests/unit/shift_jis_expectations.h"

namespace {

// The commands of the table's first version, which keep their text; the
// end-to-end test holds the server's whole list.
const std::vector<std::string> kFirstVersionNames = {
    "ABORT",
    "ALTER GROUP",
    "ALTER TABLE",
    "ALTER USER",
    "BEGIN",
    "CHECKPOINT",
    "CLOSE",
    "CLUSTER",
    "COMMENT",
    "COMMIT",
    "COPY",
    "CREATE AGGREGATE",
    "CREATE CONSTRAINT TRIGGER",
    "CREATE DATABASE",
    "CREATE FUNCTION",
    "CREATE GROUP",
    "CREATE INDEX",
    "CREATE LANGUAGE",
    "CREATE OPERATOR",
    "CREATE RULE",
    "CREATE SEQUENCE",
    "CREATE TABLE",
    "CREATE TABLE AS",
    "CREATE TRIGGER",
    "CREATE TYPE",
    "CREATE USER",
    "CREATE VIEW",
    "DECLARE",
    "DELETE",
    "DROP AGGREGATE",
    "DROP DATABASE",
    "DROP FUNCTION",
    "DROP GROUP",
    "DROP INDEX",
    "DROP LANGUAGE",
    "DROP OPERATOR",
    "DROP RULE",
    "DROP SEQUENCE",
    "DROP TABLE",
    "DROP TRIGGER",
    "DROP TYPE",
    "DROP USER",
    "DROP VIEW",
    "END",
    "EXPLAIN",
    "FETCH",
    "GRANT",
    "INSERT",
    "LISTEN",
    "LOAD",
    "LOCK",
    "MOVE",
    "NOTIFY",
    "REINDEX",
    "RESET",
    "REVOKE",
    "ROLLBACK",
    "SELECT",
    "SELECT INTO",
    "SET",
    "SET CONSTRAINTS",
    "SET TRANSACTION",
    "SHOW",
    "TRUNCATE",
    "UNLISTEN",
    "UPDATE",
    "VACUUM",
};

// The table has no stored length: its last entry carries a null name, and the walk stops there.
// Names come back in table order, which the tests rely on when they compare whole lists.
std::vector<std::string> table_names() {
  std::vector<std::string> names;
  for (const SqlHelpEntry* entry = kSqlHelpTable; entry->name != nullptr; ++entry) {
    names.push_back(entry->name);
  }
  return names;
}

// The match is case-sensitive and a blank at the end of the prefix counts, so "DROP " takes "DROP
// TABLE" but would not take a bare "DROP". Results stay in table order, the order in which
// print_sql_help is expected to show them.
std::vector<std::string> names_starting_with(const std::string& prefix) {
  std::vector<std::string> names;
  for (const std::string& name : table_names()) {
    // rfind with position 0 can only match at the start of the name, so it is a prefix test that
    // does not search the rest of the string.
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  return names;
}

// A null topic is passed on as it is and stands for no topic at all. The capture is closed before
// returning, since gtest allows one capture of stdout at a time.
std::string sql_help_output(const char* topic) {
  testing::internal::CaptureStdout();
  print_sql_help(topic);
  return testing::internal::GetCapturedStdout();
}

// The command names of the entries shown, in order.
std::vector<std::string> shown_commands(const std::string& output) {
  // Only entries start a line with this marker. Output that reports an unknown topic has none, so
  // the list comes back empty, which is what the cases with an empty expectation check for.
  const std::string marker = "コマンド: ";
  std::vector<std::string> names;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(marker, 0) == 0) names.push_back(line.substr(marker.size()));
  }
  return names;
}

// A synopsis is one or more lines joined by "\n", with none at the end.
void expect_synopsis(const char* synopsis) {
  // The ASSERT macros leave only this helper and not the calling test, but they do protect the
  // lines below: strlen needs a non-null pointer, and for an empty text length - 1 would wrap
  // round.
  ASSERT_NE(synopsis, nullptr);
  const std::size_t length = std::strlen(synopsis);
  ASSERT_GT(length, 0u);
  EXPECT_NE(synopsis[length - 1], '\n');
}

// Both synopses follow the same rule, but only the first is required; a null current_synopsis
// means that the entry has nothing further to show. The newline rule matters because the expected
// outputs below put the line break after the synopsis themselves.
TEST(SqlHelpTable, HoldsTheServerCommandsInOrderWithOneLineDescriptions) {
  for (const SqlHelpEntry* entry = kSqlHelpTable; entry->name != nullptr; ++entry) {
    SCOPED_TRACE(entry->name);
    ASSERT_NE(entry->description, nullptr);
    EXPECT_NE(entry->description[0], '\0');
    EXPECT_EQ(std::strchr(entry->description, '\n'), nullptr);
    expect_synopsis(entry->synopsis);
    if (entry->current_synopsis != nullptr) expect_synopsis(entry->current_synopsis);
  }
  const std::vector<std::string> names = table_names();
  // The search looks for a neighbouring pair whose left name is greater than or equal to the right
  // one. Finding none proves that the names rise and also that no name occurs twice.
  EXPECT_TRUE(std::adjacent_find(names.begin(), names.end(), std::greater_equal<>()) == names.end())
      << "names not in strictly rising order";
  // std::includes needs both ranges sorted by the same order, so kFirstVersionNames must stay in
  // byte order too when a name is added to it.
  EXPECT_TRUE(std::includes(names.begin(), names.end(), kFirstVersionNames.begin(),
                            kFirstVersionNames.end()));
}

// A topic that equals a name, whatever its case, shows that entry alone: "select" gives SELECT
// without SELECT INTO. A trailing blank lifts that stop and is then dropped, so "select " gives
// both. A topic that is no full name, such as "create t", shows every entry it begins.
TEST(SqlHelp, TopicSelectsEntriesByPrefixAndStopsAtAnExactName) {
  struct Case {
    const char* topic;
    std::vector<std::string> shown;
  };
  // Only blanks are dropped from the end: "drop" with a tab after it matches nothing. The star
  // works only when it stands alone, so "* " shows no entry. "vacuum full" goes beyond the name
  // VACUUM and is therefore no prefix of it.
  const std::vector<Case> cases = {
      {"select", {"SELECT"}},
      {"SeLeCt", {"SELECT"}},
      {"select ", {"SELECT", "SELECT INTO"}},
      {"drop", names_starting_with("DROP ")},
      {"create t",
       {"CREATE TABLE", "CREATE TABLE AS", "CREATE TABLESPACE", "CREATE TEXT SEARCH CONFIGURATION",
        "CREATE TEXT SEARCH DICTIONARY", "CREATE TEXT SEARCH PARSER", "CREATE TEXT SEARCH TEMPLATE",
        "CREATE TRANSFORM", "CREATE TRIGGER", "CREATE TYPE"}},
      {"create table", {"CREATE TABLE"}},
      // The topic's trailing blank is no part of the prefix: TABLESPACE matches too.
      {"CREATE TABLE ", {"CREATE TABLE", "CREATE TABLE AS", "CREATE TABLESPACE"}},
      {"create user", {"CREATE USER"}},
      {"create user ", {"CREATE USER", "CREATE USER MAPPING"}},
      {"alter text search",
       {"ALTER TEXT SEARCH CONFIGURATION", "ALTER TEXT SEARCH DICTIONARY",
        "ALTER TEXT SEARCH PARSER", "ALTER TEXT SEARCH TEMPLATE"}},
      {"rollback ", {"ROLLBACK", "ROLLBACK PREPARED", "ROLLBACK TO SAVEPOINT"}},
      {"set", {"SET"}},
      {"set  ",
       {"SET", "SET CONSTRAINTS", "SET ROLE", "SET SESSION AUTHORIZATION", "SET TRANSACTION"}},
      {"se",
       {"SECURITY LABEL", "SELECT", "SELECT INTO", "SET", "SET CONSTRAINTS", "SET ROLE",
        "SET SESSION AUTHORIZATION", "SET TRANSACTION"}},
      {"with", {"WITH"}},
      {"merge", {"MERGE"}},
      {"*", table_names()},
      {"* ", {}},
      {"drop\t", {}},
      {"vacuum full", {}},
      {"nosuch", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("topic '") + c.topic + "'");
    // The vectors are compared element by element, so an entry out of order or shown twice fails
    // just as a missing one does.
    EXPECT_EQ(shown_commands(sql_help_output(c.topic)), c.shown);
  }
  // The expectation for "drop" is built from the table itself and would shrink along with it. The
  // fixed count catches a DROP command that disappears; it has to be changed when one is added.
  EXPECT_EQ(names_starting_with("DROP ").size(), 43u);
}

// The whole output is compared, so the blank lines count. An entry with a second synopsis has an
// empty line and a heading between the two texts, and each entry ends with one empty line after
// its last synopsis.
TEST(SqlHelp, WritesNameDescriptionAndSynopsisOfEachEntry) {
  // The leading newline makes the empty line before the heading, because the first synopsis has
  // already ended its own line.
  const std::string today = "\n現在のサーバでの書式 (追加分を含む):\n";
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"abort",
       "コマンド: ABORT\n説明: 現在のトランザクションを中断する\n書式:\n"
       "ABORT [ WORK | TRANSACTION ]\n" +
           today + "ABORT [ WORK | TRANSACTION ] [ AND [ NO ] CHAIN ]\n\n"},
      {"Alter Group",
       "コマンド: ALTER GROUP\n説明: グループに対してユーザを追加／削除する\n書式:\n"
       "ALTER GROUP グループ名 ADD USER ユーザ名 [, ... ]\n"
       "ALTER GROUP グループ名 DROP USER ユーザ名 [, ... ]\n" +
           today +
           "ALTER GROUP role_specification ADD USER user_name [, ... ]\n"
           "ALTER GROUP role_specification DROP USER user_name [, ... ]\n"
           "\n"
           "role_specification は次のいずれか:\n"
           "\n"
           "    role_name\n"
           "  | CURRENT_ROLE\n"
           "  | CURRENT_USER\n"
           "  | SESSION_USER\n"
           "\n"
           "ALTER GROUP group_name RENAME TO new_name\n\n"},
      {"SET",
       "コマンド: SET\n説明: 実行時パラメータを設定する\n書式:\n"
       "SET 変数名 { TO | = } { 値 | '値' | DEFAULT }\n"
       "SET TIME ZONE { 'タイムゾーン' | LOCAL | DEFAULT }\n" +
           today +
           "SET [ SESSION | LOCAL ] configuration_parameter { TO | = } { value | 'value' | "
           "DEFAULT }\n"
           "SET [ SESSION | LOCAL ] TIME ZONE { value | 'value' | LOCAL | DEFAULT }\n\n"},
      // The 7.1 server locks one table per statement, and knows SHOW ALL and RESET ALL.
      {"lock",
       "コマンド: LOCK\n説明: テーブルを明示的にロックする\n書式:\n"
       "LOCK [ TABLE ] 名前\n"
       "LOCK [ TABLE ] 名前 IN ロックモード MODE\n"
       "\n"
       "ロックモード:\n"
       "    ACCESS SHARE | ROW SHARE | ROW EXCLUSIVE | SHARE |\n"
       "    SHARE ROW EXCLUSIVE | EXCLUSIVE | ACCESS EXCLUSIVE\n" +
           today +
           "LOCK [ TABLE ] [ ONLY ] name [ * ] [, ...] [ IN lockmode MODE ] [ NOWAIT ]\n"
           "\n"
           "lockmode は次のいずれか:\n"
           "\n"
           "    ACCESS SHARE | ROW SHARE | ROW EXCLUSIVE | SHARE UPDATE EXCLUSIVE\n"
           "    | SHARE | SHARE ROW EXCLUSIVE | EXCLUSIVE | ACCESS EXCLUSIVE\n\n"},
      // Where today's grammar has nothing more, the first text stands alone.
      {"reset",
       "コマンド: RESET\n説明: 実行時パラメータをデフォルト値に戻す\n書式:\n"
       "RESET 変数名\nRESET ALL\n\n"},
      {"show",
       "コマンド: SHOW\n説明: 実行時パラメータの値を表示する\n書式:\n"
       "SHOW 変数名\nSHOW ALL\n\n"},
      // A command the first version did not have: today's synopsis alone.
      {"call",
       "コマンド: CALL\n説明: プロシージャを呼び出す\n書式:\n"
       "CALL name ( [ argument ] [, ...] )\n\n"},
  };
  for (const auto& [topic, expected] : cases) {
    SCOPED_TRACE(topic);
    EXPECT_SJIS_EQ(expected, sql_help_output(topic));
  }
}

// The message repeats the topic as typed apart from blanks at its end. A tab is kept, as in "no
// such\t", and "* " is reported as '*' although a bare star would have listed every entry.
TEST(SqlHelp, UnknownTopicIsShownWithoutItsTrailingBlanks) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"nosuch", "nosuch"},
      {"nosuch   ", "nosuch"},
      {"no such\t", "no such\t"},
      {"* ", "*"},
  };
  for (const auto& [topic, shown] : cases) {
    SCOPED_TRACE(std::string("topic '") + topic + "'");
    EXPECT_EQ(sql_help_output(topic), std::string("No help available for '") + shown +
                                          "'.\nTry \\h with no arguments to see available help.\n");
  }
}

// The listing as it was for the first version's names: three columns of 26.
TEST(SqlHelp, ListsNamesInThreeColumnsOf26FilledDownwards) {
  // The 67 names in three columns need 23 rows, 67 / 3 rounded up. Names fill a column downwards,
  // so row i holds the names i, i + 23 and i + 46.
  const std::size_t rows = 23;
  std::string expected = "Available help:\n";
  for (std::size_t i = 0; i < rows; ++i) {
    char row[128];
    // The longest of these names, CREATE CONSTRAINT TRIGGER, has 25 characters, so a column of 26
    // leaves one blank after it. A full row takes 2 + 3 * 26 = 80 characters, well inside the
    // buffer.
    std::snprintf(row, sizeof row, "  %-26s%-26s", kFirstVersionNames[i].c_str(),
                  kFirstVersionNames[i + rows].c_str());
    expected += row;
    // The third column ends early: i + 46 stays below 67 up to row 20. Rows 21 and 22 get no
    // padding in place of the third name, so they end after 2 + 2 * 26 = 54 characters.
    if (i + 2 * rows < kFirstVersionNames.size()) {
      std::snprintf(row, sizeof row, "%-26s", kFirstVersionNames[i + 2 * rows].c_str());
      expected += row;
    }
    expected += "\n";
  }
  // The pointers borrow the text of kFirstVersionNames, which is constant and outlives the call,
  // so nothing has to be copied for the listing.
  std::vector<const char*> names;
  for (const std::string& name : kFirstVersionNames) names.push_back(name.c_str());
  const std::string listing = sql_help_listing(names);
  EXPECT_SJIS_EQ(expected, listing);
  // Rows 0 to 20 hold three names, the last two rows two.
  EXPECT_TRUE(
      listing.ends_with("\n  CREATE SEQUENCE           END                       VACUUM"
                        "                    \n  CREATE TABLE              EXPLAIN"
                        "                   \n  CREATE TABLE AS           FETCH"
                        "                     \n"));
}

// Today's names reach 32 characters: two columns of 33 keep the lines within 80.
TEST(SqlHelp, WithoutTopicListsTheTableInAsManyColumnsAsFitItsLongestName) {
  const std::vector<std::string> names = table_names();
  // Half the count, rounded up, since the first column is filled before the second: row i pairs
  // name i with name i + rows.
  const std::size_t rows = (names.size() + 1) / 2;
  std::string expected = "Available help:\n";
  for (std::size_t i = 0; i < rows; ++i) {
    char row[128];
    // Two columns of 33 and the indent take 2 + 2 * 33 = 68 characters; a third column would bring
    // the line to 101.
    std::snprintf(row, sizeof row, "  %-33s%-33s\n", names[i].c_str(),
                  i + rows < names.size() ? names[i + rows].c_str() : "");
    expected += row;
  }
  const std::string listing = sql_help_output(nullptr);
  EXPECT_SJIS_EQ(expected, listing);
  // An empty topic must give the same listing as a null one.
  EXPECT_SJIS_EQ(expected, sql_help_output(""));
  // The expected text above is built from the table, so it would follow a change there without
  // notice. These literals fix the first and the last row independently of it.
  EXPECT_TRUE(
      listing.starts_with("Available help:\n  ABORT                            CREATE USER"
                          "                      \n"));
  EXPECT_TRUE(
      listing.ends_with("\n  CREATE TYPE                      WITH"
                        "                             \n"));
}

// The names one row of the backslash-command list spells, in groups that must
// reach the same command: "\\c[onnect]" is one group {c, connect}; "\\d{t|i}"
// two groups {dt} and {di}; "\\lo_export, \\lo_list" two groups.
std::vector<std::vector<std::string>> spelled_commands(const std::string& row) {
  // One group is added per command, or one per alternative inside braces. Each group starts with
  // the plain or short spelling, so a caller may use front() as the reference for the others.
  std::vector<std::vector<std::string>> groups;
  std::size_t at = 1;  // past the leading space
  while (at < row.size() && row[at] == '\\') {
    // Moves past the backslash, so that the name starts at its first letter. The scan below ends
    // at a blank, a bracket, a brace, a comma or a line end, or where the row ends.
    const std::size_t start = ++at;
    while (at < row.size() && std::strchr(" [{,\n", row[at]) == nullptr) ++at;
    const std::string name = row.substr(start, at - start);
    if (at < row.size() && (row[at] == '[' || row[at] == '{')) {
      // The closing character depends on the opening one. A row is expected to close on its own
      // what it opens, because both the text inside and the place to go on from are taken from
      // this position.
      const std::size_t close = row.find(row[at] == '[' ? ']' : '}', at);
      const std::string inside = row.substr(at + 1, close - at - 1);
      // Brackets have two meanings. If they hold nothing but S and +, each letter is a variant
      // that can be added by itself; with other letters, as in [onnect], they hold the rest of a
      // longer spelling.
      if (row[at] == '[' && inside.find_first_not_of("S+") == std::string::npos) {
        // A \\d member's variant letters, each optional: "\\dD[S+]" is dD dDS dD+ dDS+.
        std::vector<std::string> spellings{name};
        for (const char letter : inside) {
          // The count is taken before the loop because push_back makes the vector grow. Each
          // letter doubles the list: dD becomes dD, dDS, and then + adds dD+ and dDS+.
          const std::size_t count = spellings.size();
          for (std::size_t i = 0; i < count; ++i) spellings.push_back(spellings[i] + letter);
        }
        groups.push_back(spellings);
      } else if (row[at] == '[') {
        // The short spelling goes first and the long one is the two parts joined, so "c" and
        // "onnect" give c and connect.
        groups.push_back({name, name + inside});
      } else {
        std::istringstream alternatives(inside);
        // Each alternative gets a group of its own, as the spellings in braces are different
        // commands and need not reach the same handler.
        for (std::string letter; std::getline(alternatives, letter, '|');)
          groups.push_back({name + letter});
      }
      at = close + 1;
    } else {
      groups.push_back({name});
    }
    // Another command follows only after a comma, a blank and a backslash; anything else begins
    // the arguments or the description. Going on by 2 leaves the position on the backslash, which
    // the loop condition tests for.
    if (row.compare(at, 3, ", \\") != 0) break;
    at += 2;
  }
  return groups;
}

TEST(CommandHelp, EveryRowNamesCommandsOfTheCommandTable) {
  std::vector<std::string> all_names;
  for (const CommandHelpRow& row : command_help_rows()) {
    SCOPED_TRACE(row.text);
    // spelled_commands starts at the second character and expects a backslash there. A row that
    // begins differently would yield no groups, so its shape is checked first.
    ASSERT_EQ(std::string(row.text).rfind(" \\", 0), 0u);
    const std::vector<std::vector<std::string>> groups = spelled_commands(row.text);
    ASSERT_FALSE(groups.empty());
    for (const std::vector<std::string>& group : groups) {
      // The first spelling sets the handler for its group, and the loop below holds the others to
      // it. The lookup is asserted because first is dereferenced there.
      const CommandEntry* first = find_command(group.front().c_str());
      ASSERT_NE(first, nullptr) << group.front();
      for (const std::string& name : group) {
        const CommandEntry* entry = find_command(name.c_str());
        ASSERT_NE(entry, nullptr) << name;
        // The long spelling is the same command as the short one.
        EXPECT_EQ(entry->handler, first->handler) << name;
        all_names.push_back(name);
      }
    }
  }
  // The parse itself: the forms the list uses all came through.
  for (const char* name : {"a", "c", "connect", "copy", "dt", "dv", "dS", "dl", "lo_import",
                           "lo_unlink", "pset", "qecho", "!"}) {
    EXPECT_NE(std::find(all_names.begin(), all_names.end(), name), all_names.end()) << name;
  }
}

// The other way round: every command of the table is in the list, under its
// own name or one of the same handler, or is one of the few kept out of it.
TEST(CommandHelp, EveryCommandOfTheTableHasAHelpRow) {
  const std::set<std::string> without_help = {
      "?",                       // the list itself
      "restrict", "unrestrict",  // written by pg_dump, not typed
  };
  // A command is its handler and, for the catalog lists that share one, its list.
  using Identity = std::pair<CommandHandler, const CatalogList*>;
  // The handler alone would not do: one helped catalog list would then count for every other list
  // that shares its handler.
  std::set<Identity> helped;
  for (const CommandHelpRow& row : command_help_rows()) {
    for (const std::vector<std::string>& group : spelled_commands(row.text)) {
      for (const std::string& name : group) {
        // A name the table does not know is passed over here, since the test of the rows above
        // already fails on it.
        if (const CommandEntry* entry = find_command(name.c_str()))
          helped.insert({entry->handler, entry->list});
      }
    }
  }
  for (const CommandEntry& entry : command_table_rows()) {
    if (entry.handler == nullptr) continue;  // a word held back, unknown to the terminal
    const bool listed = helped.count({entry.handler, entry.list}) == 1;
    const bool kept_out = without_help.count(entry.name) == 1;
    EXPECT_TRUE(listed || kept_out) << "\\" << entry.name << " has no row in \\?";
    // Together the two checks want exactly one of the conditions to hold. This one keeps the
    // exceptions up to date: a command that gains a help row must be taken out of without_help.
    EXPECT_FALSE(listed && kept_out) << "\\" << entry.name << " has a row in \\? after all";
  }
}

// Every spelling of a \\d row (its name with each of its variants) is in the
// list, on a row that reaches that row; the 2001 prefix rows by their name
// (\\d+ is \\d's verbose spelling). Completion offers every spelling too.
TEST(CommandHelp, DescribeRowsHelpRowsAndCompletionAgree) {
  // Maps each spelling in the help list to the table row it reaches. Names that find_command does
  // not know are stored with a null pointer, and the last loop of the test reports those that
  // start with d.
  std::map<std::string, const CommandEntry*> spelled;
  for (const CommandHelpRow& row : command_help_rows()) {
    for (const std::vector<std::string>& group : spelled_commands(row.text))
      for (const std::string& name : group) spelled[name] = find_command(name.c_str());
  }
  Terminal terminal;
  // One request serves the whole loop: the rows tested have names starting with d, so each of
  // their spellings is looked for among the candidates for \d.
  const LineCompletion offered = complete_for_terminal(terminal, "\\d", 2);
  for (const CommandEntry& entry : command_table_rows()) {
    if (entry.name[0] != 'd' || entry.mode != ArgumentMode::PatternArguments) continue;
    SCOPED_TRACE(entry.name);
    // The 2001 list spells its prefix rows by their names alone.
    const bool by_name = entry.match == NameMatch::MatchPrefix;
    const bool verbose_spelling = std::string(entry.name) == "d+";
    for (const std::string& spelling : row_spellings(entry)) {
      // Three cases are told apart here: the row d+ needs no help entry, a prefix row needs one
      // for its bare name only, and any other row needs one for every spelling. The completion
      // check below stands outside this condition and applies to all three.
      if (!verbose_spelling && (!by_name || spelling == entry.name)) {
        // This has to be an ASSERT, because the lookup with [] on the next line would add a
        // missing spelling to the map with a null entry.
        ASSERT_EQ(spelled.count(spelling), 1u) << "\\" << spelling << " has no row in \\?";
        // Addresses are compared, not contents, so the loop must take each entry by reference: a
        // copy would never equal the row that find_command returned.
        EXPECT_EQ(spelled[spelling], &entry) << "\\" << spelling << " reaches another row";
      }
      EXPECT_NE(std::find(offered.candidates.begin(), offered.candidates.end(), "\\" + spelling),
                offered.candidates.end())
          << "\\" << spelling << " is not completed";
    }
  }
  // And back: a \\d spelling of the list that no row takes.
  for (const auto& [name, entry] : spelled) {
    if (name[0] == 'd') {
      EXPECT_NE(entry, nullptr) << "\\" << name << " is no command";
    }
  }
}

// What the pattern of each member completes to, as its row declares it.
TEST(CommandHelp, DescribeRowsCompleteTheirPatterns) {
  // relation_kinds is filled only where relations are completed; the rows for functions, schemas
  // and nothing at all expect it empty.
  struct Case {
    const char* line;
    CompletionKind kind;
    const char* relation_kinds;
  };
  // Letters after the name must not change what is completed: \dtv+ expects the same as \dt, and
  // \dmS+ the same as \dm.
  const Case cases[] = {
      {"\\d x", CompletionKind::Relation, "rpvmSfi"},
      {"\\d+ x", CompletionKind::Relation, "rpvmSfi"},
      {"\\dt x", CompletionKind::Relation, "rp"},
      {"\\dtv+ x", CompletionKind::Relation, "rp"},
      {"\\di x", CompletionKind::Relation, "iI"},
      {"\\ds x", CompletionKind::Relation, "S"},
      {"\\dv x", CompletionKind::Relation, "vm"},
      {"\\dp x", CompletionKind::Relation, "rp"},
      {"\\dm x", CompletionKind::Relation, "m"},
      {"\\dmS+ x", CompletionKind::Relation, "m"},
      {"\\dE x", CompletionKind::Relation, "f"},
      {"\\det x", CompletionKind::Relation, "f"},
      {"\\dP x", CompletionKind::Relation, "pI"},
      {"\\df x", CompletionKind::Function, ""},
      {"\\dn x", CompletionKind::Schema, ""},
      {"\\dx x", CompletionKind::Nothing, ""},
      {"\\dq x", CompletionKind::Nothing, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string line = c.line;
    const CompletionRequest request = analyse_completion("", line, line.size(), 0);
    // The casts make a failure print both kinds as plain integers.
    EXPECT_EQ(static_cast<int>(request.kind), static_cast<int>(c.kind)) << "what is completed";
    EXPECT_EQ(request.relation_kinds, c.relation_kinds);
  }
}

// HTML and expanded output are switched on, while nothing here switches on the rows-only mode. The
// list must therefore mix on and off, which shows that each toggle reports its own state.
TEST(CommandHelp, ShowsTheStateItIsGiven) {
  TableFormatOptions options;
  options.format = OutputFormat::FormatHtml;
  options.expanded = true;
  testing::internal::CaptureStdout();
  print_command_help({"somedb", options, false});
  const std::string list = testing::internal::GetCapturedStdout();
  EXPECT_NE(list.find("新しいデータベースに接続 (現在は 'somedb')\n"), std::string::npos);
  EXPECT_NE(list.find(" \\H            HTML モードのトグル (現在 on)\n"), std::string::npos);
  EXPECT_NE(list.find(" \\t            行のみを表示 (現在 off)\n"), std::string::npos);
  EXPECT_NE(list.find(" \\x            拡張出力のトグル (現在 on)\n"), std::string::npos);
}

// Sets or unsets environment variables for one scope and restores them after.
class ScopedEnvironment {
 public:
  // A null value means that the variable is to be unset, while an empty string sets it to empty. A
  // name should occur once per list, since every pair saves the value it finds at its turn.
  explicit ScopedEnvironment(const std::vector<std::pair<const char*, const char*>>& settings) {
    for (const auto& [name, value] : settings) {
      // The old value is copied before the variable is changed, because the pointer from getenv
      // may no longer be valid after setenv or unsetenv.
      const char* old = std::getenv(name);
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      if (value != nullptr) {
        setenv(name, value, 1);
      } else {
        unsetenv(name);
      }
    }
  }
  // The environment belongs to the whole process, so restoring it here keeps the settings of one
  // case from reaching later cases and other tests, also when an ASSERT leaves the scope early.
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  // The names are copied, so the destructor does not depend on the caller's list. An empty
  // optional records that the variable was not set, which is different from having held an empty
  // string.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(Usage, DefaultsComeFromTheEnvironment) {
  struct Case {
    // A null pointer in these five fields leaves the variable unset for the case.
    const char* pgdatabase;
    const char* user;
    const char* pghost;
    const char* pgport;
    const char* pguser;
    std::string database_line, host_line, port_line, user_line;
  };
  // With PGDATABASE and PGUSER unset, both the database and the user fall back to USER, here os1;
  // with USER unset as well, each shows a question mark. Host and port have fixed texts instead of
  // a fallback variable.
  const std::vector<Case> cases = {
      {"db1", "os1", "/tmp/sock", "6543", "pg1",
       "  -d <dbname> 接続したいデータベース名(デフォルト: db1)\n",
       "  -h <host>    データベースサーバのホスト名 (デフォルト: /tmp/sock)\n",
       "  -p <port>    データベースサーバのポート番号を指定(デフォルト：6543)\n",
       "  -U <username>\tデータベースのユーザ名を指定 (デフォルト: pg1)\n"},
      {nullptr, "os1", nullptr, nullptr, nullptr,
       "  -d <dbname> 接続したいデータベース名(デフォルト: os1)\n",
       "  -h <host>    データベースサーバのホスト名 (デフォルト: Unix ドメインソケット)\n",
       "  -p <port>    データベースサーバのポート番号を指定(デフォルト：ソース埋め込み)\n",
       "  -U <username>\tデータベースのユーザ名を指定 (デフォルト: os1)\n"},
      {nullptr, nullptr, nullptr, nullptr, nullptr,
       "  -d <dbname> 接続したいデータベース名(デフォルト: ?)\n",
       "  -h <host>    データベースサーバのホスト名 (デフォルト: Unix ドメインソケット)\n",
       "  -p <port>    データベースサーバのポート番号を指定(デフォルト：ソース埋め込み)\n",
       "  -U <username>\tデータベースのユーザ名を指定 (デフォルト: ?)\n"},
      // Set but empty still counts as set.
      {"", "os1", nullptr, nullptr, "", "  -d <dbname> 接続したいデータベース名(デフォルト: )\n",
       "  -h <host>    データベースサーバのホスト名 (デフォルト: Unix ドメインソケット)\n",
       "  -p <port>    データベースサーバのポート番号を指定(デフォルト：ソース埋め込み)\n",
       "  -U <username>\tデータベースのユーザ名を指定 (デフォルト: )\n"},
  };
  for (const Case& c : cases) {
    // The object needs a name to live until the end of the loop body; an unnamed one would restore
    // the environment before print_usage reads it.
    ScopedEnvironment environment({{"PGDATABASE", c.pgdatabase},
                                   {"USER", c.user},
                                   {"PGHOST", c.pghost},
                                   {"PGPORT", c.pgport},
                                   {"PGUSER", c.pguser}});
    testing::internal::CaptureStdout();
    print_usage();
    const std::string usage = testing::internal::GetCapturedStdout();
    // A search that fails would only report a position, so the whole usage text is attached to the
    // message.
    SCOPED_TRACE(usage);
    // Each default line sits between the option lines around it.
    EXPECT_NE(usage.find("\n" + c.database_line + "  -e  "), std::string::npos);
    EXPECT_NE(usage.find("\n" + c.host_line + "  -H  "), std::string::npos);
    EXPECT_NE(usage.find("\n" + c.port_line + "  -P var"), std::string::npos);
    EXPECT_NE(usage.find("\n" + c.user_line + "  -v name"), std::string::npos);
  }
}

}  // namespace
