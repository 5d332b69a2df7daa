// Leaving the terminal for the editor (\e) or the shell (\!).

#include "terminal/commands/shell_escape.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/console.h"
#include "platform/shell.h"
#include "platform/system_text.h"
#include "terminal/core/diagnostics.h"

namespace {

// Chunks of the edited file; longer lines arrive in several and are joined.
constexpr std::size_t kReadChunkSize = 1024;

// unique_ptr calls its deleter only for a non-null pointer, so a failed open does not reach
// fclose.
struct FileCloser {
  void operator()(FILE* stream) const { std::fclose(stream); }
};
using FileStream = std::unique_ptr<FILE, FileCloser>;

// The error number is passed in rather than read here, so the caller picks the moment at which
// errno is taken.
void report_file_error(const Terminal& terminal, const std::string& file_name, int error) {
  report_error(terminal, "%s: %s\n", file_name.c_str(), std::strerror(error));
}

// The environment's text is the system's; the command lines are built in the
// core's and converted once, on the way to the shell.
std::string chosen_editor() {
  // The first variable that is set decides. With KELM_EDITOR unset, EDITOR=ed and VISUAL=vim, the
  // result is "ed".
  for (const char* name : {"KELM_EDITOR", "EDITOR", "VISUAL"}) {
    if (const char* value = std::getenv(name)) return sjis_or_marks(value);
  }
  return "vi";
}

std::string chosen_shell() {
  const char* shell = std::getenv("SHELL");
  return shell != nullptr ? sjis_or_marks(shell) : "/bin/sh";
}

std::optional<std::string> read_file(const Terminal& terminal, const std::string& file_name) {
  FileStream stream(file_open(file_name, "r"));
  if (!stream) {
    report_file_error(terminal, file_name, errno);
    return std::nullopt;
  }
  std::string text;
  // fgets stores at most 1023 bytes and a terminator, and keeps the newline. A line of 3000 bytes,
  // newline included, arrives as 1023, 1023 and 954 and is joined by append.
  char chunk[kReadChunkSize];
  while (std::fgets(chunk, sizeof chunk, stream.get()) != nullptr) text.append(chunk);
  // fgets returns null at the end of the file and on a read error alike. Without this test a
  // half-read file would pass for the whole text.
  if (std::ferror(stream.get())) {
    report_file_error(terminal, file_name, errno);
    return std::nullopt;
  }
  return text;
}

// A named file is a script and stays Shift_JIS.
bool edit_file(const Terminal& terminal, const std::string& file_name, std::string* query_buffer) {
  // query_buffer is assigned only after the editor ended with status 0 and the file was read, so
  // on failure it keeps its old text.
  if (!run_editor(terminal, file_name.c_str())) return false;
  std::optional<std::string> text = read_file(terminal, file_name);
  if (!text) return false;
  *query_buffer = std::move(*text);
  return true;
}

// The buffer goes to the editor in the system's charset and comes back from
// it in that charset, through the file's own descriptor.
bool edit_through_temporary_file(const Terminal& terminal, std::string* query_buffer) {
  EditFile file;
  if (!file.made()) {
    // Saved first, because the calls that build the message may change errno.
    const int error = errno;
    report_error(terminal, "一時ファイル %s を開けませんでした：%s\n", file.name().c_str(),
                 std::strerror(error));
    return false;
  }
  // The newline goes into the caller's buffer itself, so it remains there even if a later step
  // fails. An empty buffer is tested first because back() needs at least one character.
  if (query_buffer->empty() || query_buffer->back() != '\n') query_buffer->push_back('\n');
  if (!file.write_content(system_text_or_bytes(*query_buffer))) {
    report_file_error(terminal, file.name(), errno);
    return false;
  }
  if (!run_editor(terminal, file.name().c_str())) return false;
  std::optional<std::string> text = file.read();
  if (!text) {
    report_file_error(terminal, file.name(), errno);
    return false;
  }
  // Text that does not fit Shift_JIS is refused as a whole: the first such character is reported
  // and query_buffer is not replaced.
  std::optional<std::string> sjis = sjis_from_system_text(*text);
  if (!sjis) {
    console_report_without_shift_jis(first_character_without_sjis(*text));
    return false;
  }
  *query_buffer = std::move(*sjis);
  return true;
}

}  // namespace

// Inside single quotes the shell takes each character literally, except the quote itself. That one
// closes the word, adds an escaped quote and opens the word again: it's becomes 'it'\''s'. An
// empty text becomes '', still one word.
std::string shell_quoted(const char* text) {
  std::string quoted = "'";
  for (const char* at = text; *at != '\0'; ++at) {
    if (*at == '\'') {
      quoted += "'\\''";
    } else {
      quoted += *at;
    }
  }
  return quoted + "'";
}

// With exec the editor takes the shell's place, so the status waited for is the editor's own. The
// editor text is left unquoted so that it can carry options: "emacs -nw" and "a b.sql" give exec
// emacs -nw 'a b.sql'.
std::string editor_command_line(const char* editor, const char* file_name) {
  return std::string("exec ") + editor + " " + shell_quoted(file_name);
}

bool edit_query_buffer(const Terminal& terminal, const char* file_name, std::string* query_buffer) {
  if (file_name != nullptr) return edit_file(terminal, file_name, query_buffer);
  return edit_through_temporary_file(terminal, query_buffer);
}

bool run_editor(const Terminal& terminal, const char* file_name) {
  if (file_name == nullptr) return false;
  const std::string editor = chosen_editor();
  const int exit_code = shell_run(editor_command_line(editor.c_str(), file_name));
  if (exit_code == -1) report_error(terminal, "エディタ %s を起動できません。\n", editor.c_str());
  if (exit_code == 127) report_error(terminal, "/bin/sh を起動できません。\n");
  // A nonzero status counts as an abandoned edit: edit_file and edit_through_temporary_file then
  // return without reading the file back.
  return exit_code == 0;
}

bool run_shell_command(const Terminal& terminal, const char* command_text) {
  const std::string command =
      command_text != nullptr ? std::string(command_text) : "exec " + chosen_shell();
  const int exit_code = shell_run(command);
  // 127 is also what a shell returns for a command it cannot find. Other statuses count as a
  // command that ran, so \! false, which ends with 1, still gives true.
  if (exit_code == 127 || exit_code == -1) {
    report_error(terminal, "\\!: failed\n");
    return false;
  }
  return true;
}
