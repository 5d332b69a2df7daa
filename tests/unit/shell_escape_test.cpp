/*
 * Tests the editor and shell commands by running real child processes. The fixture puts a scripted
 * editor in a temporary folder and points the environment at it; script and tests talk through
 * small files there. A test writes new_text or exit_code before the call, then reads the seen_
 * files to learn what the editor was given. The tests without the fixture check quoting, exit
 * codes, the choice of shell and the handling of SIGPIPE.
 */
#include "terminal/commands/shell_escape.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "terminal/core/terminal_state.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so tests that care about the difference
// ask fs::exists.
std::string read_text(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

void write_text(const fs::path& path, const std::string& text) {
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // any child process starts.
  std::ofstream(path, std::ios::binary) << text;
}

// A fake editor that records what it was given (name, text, mode), then writes
// new_text into the file if that exists and exits with exit_code (default 0).
// The edit folder's name holds a blank and a quote, so the file name must reach
// the editor as one word.
class EditFixture : public ::testing::Test {
 protected:
  Terminal terminal;
  void SetUp() override {
    char pattern[] = "/tmp/kelm_shell_escape_XXXXXX";
    root_ = mkdtemp(pattern);
    edit_folder_ = root_ / "edit it's";
    fs::create_directory(edit_folder_);
    editor_ = root_ / "editor.sh";
    // The script finds its folder from $0, so it needs no variables of its own. Without new_text
    // it leaves the edited file alone, and without exit_code it exits with 0.
    write_text(editor_,
               "#!/bin/sh\n"
               "dir=$(dirname \"$0\")\n"
               "printf '%s' \"$1\" > \"$dir/seen_name\"\n"
               "cat \"$1\" > \"$dir/seen_text\" 2>/dev/null\n"
               "stat -c %a \"$1\" > \"$dir/seen_mode\" 2>/dev/null\n"
               "[ -f \"$dir/new_text\" ] && cat \"$dir/new_text\" > \"$1\"\n"
               "exit $(cat \"$dir/exit_code\" 2>/dev/null || echo 0)\n");
    // The script is run as a program, so it needs the execute permission.
    fs::permissions(editor_, fs::perms::owner_all);
    for (const char* name : kEnvironment) {
      const char* value = std::getenv(name);
      // The value is copied because a later setenv may invalidate getenv's pointer. An empty
      // optional means unset, which differs from set to nothing.
      saved_environment_.emplace_back(
          name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("TMPDIR", edit_folder_.c_str(), 1);
    setenv("KELM_EDITOR", editor_.c_str(), 1);
    unsetenv("EDITOR");
    unsetenv("VISUAL");
  }
  // The tests that run after these in the same process find the environment as it was.
  void TearDown() override {
    fs::remove_all(root_);
    for (const auto& [name, value] : saved_environment_) {
      if (value) {
        setenv(name, value->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
  }

  // A test that changes another variable must add it here, or the change outlives the test.
  static constexpr const char* kEnvironment[] = {"TMPDIR", "KELM_EDITOR", "EDITOR", "VISUAL"};
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_environment_;

  std::string seen(const char* what) { return read_text(root_ / what); }
  bool edit_folder_is_empty() { return fs::is_empty(edit_folder_); }

  fs::path root_, edit_folder_, editor_;
};

TEST_F(EditFixture, EmptyBufferIsEditedThroughAPrivateFreshFile) {
  write_text(root_ / "new_text", "select 1;\n");
  std::string buffer;
  EXPECT_TRUE(edit_query_buffer(terminal, nullptr, &buffer));
  EXPECT_EQ(buffer, "select 1;\n");
  // Even an empty buffer reaches the editor as one newline.
  EXPECT_EQ(seen("seen_text"), "\n");
  EXPECT_EQ(seen("seen_mode"), "600\n");
  // rfind from position 0 tests for a prefix: the name starts with "kelm.edit." in the edit
  // folder, and its tail varies.
  EXPECT_EQ(seen("seen_name").rfind((edit_folder_ / "kelm.edit.").string(), 0), 0u)
      << seen("seen_name");
  EXPECT_TRUE(edit_folder_is_empty());
}

TEST_F(EditFixture, BufferGetsOneFinalNewlineBeforeTheEditor) {
  // There is no new_text here, so the buffer read back is what was written out. "select 1" gains a
  // newline, while the text that ends in two keeps both.
  for (const char* text : {"select 1", "select 1\n", "select\n1\n\n"}) {
    std::string buffer = text;
    std::string expected = text;
    if (expected.back() != '\n') expected += '\n';
    EXPECT_TRUE(edit_query_buffer(terminal, nullptr, &buffer));
    EXPECT_EQ(seen("seen_text"), expected) << text;
    EXPECT_EQ(buffer, expected) << text;
  }
}

TEST_F(EditFixture, FailingEditorLeavesTheBufferAndRemovesTheFile) {
  // The editor writes this text before it fails, so finding it in the buffer would mean that the
  // exit code was ignored.
  write_text(root_ / "new_text", "select 2;\n");
  write_text(root_ / "exit_code", "1\n");
  std::string buffer = "select 1";
  EXPECT_FALSE(edit_query_buffer(terminal, nullptr, &buffer));
  // The final newline is added before the editor runs and stays after a failure.
  EXPECT_EQ(buffer, "select 1\n");
  EXPECT_TRUE(edit_folder_is_empty());
}

TEST_F(EditFixture, EditorThatCannotStartIsReported) {
  setenv("KELM_EDITOR", (root_ / "no_such_editor").c_str(), 1);
  std::string buffer = "select 1\n";
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(edit_query_buffer(terminal, nullptr, &buffer));
  const std::string errors = ::testing::internal::GetCapturedStderr();
  const std::string message = "/bin/sh を起動できません。\n";
  ASSERT_GE(errors.size(), message.size()) << errors;
  // Only the end is compared, since the shell may print its own complaint first, in words that
  // differ between systems.
  EXPECT_EQ(errors.substr(errors.size() - message.size()), message) << errors;
  EXPECT_EQ(buffer, "select 1\n");
  EXPECT_TRUE(edit_folder_is_empty());
}

// The fixed name of old is no longer used: a file left under it is harmless.
TEST_F(EditFixture, LeftoverFileUnderTheOldNameIsNotTouched) {
  write_text(edit_folder_ / "kelm.edit", "stale");
  write_text(root_ / "new_text", "select 3;\n");
  std::string buffer;
  EXPECT_TRUE(edit_query_buffer(terminal, nullptr, &buffer));
  EXPECT_EQ(buffer, "select 3;\n");
  // The temporary file shares only the prefix "kelm.edit" with this one, so neither the write nor
  // the removal reaches it.
  EXPECT_EQ(read_text(edit_folder_ / "kelm.edit"), "stale");
}

TEST_F(EditFixture, MissingTemporaryFolderIsReported) {
  const fs::path missing = root_ / "missing";
  setenv("TMPDIR", missing.c_str(), 1);
  std::string buffer = "select 1";
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(edit_query_buffer(terminal, nullptr, &buffer));
  // The message shows the name pattern with its X's still in place, because no file was made from
  // it.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "一時ファイル " + (missing / "kelm.edit.XXXXXX").string() +
                " を開けませんでした：No such file or directory\n");
  // Here the buffer does not even gain its newline, unlike after a failing editor.
  EXPECT_EQ(buffer, "select 1");
  EXPECT_FALSE(fs::exists(root_ / "seen_name"));
}

TEST_F(EditFixture, NamedFileIsReadBackWholeAndLeftInPlace) {
  // A line this long, and a last line without a newline, show that reading back neither cuts nor
  // completes the text.
  const std::string long_line = std::string(3000, 'x') + "\n";
  const fs::path file = edit_folder_ / "query.sql";
  write_text(file, "old\n");
  write_text(root_ / "new_text", "select\n" + long_line + "tail");
  std::string buffer = "before";
  EXPECT_TRUE(edit_query_buffer(terminal, file.c_str(), &buffer));
  EXPECT_EQ(buffer, "select\n" + long_line + "tail");
  // With a named file the editor gets that file's text; the buffer's "before" is not written to
  // it.
  EXPECT_EQ(seen("seen_text"), "old\n");
  EXPECT_EQ(seen("seen_name"), file.string());
  EXPECT_EQ(read_text(file), buffer);
}

TEST_F(EditFixture, NamedFileTheEditorDidNotMakeOrCannotBeReadFails) {
  // The fake editor exits with 0 in both cases, so the failure comes from reading the file
  // afterwards: one path does not exist, the other is a folder.
  const struct Case {
    fs::path file;
    const char* error;
  } cases[] = {{edit_folder_ / "absent.sql", "No such file or directory"},
               {edit_folder_, "Is a directory"}};
  for (const Case& c : cases) {
    std::string buffer = "before";
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(edit_query_buffer(terminal, c.file.c_str(), &buffer));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.file.string() + ": " + c.error + "\n");
    // The editor was started with the name as given, even though nothing could be read there.
    EXPECT_EQ(seen("seen_name"), c.file.string());
  }
  EXPECT_FALSE(fs::exists(edit_folder_ / "absent.sql"));
}

TEST_F(EditFixture, EditorIsTheFirstOfThreeVariablesThatIsSet) {
  const std::string broken = (root_ / "no_such_editor").string();
  // The variables after the expected one point to a program that does not exist, so a wrong choice
  // makes run_editor fail.
  const struct Case {
    const char* kelm_editor;
    const char* editor;
    const char* visual;
  } cases[] = {{editor_.c_str(), broken.c_str(), broken.c_str()},
               {nullptr, editor_.c_str(), broken.c_str()},
               {nullptr, nullptr, editor_.c_str()}};
  const fs::path file = edit_folder_ / "query.sql";
  write_text(file, "select 1;\n");
  for (const Case& c : cases) {
    for (auto [name, value] : {std::pair{"KELM_EDITOR", c.kelm_editor},
                               std::pair{"EDITOR", c.editor}, std::pair{"VISUAL", c.visual}}) {
      if (value != nullptr) {
        setenv(name, value, 1);
      } else {
        // A value left from the round before would win over the variable under test.
        unsetenv(name);
      }
    }
    // Removed in each round, so that its return proves this round's editor ran.
    fs::remove(root_ / "seen_name");
    EXPECT_TRUE(run_editor(terminal, file.c_str()));
    EXPECT_TRUE(fs::exists(root_ / "seen_name"));
  }
  // VISUAL still names a working editor, so the missing file name alone causes this failure.
  EXPECT_FALSE(run_editor(terminal, nullptr));
}

TEST(ShellQuoting, FileNameIsOneWordWhateverItHolds) {
  // Single quotes keep $( ) and back quotes from being run. A quote inside closes the word, adds
  // an escaped quote and opens it again: it's becomes 'it'\''s'. An empty name still needs '' to
  // count as a word.
  const struct Case {
    const char* text;
    const char* quoted;
  } cases[] = {{"plain.sql", "'plain.sql'"},
               {"a b;$(rm x)`y`", "'a b;$(rm x)`y`'"},
               {"it's", "'it'\\''s'"},
               {"", "''"}};
  for (const Case& c : cases) EXPECT_EQ(shell_quoted(c.text), c.quoted) << c.text;
  // The editor's text stays unquoted so that its options split into words; only the file name is
  // quoted.
  EXPECT_EQ(editor_command_line("emacs -nw", "/tmp/q it"), "exec emacs -nw '/tmp/q it'");
}

TEST(ShellCommand, OnlyAProcessorOrCommandThatCannotStartFails) {
  Terminal terminal;
  // An ordinary failure such as exit 1 still counts as success. 127 is the shell's code for a
  // command not found, so a command that exits with 127 itself is taken for one that could not
  // start.
  const struct Case {
    const char* command;
    bool succeeds;
  } cases[] = {{"exit 0", true}, {"exit 1", true},    {"   ", true},
               {"", true},       {"exit 127", false}, {"/no/such/program", false}};
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run_shell_command(terminal, c.command), c.succeeds) << c.command;
    const std::string errors = ::testing::internal::GetCapturedStderr();
    const std::string message = "\\!: failed\n";
    // Looks for the message at the end, after whatever the shell printed. The size test comes
    // first because compare throws when its start lies past the end.
    const bool reported =
        errors.size() >= message.size() &&
        errors.compare(errors.size() - message.size(), message.size(), message) == 0;
    EXPECT_EQ(reported, !c.succeeds) << c.command << ": " << errors;
  }
}

TEST(ShellCommand, WithoutTextRunsTheShellFromShell) {
  Terminal terminal;
  char pattern[] = "/tmp/kelm_shell_escape_XXXXXX";
  const fs::path root = mkdtemp(pattern);
  const fs::path shell = root / "shell.sh";
  write_text(shell, "#!/bin/sh\necho ran > \"$(dirname \"$0\")/ran\"\n");
  fs::permissions(shell, fs::perms::owner_all);
  setenv("SHELL", shell.c_str(), 1);
  // A null command asks for the shell named in SHELL; the file "ran" shows that this script was
  // the one started.
  EXPECT_TRUE(run_shell_command(terminal, nullptr));
  EXPECT_EQ(read_text(root / "ran"), "ran\n");

  setenv("SHELL", (root / "no_such_shell").c_str(), 1);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(run_shell_command(terminal, nullptr));
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("\\!: failed\n"), std::string::npos) << errors;
  fs::remove_all(root);
}

// The terminal ignores SIGPIPE; its children must not, or "yes | head" never
// sees the pipe close as the end.
TEST(ShellCommand, ChildDiesOfABrokenPipeAndTheTerminalStillIgnoresIt) {
  Terminal terminal;
  // An ignored signal stays ignored across exec, so a child would inherit this unless it is reset
  // before the command starts.
  std::signal(SIGPIPE, SIG_IGN);
  char pattern[] = "/tmp/kelm_shell_escape_XXXXXX";
  const fs::path root = mkdtemp(pattern);
  // With SIGPIPE ignored, yes would get a write error and complain into err; killed by the signal,
  // it leaves err empty.
  const std::string command = "cd '" + root.string() + "' && yes 2>err | head -n 1 >out";
  EXPECT_TRUE(run_shell_command(terminal, command.c_str()));
  EXPECT_EQ(read_text(root / "out"), "y\n");
  EXPECT_EQ(read_text(root / "err"), "");
  struct sigaction now {};
  // A null new action only asks for the current one. The parent's own setting must be unchanged
  // after the child's was reset.
  sigaction(SIGPIPE, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_IGN);
  std::signal(SIGPIPE, SIG_DFL);
  fs::remove_all(root);
}

}  // namespace
