// The backslash-command dispatcher without a server: command lines and what they
// return, print and leave for the input loop; variables, echo and print settings.

#include "terminal/commands/dispatcher.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "terminal/app/script_runner.h"
#include "terminal/core/terminal_state.h"

namespace {

// Feeds command lines to dispatch_backslash_command and checks four results: status, the text left
// for the input loop, stdout and stderr. The fixture's dispatch helper captures these around one
// call, while settings, variables and the once-only output target are read directly from the
// shared Terminal. State carries over between calls within a test, so many checks depend on the
// commands before them. No connection is made, so catalog and large-object commands are judged by
// how they fail. run_named_command and run_script_file are also called directly, with their own
// captures.
const char kMissingArgument[] = "必要な引数がありません。\n";

// GoogleTest builds a new fixture for each test, so variables, print options and restricted mode
// start afresh every time.
class DispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The runner is a hook on the terminal; it is connected here so that \i reaches the real
    // run_script_file.
    terminal.run.script_runner = run_script_file;
    // The scanner steps through text by this encoding. Without a two-byte one, the trail byte 0x5C
    // of 表 would read as a backslash.
    terminal.session.client_encoding = pg_char_to_encoding("SJIS");
    terminal.print_options.table.field_separator = "|";
    terminal.print_options.table.record_separator = "\n";
    // Appears at the front of messages raised inside a script, as in "kelmj:script.sql:7: ".
    terminal.run.program_name = "kelmj";
    // The process id keeps test processes running at the same time out of each other's folder.
    folder =
        std::filesystem::temp_directory_path() / ("kelm_dispatcher_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  Terminal terminal;

  struct Outcome {
    CommandStatus status;
    std::string rest;  // the line text from the resume position on
    std::string out;
    std::string err;
  };

  // Runs one line and gathers its effects. A null buffer means there is no query buffer at all,
  // which some commands treat differently from an empty one: \w says the buffer is missing for
  // null, but asks for its argument when there is one.
  Outcome dispatch(const char* line, std::string* buffer = nullptr) {
    Outcome outcome;
    const char* end = nullptr;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    outcome.status = dispatch_backslash_command(terminal, line, buffer, &end);
    // Pushes out buffered text before the captures are read, so it is credited to this command.
    std::fflush(stdout);
    std::fflush(stderr);
    outcome.out = ::testing::internal::GetCapturedStdout();
    outcome.err = ::testing::internal::GetCapturedStderr();
    // A marker text stands for null, which could not be turned into a string and must differ from
    // an empty rest.
    outcome.rest = end != nullptr ? end : "(no resume position)";
    return outcome;
  }

  // Tells an unset variable from one set to the empty string, as "\set empty" leaves it.
  std::string variable(const char* name) const {
    const char* value = terminal_variable(terminal, name);
    return value != nullptr ? value : "(unset)";
  }

  // Reads bytes unchanged. A file that cannot be opened gives an empty string, so tests that care
  // whether a file exists ask the filesystem instead.
  static std::string read_file(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
  }

  std::filesystem::path folder;
};

struct LineCase {
  const char* line;
  const char* buffer;  // null: no query buffer
  CommandStatus status;
  const char* rest;
  const char* out;
  const char* err;
};

// The rows run in order on one terminal. Status and error text are independent: "encoding NO_SUCH"
// prints an error yet returns CommandDone. For \echo an unquoted -n in any place is removed and
// suppresses the newline, so "echo a -n b" prints "a b", while a quoted '-n' is printed. Single
// quotes are removed from arguments, double quotes are kept.
TEST_F(DispatcherTest, CommandLinesGiveStatusResumePositionAndOutput) {
  const std::vector<LineCase> cases = {
      {"p", "select 1", CommandStatus::CommandDone, "", "select 1\n", ""},
      {"p", "", CommandStatus::CommandDone, "", "Query buffer is empty.\n", ""},
      {"print", nullptr, CommandStatus::CommandDone, "", "Query buffer is empty.\n", ""},
      // A backslash ends the command; the input loop goes on at it.
      {"p\\g", "x", CommandStatus::CommandDone, "\\g", "x\n", ""},
      // A double backslash hands the rest of the line back as query text.
      {"echo a \\\\ select 1", nullptr, CommandStatus::CommandDone, " select 1", "a\n", ""},
      {"p\\\\select 1", "x", CommandStatus::CommandDone, "select 1", "x\n", ""},
      // A backslash inside a word does not end it.
      {"echo a\\p", nullptr, CommandStatus::CommandDone, "", "a\\p\n", ""},
      {"echo a \\p", nullptr, CommandStatus::CommandDone, "\\p", "a\n", ""},
      {"echo a -n b", nullptr, CommandStatus::CommandDone, "", "a b", ""},
      {"echo -n", nullptr, CommandStatus::CommandDone, "", "", ""},
      {"echo '-n' \"-n\" b", nullptr, CommandStatus::CommandDone, "", "-n \"-n\" b\n", ""},
      {"echo 'it\\'s' \"x y\"", nullptr, CommandStatus::CommandDone, "", "it's \"x y\"\n", ""},
      {"echo", nullptr, CommandStatus::CommandDone, "", "\n", ""},
      {"q", nullptr, CommandStatus::QuitLoop, "", "", ""},
      {"quit", "select 1", CommandStatus::QuitLoop, "", "", ""},
      {"q extra", nullptr, CommandStatus::QuitLoop, "", "",
       "\\q: 余分な引数 'extra' は無視されます。\n"},
      // Back-quoted surplus arguments still run.
      {"p `echo hi` two", "", CommandStatus::CommandDone, "", "Query buffer is empty.\n",
       "\\p: 余分な引数 'hi' は無視されます。\n\\p: 余分な引数 'two' は無視されます。\n"},
      {"r", nullptr, CommandStatus::CommandDone, "", "Query buffer reset (cleared).\n", ""},
      {"", nullptr, CommandStatus::CommandFailed, "", "", "\\ は無効なコマンドです。\n"},
      {"yes", nullptr, CommandStatus::CommandFailed, "", "", "\\yes は無効なコマンドです。\n"},
      // Stepped by characters: the trail byte 0x5C of 表 does not end the name.
      {"表 x", nullptr, CommandStatus::CommandFailed, "", "", "\\表 は無効なコマンドです。\n"},
      {"yes no \\p", nullptr, CommandStatus::CommandFailed, "\\p", "",
       "\\yes は無効なコマンドです。\n"},
      {"pset", nullptr, CommandStatus::CommandFailed, "", "", "\\pset: 必要な引数がありません。\n"},
      {"i", nullptr, CommandStatus::CommandFailed, "", "", "\\i: 問い合わせの引数が足りません。\n"},
      {"unset", nullptr, CommandStatus::CommandFailed, "", "",
       "\\unset: 必要な引数がありません。\n"},
      {"unset a-b", nullptr, CommandStatus::CommandFailed, "", "", "\\unset: エラー\n"},
      {"unset never_set", nullptr, CommandStatus::CommandDone, "", "", ""},
      {"set 1-x y", nullptr, CommandStatus::CommandFailed, "", "", "\\set: エラー\n"},
      {"w", nullptr, CommandStatus::CommandFailed, "", "", "クエリーバッファがありません。\n"},
      {"w", "select 1", CommandStatus::CommandFailed, "", "", "\\w: 必要な引数がありません。\n"},
      {"e", nullptr, CommandStatus::CommandFailed, "", "", "クエリーバッファがありません。\n"},
      // Without the line editor there is no history to show or save.
      {"s", nullptr, CommandStatus::CommandFailed, "", "",
       "\\s: 行編集を使っていないので、コマンド履歴はありません。\n"},
      {"s history.txt", nullptr, CommandStatus::CommandFailed, "", "",
       "\\s: 行編集を使っていないので、コマンド履歴はありません。\n"},
      {"encoding", nullptr, CommandStatus::CommandDone, "", "SJIS\n", ""},
      {"encoding NO_SUCH", nullptr, CommandStatus::CommandDone, "", "",
       "NO_SUCH: 無効なエンコーディング名です。\n"},
      // An unterminated quote drops the rest of the line, and the command does nothing.
      {"pset 'format", nullptr, CommandStatus::CommandFailed, "", "",
       "行末でパースエラーを検出しました。\n"},
      {"q 'extra", nullptr, CommandStatus::CommandFailed, "", "",
       "行末でパースエラーを検出しました。\n"},
      {"p `echo x", "select 1", CommandStatus::CommandFailed, "", "",
       "行末でパースエラーを検出しました。\n"},
      // Raw commands take the whole text; nothing is left over.
      {"copy a b c \\p", nullptr, CommandStatus::CommandFailed, "", "",
       "\\copy: parse error at 'b'\n"},
      {"COPY a", nullptr, CommandStatus::CommandFailed, "", "",
       "\\copy: parse error at end of line\n"},
      {"Copy a", nullptr, CommandStatus::CommandFailed, "", "",
       "\\copy: parse error at end of line\n"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    // A new copy for each row, since commands such as \r change the buffer they are given.
    std::string buffer = c.buffer != nullptr ? c.buffer : "";
    const Outcome outcome = dispatch(c.line, c.buffer != nullptr ? &buffer : nullptr);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.rest, c.rest);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.err, c.err);
  }
}

// One sequence through the blocks: each line's status, where it stops and what
// it prints. A branch not taken runs nothing, nor substitutes or back-quotes.
TEST_F(DispatcherTest, ConditionalsChooseOneBranchAndReadTheOthersWithoutRunningThem) {
  const std::string marker = (folder / "ran").string();
  const std::string touch = "echo `touch " + marker + "` :x \\\\ rest";
  variable_set(terminal.variables.get(), "x", "yes");
  const std::vector<LineCase> cases = {
      {"if :x", nullptr, CommandStatus::CommandDone, "", "", ""},
      {"echo taken", nullptr, CommandStatus::CommandDone, "", "taken\n", ""},
      {"if `echo off` \\echo next", nullptr, CommandStatus::CommandDone, "\\echo next", "", ""},
      {touch.c_str(), nullptr, CommandStatus::CommandDone, " rest", "", ""},
      {"! touch never", nullptr, CommandStatus::CommandDone, "", "", ""},
      {"o |touch never \\endif", nullptr, CommandStatus::CommandDone, "", "", ""},
      {"o|touch never \\endif", nullptr, CommandStatus::CommandDone, "", "", ""},
      {"ofile \\echo still", nullptr, CommandStatus::CommandDone, "\\echo still", "", ""},
      {"nosuch", nullptr, CommandStatus::CommandDone, "", "", ""},
      {"if `touch never`", nullptr, CommandStatus::CommandDone, "", "", ""},
      {"else", nullptr, CommandStatus::CommandDone, "", "", ""},
      {"endif", nullptr, CommandStatus::CommandDone, "", "", ""},
      {"elif :{?x}", nullptr, CommandStatus::CommandDone, "", "", ""},
      {"echo elif", nullptr, CommandStatus::CommandDone, "", "elif\n", ""},
      {"elif `touch never`", nullptr, CommandStatus::CommandDone, "", "", ""},
      {"else extra", nullptr, CommandStatus::CommandDone, "", "", ""},
      {"echo no", nullptr, CommandStatus::CommandDone, "", "", ""},
      {"elif 1", nullptr, CommandStatus::CommandFailed, "", "",
       "\\elif: \\else の後には置けません。\n"},
      {"else", nullptr, CommandStatus::CommandFailed, "", "",
       "\\else: \\else の後には置けません。\n"},
      {"endif", nullptr, CommandStatus::CommandDone, "", "", ""},
      {"else extra", nullptr, CommandStatus::CommandDone, "", "",
       "\\else: 余分な引数 'extra' は無視されます。\n"},
      {"endif", nullptr, CommandStatus::CommandDone, "", "", ""},
      {"endif", nullptr, CommandStatus::CommandFailed, "", "",
       "\\endif: 対応する \\if がありません。\n"},
      {"elif true", nullptr, CommandStatus::CommandFailed, "", "",
       "\\elif: 対応する \\if がありません。\n"},
      // A value that is no boolean fails and counts as false; so does none.
      {"if maybe", nullptr, CommandStatus::CommandFailed, "", "",
       "\\if: \"maybe\" は真偽値ではありません (true/false, on/off, yes/no, 1/0)。"
       "偽とみなします。\n"},
      {"elif", nullptr, CommandStatus::CommandFailed, "", "", "\\elif: 必要な引数がありません。\n"},
      {"else", nullptr, CommandStatus::CommandDone, "", "", ""},
      {"echo else", nullptr, CommandStatus::CommandDone, "", "else\n", ""},
      {"endif", nullptr, CommandStatus::CommandDone, "", "", ""},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    const Outcome outcome = dispatch(c.line);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.rest, c.rest);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.err, c.err);
  }
  EXPECT_TRUE(terminal.input.conditionals.empty());
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_FALSE(std::filesystem::exists("never"));
}

// The interactive flag decides the form of the message, not the presence of a file name: with the
// flag set, the name is ignored and the help hint added. Without it, program, file and line number
// lead the message and the hint is gone.
TEST_F(DispatcherTest, UnknownCommandAtTheConsoleHintsAtHelpWithoutScriptPosition) {
  terminal.input.interactive = true;
  terminal.input.file_name = "script.sql";
  EXPECT_EQ(dispatch("yes").err, "\\yes は無効なコマンドです。\\? でヘルプをごらんください。\n");
  terminal.input.interactive = false;
  terminal.input.line_number = 7;
  EXPECT_EQ(dispatch("yes").err, "kelmj:script.sql:7: \\yes は無効なコマンドです。\n");
}

// QUIET removes the notices but not the effect: \r still empties the buffer. \p on an empty buffer
// prints nothing, while real buffer text is still printed because it is the requested output.
TEST_F(DispatcherTest, QuietSilencesBufferConfirmationsOnly) {
  variable_set_bool(terminal.variables.get(), "QUIET");
  std::string buffer = "select 1";
  EXPECT_EQ(dispatch("r", &buffer).out, "");
  EXPECT_EQ(buffer, "");
  EXPECT_EQ(dispatch("p", &buffer).out, "");
  buffer = "select 2";
  EXPECT_EQ(dispatch("p", &buffer).out, "select 2\n");
}

// Words are joined with nothing between them, so "a b c" is stored as "abc"; a value with blanks
// needs quotes. A name without a value is set to the empty string, not removed.
TEST_F(DispatcherTest, SetJoinsWordsAndListsInOrderOfCreation) {
  EXPECT_EQ(dispatch("set zeta a b c").status, CommandStatus::CommandDone);
  EXPECT_EQ(variable("zeta"), "abc");
  dispatch("set alpha 'two words'");
  dispatch("set empty");
  dispatch("set zeta again");  // replaced in place, keeps its place
  EXPECT_EQ(variable("empty"), "");
  // Compares the whole listing, so it also shows that a new terminal starts with no variables of
  // its own.
  EXPECT_EQ(dispatch("set").out, "zeta = 'again'\nalpha = 'two words'\nempty = ''\n");

  EXPECT_EQ(dispatch("unset alpha").status, CommandStatus::CommandDone);
  EXPECT_EQ(variable("alpha"), "(unset)");
  EXPECT_EQ(dispatch("set").out, "zeta = 'again'\nempty = ''\n");
  // A variable reference is one argument, blanks and all.
  dispatch("set copy :zeta");
  EXPECT_EQ(variable("copy"), "again");
}

TEST_F(DispatcherTest, QueryEchoWritesToTheQueryOutput) {
  const std::filesystem::path path = folder / "qecho.txt";
  FILE* stream = std::fopen(path.c_str(), "w");
  // Ends the test before a null stream could be given to the terminal.
  ASSERT_NE(stream, nullptr);
  terminal.output.stream = stream;
  const Outcome outcome = dispatch("qecho hello -n world");
  // Restored before the file is closed, so the terminal never points at a closed stream. Closing
  // also flushes the text that read_file then looks for.
  terminal.output.stream = stdout;
  std::fclose(stream);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(read_file(path), "hello world");
}

// \g itself sends nothing here: it returns SendBuffer and leaves the target in once_target for the
// caller.
TEST_F(DispatcherTest, SendBufferSetsOrClearsTheOnceOnlyTarget) {
  std::string buffer = "select 1";
  EXPECT_EQ(dispatch("g out.txt", &buffer).status, CommandStatus::SendBuffer);
  EXPECT_EQ(terminal.output.once_target.value_or("(none)"), "out.txt");
  // After a pipe sign the rest of the line is one shell command, so "\p" belongs to it. That is
  // why nothing is left over and no surplus argument is reported.
  const Outcome piped = dispatch("g | sort -r \\p", &buffer);
  EXPECT_EQ(terminal.output.once_target.value_or("(none)"), "| sort -r \\p");
  EXPECT_EQ(piped.err, "");
  EXPECT_EQ(piped.rest, "");
  // A bare \g must clear the target, or this query would go to the pipe named by the previous one.
  EXPECT_EQ(dispatch("g", &buffer).status, CommandStatus::SendBuffer);
  EXPECT_FALSE(terminal.output.once_target.has_value());
}

// The buffer is written with a newline added, and the buffer itself stays as it was for the next
// \w.
TEST_F(DispatcherTest, WriteSendsTheBufferToAFileOrAPipe) {
  std::string buffer = "select 1;";
  const std::filesystem::path file = folder / "buffer.sql";
  const std::string to_file = "w " + file.string();
  EXPECT_EQ(dispatch(to_file.c_str(), &buffer).status, CommandStatus::CommandDone);
  EXPECT_EQ(read_file(file), "select 1;\n");

  const std::filesystem::path piped = folder / "piped.sql";
  // Everything after the pipe sign goes to the shell, including its own redirection. The result is
  // read straight afterwards, so \w must wait for the command to finish.
  const std::string to_pipe = "w |tr a-z A-Z > " + piped.string();
  EXPECT_EQ(dispatch(to_pipe.c_str(), &buffer).status, CommandStatus::CommandDone);
  EXPECT_EQ(read_file(piped), "SELECT 1;\n");

  std::string empty;
  EXPECT_EQ(dispatch(to_file.c_str(), &empty).status, CommandStatus::CommandDone);
  // The file held "select 1;" before, so an empty result shows that it was truncated. An empty
  // buffer does not even get the newline.
  EXPECT_EQ(read_file(file), "");

  // The folder "missing" is never created, so opening the file fails and the system's reason
  // follows the path.
  const std::string bad = "w " + (folder / "missing" / "x.sql").string();
  const Outcome failed = dispatch(bad.c_str(), &buffer);
  EXPECT_EQ(failed.status, CommandStatus::CommandFailed);
  EXPECT_EQ(failed.err, (folder / "missing" / "x.sql").string() + ": No such file or directory\n");
}

TEST_F(DispatcherTest, PrintSettingCommandsChangeTheTerminalsOptions) {
  const TableFormatOptions& table = terminal.print_options.table;
  variable_set_bool(terminal.variables.get(), "QUIET");
  dispatch("a");
  EXPECT_EQ(table.format, OutputFormat::FormatUnaligned);
  dispatch("a");
  EXPECT_EQ(table.format, OutputFormat::FormatAligned);
  dispatch("H");
  EXPECT_EQ(table.format, OutputFormat::FormatHtml);
  dispatch("html");
  EXPECT_EQ(table.format, OutputFormat::FormatAligned);
  dispatch("x");
  EXPECT_TRUE(table.expanded);
  dispatch("t");
  EXPECT_TRUE(table.tuples_only);
  dispatch("f ;");
  EXPECT_EQ(table.field_separator.value_or(""), ";");
  dispatch("T border=0");
  EXPECT_EQ(table.table_attributes.value_or("(none)"), "border=0");
  dispatch("T");
  EXPECT_FALSE(table.table_attributes.has_value());
  dispatch("pset border 3");
  EXPECT_EQ(table.border, 3);
  dispatch("pset format l");
  EXPECT_EQ(table.format, OutputFormat::FormatLatex);
  dispatch("pset null (null)");
  EXPECT_EQ(terminal.print_options.null_display.value_or(""), "(null)");
  // The one-letter retry: a quoted title straight after C.
  dispatch("C'My title'");
  EXPECT_EQ(terminal.print_options.title.value_or("(none)"), "My title");
  dispatch("C");
  EXPECT_FALSE(terminal.print_options.title.has_value());

  EXPECT_EQ(dispatch("pset format x").status, CommandStatus::CommandFailed);
  EXPECT_EQ(table.format, OutputFormat::FormatLatex);
  EXPECT_EQ(dispatch("pset Format html").status, CommandStatus::CommandFailed);
  // \x and \t take the state as their value; without one they toggle.
  const Outcome on = dispatch("x on");
  EXPECT_EQ(on.status, CommandStatus::CommandDone);
  EXPECT_EQ(on.err, "");
  EXPECT_TRUE(table.expanded);
  dispatch("x auto");
  EXPECT_TRUE(table.expanded_auto);
  EXPECT_FALSE(table.expanded);
  dispatch("t off");
  EXPECT_FALSE(table.tuples_only);
  const Outcome refused = dispatch("x maybe");
  EXPECT_EQ(refused.status, CommandStatus::CommandFailed);
  EXPECT_EQ(refused.err, "\\pset: expanded に指定できる値は on, off, auto のいずれかです。\n");
  EXPECT_TRUE(table.expanded_auto);
}

TEST_F(DispatcherTest, PrintSettingConfirmationsUnlessQuiet) {
  EXPECT_EQ(dispatch("a").out, "出力フォーマットは unaligned です。\n");
  variable_set_bool(terminal.variables.get(), "QUIET");
  EXPECT_EQ(dispatch("a").out, "");
}

// The families and the one-letter retry: a name is a command, or it falls back
// to its first letter with the rest of the line as text.
TEST_F(DispatcherTest, FamiliesAndTheOneLetterRetry) {
  // Each name must reach a command that then fails for lack of a server. The two missing messages
  // prove this: an unknown name would be called invalid, and a name cut down to its first letter
  // would leave the remainder as a surplus argument. Names like "dFoo" and "dux" therefore count
  // as members of the \d family.
  for (const char* line :
       {"d",  "d+",   "dt", "dtv+ foo", "dS", "dT",    "da",  "dd", "df+",   "dl", "do",     "dp",
        "dx", "dFoo", "dn", "dn+",      "du", "du+ x", "dux", "l",  "list+", "z",  "lo_list"}) {
    SCOPED_TRACE(line);
    const Outcome outcome = dispatch(line);
    EXPECT_EQ(outcome.status, CommandStatus::CommandFailed);  // no server here
    EXPECT_EQ(outcome.err.find("無効なコマンド"), std::string::npos);
    EXPECT_EQ(outcome.err.find("余分な引数"), std::string::npos);
  }
  const Outcome listed = dispatch("l extra");
  EXPECT_NE(listed.err.find("\\l: 余分な引数 'extra' は無視されます。\n"), std::string::npos);
  // Not a large-object command: \l with o_foo left over.
  const Outcome lo_foo = dispatch("lo_foo");
  EXPECT_NE(lo_foo.err.find("\\l: 余分な引数 'o_foo' は無視されます。\n"), std::string::npos);
  // The family takes one pattern, "a"; whatever follows it is surplus.
  const Outcome describe = dispatch("dt a b");
  EXPECT_NE(describe.err.find("\\dt: 余分な引数 'b' は無視されます。\n"), std::string::npos);
  // Only the family's own argument is an SQL name; surplus ones are read plain.
  const Outcome quoted = dispatch("dt A \"B c\" D");
  EXPECT_NE(quoted.err.find("\\dt: 余分な引数 '\"B c\"' は無視されます。\n"
                            "\\dt: 余分な引数 'D' は無視されます。\n"),
            std::string::npos);

  // "lo_export 1" is listed because one argument is not enough for it. The argument check comes
  // before any use of the connection, so the message is the whole error text.
  const std::vector<std::pair<const char*, const char*>> missing = {
      {"lo_export 1", "\\lo_export: "},
      {"lo_import", "\\lo_import: "},
      {"lo_unlink", "\\lo_unlink: "}};
  for (const auto& [line, name] : missing) {
    SCOPED_TRACE(line);
    const Outcome outcome = dispatch(line);
    EXPECT_EQ(outcome.status, CommandStatus::CommandFailed);
    EXPECT_EQ(outcome.err, std::string(name) + kMissingArgument);
  }
}

// The catalog's pattern is read as typed up to a blank outside double quotes, so
// that a quoted part may hold a blank; the forms the scanner reads itself (a
// single-quoted text, a variable) stay one argument each, and an open quote is
// the scanner's parse error.
TEST_F(DispatcherTest, CatalogPatternsEndAtABlankOutsideQuotes) {
  // The value holds a blank on purpose: if it were split again after substitution, "b" would be
  // reported as surplus next to "c".
  variable_set(terminal.variables.get(), "NAME", "a b");
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"dt x.\"a b\" c", "\\dt: 余分な引数 'c' は無視されます。\n"},
      {"dt \"販売 部\".\"顧 客\"", ""},
      {"dn \"a b\" c", "\\dn: 余分な引数 'c' は無視されます。\n"},
      {"du 'a b' c", "\\du: 余分な引数 'c' は無視されます。\n"},
      {"d :NAME c", "\\d: 余分な引数 'c' は無視されます。\n"},
      {"dt \"open", "行末でパースエラーを検出しました。\n"},
      // After a line with a parse error, the next pattern is read afresh.
      {"dt x y", "\\dt: 余分な引数 'y' は無視されます。\n"},
  };
  // In dt x."a b" c the blank between a and b lies inside quotes and stays in the pattern, while
  // the one after the closing quote ends it, leaving only "c" as surplus.
  for (const auto& [line, err] : cases) {
    SCOPED_TRACE(line);
    const Outcome outcome = dispatch(line);
    EXPECT_EQ(outcome.status, CommandStatus::CommandFailed);  // no server here
    EXPECT_EQ(outcome.err.find("無効なコマンド"), std::string::npos);
    // An empty expectation means that no surplus argument may be reported, not that stderr is
    // empty: the command still fails without a server.
    if (*err != '\0') {
      EXPECT_NE(outcome.err.find(err), std::string::npos);
    } else {
      EXPECT_EQ(outcome.err.find("余分な引数"), std::string::npos);
    }
  }
}

// A name outside the table is CommandStatus::NotACommand for run_named_command: its arguments are
// scanned but not reported, and the caller decides what to say.
TEST_F(DispatcherTest, NamedCommandsAreMatchedExactlyAndStopInTheCallersText) {
  // Case counts in these names: "Echo" is not "echo", and no retry with the first letter takes
  // place. A null arguments pointer means there is no text, so the stop place must come back null
  // too.
  struct NamedCase {
    const char* name;
    const char* arguments;
    CommandStatus status;
    const char* rest;  // from the stop place on; null for none
    const char* err;
  };
  const std::vector<NamedCase> cases = {
      {"COPYRIGHT", nullptr, CommandStatus::NotACommand, nullptr, ""},
      {"Echo", "a b", CommandStatus::NotACommand, "", ""},
      {"q", "a \\p", CommandStatus::QuitLoop, "\\p", "\\q: 余分な引数 'a' は無視されます。\n"},
      {"echo", nullptr, CommandStatus::CommandDone, nullptr, ""},
  };
  for (const NamedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts out non-null, so a call that forgets to set the stop place for null arguments is
    // noticed.
    const char* end = "(untouched)";
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run_named_command(terminal, c.name, c.arguments, &end, nullptr), c.status);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.err);
    if (c.rest == nullptr) {
      EXPECT_EQ(end, nullptr);
    } else {
      // Must stop the test here, since building a string from null is undefined.
      ASSERT_NE(end, nullptr);
      EXPECT_EQ(std::string(end), c.rest);
      EXPECT_GE(end, c.arguments);  // a place in the caller's text, not in a copy
      // The stop place may equal the end of the text: for "a b" it is arguments + 3, which reads
      // as an empty rest.
      EXPECT_LE(end, c.arguments + std::strlen(c.arguments));
    }
  }
}

// The retry reads the text again: a back-quoted command among the arguments of an
// unknown name runs once per try, for a known name once.
TEST_F(DispatcherTest, UnknownNamesScanTheirArgumentsOnEachTry) {
  const std::filesystem::path unknown = folder / "unknown.txt";
  const std::filesystem::path known = folder / "known.txt";
  const std::string unknown_line = "yes `echo run >> " + unknown.string() + "`";
  const std::string known_line = "q `echo run >> " + known.string() + "`";
  EXPECT_EQ(dispatch(unknown_line.c_str()).err, "\\yes は無効なコマンドです。\n");
  EXPECT_EQ(read_file(unknown), "run\nrun\n");
  // The back-quoted command sends its output to the file, so the surplus argument it yields is
  // empty.
  EXPECT_EQ(dispatch(known_line.c_str()).err, "\\q: 余分な引数 '' は無視されます。\n");
  EXPECT_EQ(read_file(known), "run\n");
}

TEST_F(DispatcherTest, OneLetterRetryTakesTheRestOfTheNameAsText) {
  const std::filesystem::path file = folder / "retry.sql";
  std::string buffer = "select 42";
  // There is no blank after w, so the whole path is first read as part of the command name. Only
  // when that name is unknown does the retry leave \w with the path as its argument.
  const std::string line = "w" + file.string();
  EXPECT_EQ(dispatch(line.c_str(), &buffer).status, CommandStatus::CommandDone);
  EXPECT_EQ(read_file(file), "select 42\n");
}

// The whole line is scanned before the command runs: a parse error anywhere in
// it, even among surplus arguments, leaves everything as it was.
TEST_F(DispatcherTest, ACommandWhoseLineHoldsAParseErrorDoesNothing) {
  const std::filesystem::path file = folder / "untouched.txt";
  const std::string parse_error = "行末でパースエラーを検出しました。\n";
  std::string buffer = "select 1";
  // Given a value beforehand, so that both a changed and a cleared title would be noticed.
  terminal.print_options.title = "kept";
  // Most of these lines begin with an argument the command could use by itself, so one that acted
  // while still scanning would leave a trace. The checks after the loop look for those traces: the
  // variable, the output stream, the file, the once-only target and the title.
  const std::vector<std::string> lines = {
      "set x a 'b",
      "o " + file.string() + " 'surplus",
      "w " + file.string() + " \"open",
      "g " + file.string() + " `no end",
      "C 'new title",
      "unset never_set 'x",
  };
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    const Outcome outcome = dispatch(line.c_str(), &buffer);
    EXPECT_EQ(outcome.status, CommandStatus::CommandFailed);
    EXPECT_EQ(outcome.err, parse_error);
    // The resume position is at the end of the line, so the broken remainder is not taken for
    // query text.
    EXPECT_EQ(outcome.rest, "");
  }
  EXPECT_EQ(variable("x"), "(unset)");
  EXPECT_EQ(terminal.output.stream, stdout);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(terminal.output.once_target.has_value());
  EXPECT_EQ(terminal.print_options.title.value_or("(none)"), "kept");
  EXPECT_EQ(buffer, "select 1");
}

// Restricted mode: nothing but \unrestrict with the key runs, and a refused
// command's text is not scanned, so no back-quoted command in it runs.
TEST_F(DispatcherTest, RestrictedModeRefusesEveryCommandButUnrestrictWithTheKey) {
  // Exists only if one of the back-quoted or shell commands below was run.
  const std::filesystem::path marker = folder / "ran.txt";
  const std::string touch = "touch " + marker.string();
  const std::string refused_tail =
      ": 制限モード中のため実行しません（\\unrestrict で解除します）。\n";
  EXPECT_EQ(dispatch("restrict").err, "\\restrict: 必要な引数がありません。\n");
  // A \restrict without a key must not switch the mode on, as no key could then end it.
  EXPECT_FALSE(terminal.input.restrict_key.has_value());
  EXPECT_EQ(dispatch("unrestrict abc").err, "\\unrestrict: 制限モードではありません。\n");

  // Blanks around the key are not part of it: "Key123" alone, followed by a tab, lifts the mode at
  // the end of the test.
  EXPECT_EQ(dispatch("restrict  Key123 ").status, CommandStatus::CommandDone);
  // The name is the one expected in the message. For "unrestrictKey123" it is the whole word, so
  // neither a prefix match nor a first-letter retry happens in this mode. "restrict other" is
  // refused as well, so the first key stays in force.
  struct RefusedCase {
    std::string line;
    std::string name;
    std::string rest;
  };
  const std::vector<RefusedCase> refused = {
      {"! " + touch, "!", ""},
      {"echo `" + touch + "`", "echo", ""},
      {"set x `" + touch + "` 'open", "set", ""},
      {"i `" + touch + "`", "i", ""},
      {"restrict other", "restrict", ""},
      {"unrestrictKey123", "unrestrictKey123", ""},
      // Without arguments the line goes on as it would.
      {"p\\\\select 1", "p", "select 1"},
      {"r\\p", "r", "\\p"},
  };
  std::string buffer = "select 1";
  for (const RefusedCase& c : refused) {
    SCOPED_TRACE(c.line);
    const Outcome outcome = dispatch(c.line.c_str(), &buffer);
    EXPECT_EQ(outcome.status, CommandStatus::CommandFailed);
    EXPECT_EQ(outcome.out, "");
    // The line with the open quote gives this same refusal and not a parse error, which shows that
    // its text was not scanned.
    EXPECT_EQ(outcome.err, "\\" + c.name + refused_tail);
    EXPECT_EQ(outcome.rest, c.rest);
  }
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_EQ(variable("x"), "(unset)");
  // \r was among the refused commands, so the buffer must still hold its text.
  EXPECT_EQ(buffer, "select 1");

  // Only the case of one letter differs, and the key is rejected. Neither a wrong nor a missing
  // key ends the mode, as the refused \echo below confirms.
  const Outcome wrong = dispatch("unrestrict key123");
  EXPECT_EQ(wrong.status, CommandStatus::CommandFailed);
  EXPECT_EQ(wrong.err, "\\unrestrict: キーが一致しません。\n");
  EXPECT_EQ(dispatch("unrestrict").err, "\\unrestrict: 必要な引数がありません。\n");
  EXPECT_EQ(dispatch("echo still").err, "\\echo" + refused_tail);

  const Outcome freed = dispatch("unrestrict Key123\t");
  EXPECT_EQ(freed.status, CommandStatus::CommandDone);
  EXPECT_EQ(freed.err, "");
  EXPECT_FALSE(terminal.input.restrict_key.has_value());
  EXPECT_EQ(dispatch("echo free").out, "free\n");
}

TEST_F(DispatcherTest, ScriptRunnerReportsAMissingFileWithTheOuterPosition) {
  const std::string missing = (folder / "missing.sql").string();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run_script_file(terminal, missing.c_str()), 1);
  // A null name fails silently: three calls are made, but the comparison below expects messages
  // from only two.
  EXPECT_EQ(run_script_file(terminal, nullptr), 1);
  // A directory gets its own message instead of being read as an empty script.
  EXPECT_EQ(run_script_file(terminal, folder.c_str()), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            missing + ": No such file or directory\n" + folder.string() + ": Is a directory\n");

  // With a file name and line set, the message must lead with the place of the \i command in the
  // outer script. The direct calls above had no position and no prefix.
  terminal.input.file_name = "outer.sql";
  terminal.input.line_number = 3;
  const std::string include = "i " + missing;
  const Outcome outcome = dispatch(include.c_str());
  EXPECT_EQ(outcome.status, CommandStatus::CommandFailed);
  EXPECT_EQ(outcome.err, "kelmj:outer.sql:3: " + missing + ": No such file or directory\n");
  // A failed include must leave the outer script's name in place, or later messages would point to
  // the wrong file.
  EXPECT_EQ(terminal.input.file_name.value_or(""), "outer.sql");
}

// Words that other terminals run and this one holds back are unknown: nothing
// of their line runs (a back-quote neither), and no one-letter command takes
// them with a glued argument (\c rosstabview, \f lush, \g etresults).
TEST_F(DispatcherTest, HeldBackWordsAreUnknownAndNeverGlued) {
  const std::string ran = (folder / "ran").string();
  for (const std::string name : {"crosstabview", "flush", "getresults", "close", "parse"}) {
    SCOPED_TRACE(name);
    const std::string line = name + " `touch " + ran + "` x";
    const Outcome outcome = dispatch(line.c_str());
    EXPECT_EQ(outcome.status, CommandStatus::CommandFailed);
    EXPECT_EQ(outcome.err, "\\" + name + " は無効なコマンドです。\n");
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.rest, "");
    EXPECT_FALSE(std::filesystem::exists(ran));
  }
  EXPECT_EQ(terminal.print_options.table.field_separator, "|");
  // Every other word keeps the glued form.
  EXPECT_EQ(dispatch("fx").status, CommandStatus::CommandDone);
  EXPECT_EQ(terminal.print_options.table.field_separator, "x");
}

}  // namespace
