// GNU readline in place of the Windows console's own line editing.

#include "platform/line_editor.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <unistd.h>

#include <readline/history.h>
#include <readline/readline.h>

#include "platform/console.h"
#include "platform/free_deleter.h"

namespace {

bool editing_enabled = false;
bool editor_prepared = false;

// On a converting console the standard streams are converting stdio streams;
// readline must talk to the terminal itself, in the terminal's charset.
FILE* raw_stream(int fd, const char* mode) {
  int copy = dup(fd);
  if (copy < 0) return nullptr;
  FILE* stream = fdopen(copy, mode);
  if (stream == nullptr) close(copy);
  return stream;
}

void prepare_editor() {
  if (editor_prepared) return;
  editor_prepared = true;
  rl_readline_name = "kelmj";
  FILE* input = nullptr;
  FILE* output = nullptr;
  if (console_converts()) {
    input = raw_stream(0, "r");
    output = raw_stream(1, "w");
  }
  rl_instream = input != nullptr ? input : stdin;
  rl_outstream = output != nullptr ? output : stdout;
  // readline takes LC_CTYPE from the environment; the console layer has
  // already chosen the locale the terminal's text is in.
  const char* locale = std::setlocale(LC_CTYPE, nullptr);
  const std::string chosen_locale = locale != nullptr ? locale : "C";
  rl_initialize();
  std::setlocale(LC_CTYPE, chosen_locale.c_str());
  // Shift_JIS bytes pass through as typed, even in the C locale.
  rl_variable_bind("input-meta", "on");
  rl_variable_bind("output-meta", "on");
  rl_variable_bind("convert-meta", "off");
  // A pasted block is read line by line, as the console delivers it.
  rl_variable_bind("enable-bracketed-paste", "off");
  // A tab is text in SQL, not a request for file-name completion.
  rl_bind_key('\t', rl_insert);
}

}  // namespace

void line_editor_enable(bool on) { editing_enabled = on; }

bool line_editor_enabled() { return editing_enabled; }

std::optional<std::string> line_editor_read(const char* prompt_cp932) {
  prepare_editor();
  std::fflush(stdout);
  std::fflush(stderr);
  const bool converts = console_converts();
  const std::string prompt =
      converts ? console_output_from_cp932(prompt_cp932) : std::string(prompt_cp932);
  for (;;) {
    std::unique_ptr<char, FreeDeleter> typed(readline(prompt.c_str()));
    if (!typed) return std::nullopt;
    std::string line(typed.get());
    if (!line.empty()) add_history(line.c_str());
    if (!converts) return line;
    // A line with a character that has no Shift_JIS form was reported; ask again.
    if (auto converted = console_input_to_cp932(line)) return converted;
  }
}
