// Leaving the terminal for the editor (\e) or the shell (\!).

#include "terminal/commands/shell_escape.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <sys/wait.h>
#include <unistd.h>

#include "terminal/core/diagnostics.h"

namespace {

// Names longer than this are cut, as the edit file's name always was.
constexpr std::size_t kEditFileNameSize = 1024;
// Chunks of the edited file; longer lines arrive in several and are joined.
constexpr std::size_t kReadChunkSize = 1024;

struct FileCloser {
  void operator()(FILE* stream) const { std::fclose(stream); }
};
using FileStream = std::unique_ptr<FILE, FileCloser>;

void report_file_error(const char* file_name, int error) {
  report_error("%s: %s\n", file_name, std::strerror(error));
}

const char* chosen_editor() {
  for (const char* name : {"KELM_EDITOR", "EDITOR", "VISUAL"}) {
    if (const char* value = std::getenv(name)) return value;
  }
  return "vi";
}

const char* chosen_shell() {
  const char* shell = std::getenv("SHELL");
  return shell != nullptr ? shell : "/bin/sh";
}

// The terminal ignores SIGPIPE for itself; an ignored signal stays ignored
// across exec, so the child of system() would never die of a closed pipe
// ("yes | head" would run on). The terminal writes nothing while it waits.
class DefaultBrokenPipe {
 public:
  DefaultBrokenPipe() {
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    sigaction(SIGPIPE, &defaults, &saved_);
  }
  ~DefaultBrokenPipe() { sigaction(SIGPIPE, &saved_, nullptr); }
  DefaultBrokenPipe(const DefaultBrokenPipe&) = delete;
  DefaultBrokenPipe& operator=(const DefaultBrokenPipe&) = delete;

 private:
  struct sigaction saved_ {};
};

// The command's exit code as the command processor gives it; -1 when none
// started. A command ended by a signal counts as a non-zero exit.
int run_command(const char* command) {
  std::fflush(nullptr);  // what we printed before must come before the child's output
  int status;
  {
    DefaultBrokenPipe child_pipe_handling;
    status = std::system(command);
  }
  if (status == -1) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

bool read_file_into(const char* file_name, std::string* query_buffer) {
  FileStream stream(std::fopen(file_name, "r"));
  if (!stream) {
    report_file_error(file_name, errno);
    return false;
  }
  query_buffer->clear();
  char chunk[kReadChunkSize];
  while (std::fgets(chunk, sizeof chunk, stream.get()) != nullptr) query_buffer->append(chunk);
  if (std::ferror(stream.get())) {
    report_file_error(file_name, errno);
    return false;
  }
  return true;
}

bool edit_named_file(const char* file_name, std::string* query_buffer) {
  if (!run_editor(file_name)) return false;
  return read_file_into(file_name, query_buffer);
}

bool remove_edit_file(const char* file_name) {
  if (unlink(file_name) == 0) return true;
  report_file_error(file_name, errno);
  return false;
}

// A fresh file only we can read or write, under a name nobody could have
// taken first: mkstemp creates it exclusively with mode 0600. When it fails no
// file of ours exists, so nothing is removed (a fixed name would be someone
// else's file).
FILE* create_edit_file(char (&file_name)[kEditFileNameSize]) {
  const char* folder = std::getenv("TMPDIR");
  std::snprintf(file_name, sizeof file_name, "%s/kelm.edit.XXXXXX", folder != nullptr ? folder : "/tmp");
  const std::string requested = file_name;
  const int descriptor = mkstemp(file_name);
  if (descriptor < 0) {
    const int error = errno;
    report_error("一時ファイル %s を開けませんでした：%s\n", requested.c_str(), std::strerror(error));
    return nullptr;
  }
  FILE* stream = fdopen(descriptor, "w");
  if (stream == nullptr) {
    const int error = errno;
    report_error("一時ファイル %s を開けませんでした：%s\n", file_name, std::strerror(error));
    close(descriptor);
    remove_edit_file(file_name);
  }
  return stream;
}

bool write_edit_file(FILE* stream, const char* file_name, const std::string& text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  int error = errno;
  // Buffered bytes that cannot be written show up only at the close.
  const bool closed = std::fclose(stream) == 0;
  if (written && !closed) error = errno;
  if (written && closed) return true;
  report_file_error(file_name, error);
  return false;
}

bool edit_through_temporary_file(std::string* query_buffer) {
  char file_name[kEditFileNameSize];
  FILE* stream = create_edit_file(file_name);
  if (stream == nullptr) return false;
  if (query_buffer->empty() || query_buffer->back() != '\n') query_buffer->push_back('\n');
  if (!write_edit_file(stream, file_name, *query_buffer)) {
    unlink(file_name);
    return false;
  }
  const bool edited = edit_named_file(file_name, query_buffer);
  const bool removed = remove_edit_file(file_name);
  return edited && removed;
}

}  // namespace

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

std::string editor_command_line(const char* editor, const char* file_name) {
  return std::string("exec ") + editor + " " + shell_quoted(file_name);
}

bool edit_query_buffer(const char* file_name, std::string* query_buffer) {
  if (file_name != nullptr) return edit_named_file(file_name, query_buffer);
  return edit_through_temporary_file(query_buffer);
}

bool run_editor(const char* file_name) {
  if (file_name == nullptr) return false;
  const char* editor = chosen_editor();
  const int exit_code = run_command(editor_command_line(editor, file_name).c_str());
  if (exit_code == -1) report_error("エディタ %s を起動できません。\n", editor);
  if (exit_code == 127) report_error("/bin/sh を起動できません。\n");
  return exit_code == 0;
}

bool run_shell_command(const char* command_text) {
  const std::string command =
      command_text != nullptr ? std::string(command_text) : std::string("exec ") + chosen_shell();
  const int exit_code = run_command(command.c_str());
  if (exit_code == 127 || exit_code == -1) {
    report_error("\\!: failed\n");
    return false;
  }
  return true;
}
