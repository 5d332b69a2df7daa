// Prompt templates and their escapes, without a server: a connection that
// failed still answers PQdb, PQuser, PQhost and PQport from its parameters.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "terminal/core/line_input.h"
#include "terminal/core/terminal_state.h"

namespace {

// Googletest builds a new fixture for each test, so variables, session and open conditionals start
// afresh every time. What outlives a test is the process environment, which SetUp and TearDown
// clear of the one variable that %~ depends on.
class PromptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The templates hold Shift_JIS text, whose second bytes can equal a backslash or a back quote;
    // expansion needs the encoding to step over whole characters.
    terminal.session.client_encoding = pg_char_to_encoding("SJIS");
    unsetenv("PGDATABASE");
  }
  void TearDown() override { unsetenv("PGDATABASE"); }
  Terminal terminal;
  void set(const char* name, const char* value) {
    variable_set(terminal.variables.get(), name, value);
  }
  // Nothing listens on port 1 of the loopback address, so this fails at once.
  void connect_nowhere(const char* database, const char* user, const char* host) {
    // With hostaddr given, libpq connects to that address and does not look host up, so a made-up
    // host name needs no name service and still comes back from PQhost.
    const std::string parameters = std::string("dbname=") + database + " user=" + user +
                                   " host=" + host + " hostaddr=127.0.0.1 port=1" +
                                   " connect_timeout=5";
    terminal.session.connection.reset(PQconnectdb(parameters.c_str()));
  }
  const char* prompt_of(PromptKind kind) {
    return expand_prompt(terminal.session, terminal.variables.get(), terminal.input, kind);
  }
  std::string prompt1(const char* text) {
    set("PROMPT1", text);
    return prompt_of(PromptKind::AwaitingStatement);
  }
};

struct TemplateCase {
  const char* text;
  std::string prompt;
};

TEST_F(PromptTest, ExpandsEscapesWithoutConnection) {
  set("PORT", "5432");
  // Numbers follow C notation: %033 is octal (escape), %10 decimal (newline), %0x41 hexadecimal
  // (A). They wrap at 256, so %321 gives 65, again A, while %0 and %256 give a zero byte, which is
  // left out. An unknown variable expands to nothing, and a name or command without its closing
  // mark runs to the end of the template. Of a command's output only the first line is kept,
  // without its newline.
  const std::vector<TemplateCase> cases = {
      {"%/%R%# ", "!> "},
      {"plain text", "plain text"},
      // %x: the transaction state cannot be known without a connection.
      {"%%%?%x%", "%?"},
      {"a%/b%~c%M%m%>%nd", "abcd"},
      {"%033[1m%10%0x41%0%9", std::string("\x1b[1m\nA\t")},
      {"%0x%256%321", "xA"},
      {"%:PORT:/%:NOPE:/%:PORT", "5432//5432"},
      {"%`printf 'one\\ntwo\\n'`>", "one>"},
      {"%`printf 'no newline'`|%`exit 3`|%`echo open", "no newline||open"},
      {"ソ表%:PORT:ア", "ソ表5432ア"},
      // A stray lead byte in a name does not swallow the closing colon.
      {"%:PORT\x83:>%:\x81:<", "><"},
      // チ ends in the byte of a back quote; the shell sees it inside quotes.
      {"%`printf '%s' 'チ'`>", "チ>"},
      {"%`printf '\x83'", "\x83"},
  };
  for (const TemplateCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(prompt1(c.text), c.prompt);
  }
}

TEST_F(PromptTest, EachKindUsesItsTemplateAndCharacter) {
  set("PROMPT1", "1%R");
  set("PROMPT2", "2%R");
  set("PROMPT3", "3%R>");
  // PROMPT1 serves only the wait for a new statement and PROMPT3 only COPY data; the other known
  // kinds share PROMPT2 and differ in what %R shows. A kind outside the enumeration gives a fixed
  // "? ".
  const std::vector<std::pair<PromptKind, std::string>> cases = {
      {PromptKind::AwaitingStatement, "1!"},   {PromptKind::InsideStatement, "2-"},
      {PromptKind::InsideComment, "2*"},       {PromptKind::InsideSingleQuotes, "2'"},
      {PromptKind::InsideDoubleQuotes, "2\""}, {PromptKind::InsideParentheses, "2("},
      {PromptKind::CopyDataLine, "3>"},        {PromptKind::InsideDollarQuotes, "2$"},
      {PromptKind::InsideAtomicBlock, "2B"},   {static_cast<PromptKind>(9), "? "},
  };
  for (const auto& [kind, prompt] : cases) {
    SCOPED_TRACE(static_cast<int>(kind));
    EXPECT_EQ(prompt_of(kind), prompt);
  }
  // In a branch not taken a statement's prompts show "@"; an open quote still shows itself.
  terminal.input.conditionals.open_block(BranchState::Waiting);
  // EXPECT_STREQ compares the characters; with two C strings EXPECT_EQ would compare the pointers.
  EXPECT_STREQ(prompt_of(PromptKind::AwaitingStatement), "1@");
  EXPECT_STREQ(prompt_of(PromptKind::InsideStatement), "2@");
  EXPECT_STREQ(prompt_of(PromptKind::InsideSingleQuotes), "2'");
  // Closed again so that the checks below run outside any branch. There an empty template and a
  // deleted one both give an empty prompt.
  terminal.input.conditionals.close();
  set("PROMPT2", "");
  EXPECT_STREQ(prompt_of(PromptKind::InsideStatement), "");
  variable_delete(terminal.variables.get(), "PROMPT3");
  EXPECT_STREQ(prompt_of(PromptKind::CopyDataLine), "");
}

TEST_F(PromptTest, SuperuserSeesHash) {
  EXPECT_EQ(prompt1("%#"), ">");
  terminal.session.user_is_superuser = true;
  EXPECT_EQ(prompt1("%#"), "#");
}

TEST_F(PromptTest, CutsAt256Bytes) {
  const std::string long_text(300, 'a');
  EXPECT_EQ(prompt1(long_text.c_str()), std::string(256, 'a'));

  set("LONG", long_text.c_str());
  EXPECT_EQ(prompt1("%:LONG:"), std::string(256, 'a'));
  // The limit covers the whole prompt, not each part: the two bytes before the variable leave room
  // for 254 of its 300.
  EXPECT_EQ(prompt1("bb%:LONG:"), "bb" + std::string(254, 'a'));

  const std::string line(400, 'c');
  const std::string command = "%`printf " + line + "`";
  // Command output has a tighter limit of its own: 254 of the 400 bytes arrive, although the
  // prompt could hold 256.
  EXPECT_EQ(prompt1(command.c_str()), std::string(254, 'c'));

  // Once the prompt is full, no further command runs.
  char folder[] = "/tmp/kelm_prompt_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string marker = std::string(folder) + "/ran";
  const std::string full = std::string(256, 'f') + "%`touch " + marker + "`";
  EXPECT_EQ(prompt1(full.c_str()), std::string(256, 'f'));
  EXPECT_NE(access(marker.c_str(), F_OK), 0);
  rmdir(folder);
}

TEST_F(PromptTest, CutsNeverEndInsideADoubleByteCharacter) {
  // 表 is 95 5C: half of it would leave a lone lead byte and a stray backslash.
  std::string pairs;
  // Two bytes for each character, so the even limit of 256 falls between characters, and one byte
  // put in front moves it into the middle of one.
  for (int i = 0; i < 130; ++i) pairs += "表";  // 260 bytes
  set("WIDE", pairs.c_str());
  char path[] = "/tmp/kelm_prompt_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const std::string output = "a" + pairs + "\n";
  ASSERT_EQ(write(fd, output.data(), output.size()), static_cast<ssize_t>(output.size()));
  close(fd);
  const std::string cat = std::string("%`cat ") + path + "`";
  // The lengths are in bytes. After a leading "a", 127 characters end at byte 255 and the next
  // would need 256 and 257, so it is dropped whole. Command output stops at 254: "a" and 126
  // characters make 253, and another would end at 255. In the last case % before a double-byte
  // character vanishes and both characters stay.
  const struct {
    std::string prompt_template;
    std::string prompt;
  } cases[] = {
      {pairs, pairs.substr(0, 256)},
      {"a" + pairs, "a" + pairs.substr(0, 254)},
      {"a" + pairs + "b", "a" + pairs.substr(0, 254)},
      {"%:WIDE:", pairs.substr(0, 256)},
      {"a%:WIDE:", "a" + pairs.substr(0, 254)},
      {cat, "a" + pairs.substr(0, 252)},
      {"b" + cat, "ba" + pairs.substr(0, 252)},
      {"%表表", "表表"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.prompt_template.substr(0, 12));
    EXPECT_EQ(prompt1(row.prompt_template.c_str()), row.prompt);
  }
  unlink(path);
}

TEST_F(PromptTest, ConnectionEscapes) {
  connect_nowhere("shop", "clerk", "db.example.com");
  ASSERT_TRUE(terminal.session.connection);
  // %M is the full host name, %m the part before its first dot. %~ shows the database name here,
  // as shop is neither the user's name nor in PGDATABASE.
  const std::vector<TemplateCase> cases = {
      {"%/%R%# ", "shop=> "},
      {"%n@%M:%>/%m %~", "clerk@db.example.com:1/db shop"},
  };
  for (const TemplateCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(prompt1(c.text), c.prompt);
  }
  // In single-line mode %R shows ^ in place of the = seen above.
  variable_set_bool(terminal.variables.get(), "SINGLELINE");
  EXPECT_EQ(prompt1("%R"), "^");

  setenv("PGDATABASE", "shop", 1);
  EXPECT_EQ(prompt1("%~"), "~");
  // Removed before the next check, so that the ~ there can come only from the database having the
  // user's name.
  unsetenv("PGDATABASE");
  connect_nowhere("clerk", "clerk", "db.example.com");
  EXPECT_EQ(prompt1("%~"), "~");
}

TEST_F(PromptTest, SocketFolderIsNoHost) {
  // A host that begins with a slash is a socket folder to libpq, so both host escapes expand to
  // nothing.
  connect_nowhere("shop", "clerk", "/tmp/kelm-no-such-socket-folder");
  EXPECT_EQ(prompt1("[%M][%m]"), "[][]");
}

}  // namespace
