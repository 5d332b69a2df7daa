/*
 * What holds for the whole process, the silenced streams and the private folder, is set up on the
 * first call, while the Terminal is rebuilt for each input so that its state does not carry over.
 * FuzzInput's methods consume the input by advancing the pointer and shrinking the size together.
 */
#include "tests/fuzz/fuzz_support.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "terminal/core/terminal_state.h"

namespace {

// stdout and stderr become /dev/null streams for the terminal's messages,
// while descriptor 2 stays open for the fuzzer's and the sanitizer's reports.
void silence_standard_streams() {
  static FILE* null_out = std::fopen("/dev/null", "w");
  static FILE* null_err = std::fopen("/dev/null", "w");
  if (null_out == nullptr || null_err == nullptr) std::abort();
  stdout = null_out;
  stderr = null_err;
}

// Relative file names land in a folder of the target's own.
void enter_private_folder() {
  char folder[] = "/tmp/kelm-fuzz.XXXXXX";
  if (mkdtemp(folder) == nullptr || chdir(folder) != 0) std::abort();
  // The exit handler captures nothing, so the path needs static storage; constructed before the
  // handler is registered, it is destroyed only after the handler has run.
  static const std::string kept(folder);
  std::atexit([] { std::filesystem::remove_all(kept); });
}

}  // namespace

Terminal& reset_fuzz_terminal() {
  static const bool once = [] {
    silence_standard_streams();
    enter_private_folder();
    return true;
  }();
  (void)once;
  static std::optional<Terminal> terminal;
  // Destroys the previous Terminal before building the next, so the settings below must be made
  // again.
  terminal.emplace();
  terminal->session.client_encoding = pg_char_to_encoding("SJIS");
  terminal->print_options.table.field_separator = "|";
  terminal->print_options.table.record_separator = "\n";
  terminal->run.stdio_not_terminal = true;
  terminal->run.program_name = "kelmj";
  return *terminal;
}

std::uint8_t FuzzInput::take_byte() {
  if (size_ == 0) return 0;
  --size_;
  return static_cast<std::uint8_t>(*data_++);
}

std::string FuzzInput::take_text() {
  const void* nul = std::memchr(data_, '\0', size_);
  const std::size_t length = nul ? static_cast<const char*>(nul) - data_ : size_;
  std::string text(data_, length);
  // For "ab", NUL, "c" the text is "ab", three bytes are used and "c" remains.
  const std::size_t used = nul ? length + 1 : length;
  data_ += used;
  size_ -= used;
  return text;
}

std::string FuzzInput::take_rest() {
  std::string text(data_, size_);
  data_ += size_;
  size_ = 0;
  return text;
}
