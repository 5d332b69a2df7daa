#include "terminal/app/script_runner.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "kelm_version.h"
#include "platform/runtime.h"
#include "platform/system_text.h"
#include "terminal/app/input_loop.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/terminal_state.h"

namespace {

// Scripts open at once (-f, \i, the start-up file): a script that includes
// itself ends here instead of in a stack overflow.
constexpr int kScriptNestingLimit = 64;
constexpr std::size_t kScriptBlockBytes = 64 * 1024;

}  // namespace

int run_script_file(Terminal& terminal, const char* file_name) {
  if (file_name == nullptr) return 1;
  if (terminal.input.scripts_open >= kScriptNestingLimit) {
    report_error(terminal, "%s: スクリプトの入れ子が %d 段を超えるため読み込みません。\n",
                 file_name, kScriptNestingLimit);
    return 1;
  }
  FILE* stream = file_open_to_read(file_name);
  if (stream == nullptr) {
    const int error = errno;
    report_error(terminal, "%s: %s\n", file_name, std::strerror(error));
    return 1;
  }
  // Large reads: COPY data in a script is taken in place from the stream's
  // block, one system call for many rows. The C library takes the size only
  // with a buffer given; the stream is closed before it goes, on every way out.
  struct OpenScript {
    FILE* stream;
    std::unique_ptr<char[]> block = std::make_unique<char[]>(kScriptBlockBytes);
    explicit OpenScript(FILE* opened) : stream(opened) {}
    OpenScript(const OpenScript&) = delete;
    OpenScript& operator=(const OpenScript&) = delete;
    ~OpenScript() { std::fclose(stream); }
  } script{stream};
  std::setvbuf(stream, script.block.get(), _IOFBF, kScriptBlockBytes);
  std::optional<std::string> outer_script = terminal.input.file_name;
  terminal.input.file_name = file_name;
  ++terminal.input.scripts_open;
  const int result = run_input_loop(terminal, stream);
  --terminal.input.scripts_open;
  terminal.input.file_name = std::move(outer_script);
  return result;
}

void run_startup_file(Terminal& terminal) {
  const char* home = std::getenv("HOME");
  if (home == nullptr) return;
  // The folder is the system's text; the scripts' names are the core's.
  const std::string folder = sjis_or_marks(home);
  std::string versioned = folder + "/.kelmrc-" KELM_VERSION;
  if (file_exists(system_text_or_bytes(versioned).c_str())) {
    run_script_file(terminal, versioned.c_str());
    return;
  }
  std::string plain = folder + "/.kelmrc";
  if (file_exists(system_text_or_bytes(plain).c_str())) run_script_file(terminal, plain.c_str());
}
