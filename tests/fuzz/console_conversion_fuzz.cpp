// The console boundary converting, as on a UTF-8 terminal: standard output is
// a pseudo-terminal (its other side drained after each write), the locale is
// C.UTF-8. The first byte picks typed text to Shift_JIS, Shift_JIS text for
// the console, or Shift_JIS written through the converting stream in pieces
// whose sizes the following bytes give, so that characters split across writes.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/console.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

int terminal_side = -1;
FILE* converting_stdout = nullptr;

void install_converting_console() {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) std::abort();
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  if (slave < 0 || dup2(slave, 1) < 0) std::abort();
  close(slave);
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  terminal_side = master;
  setenv("LC_ALL", "C.UTF-8", 1);
  unsetenv("KELM_CONSOLE_CONVERSION");
  console_install();
  if (!console_converts()) std::abort();
  converting_stdout = stdout;
  // Messages about untypable characters go nowhere; descriptor 2 stays the fuzzer's.
  stderr = std::fopen("/dev/null", "w");
}

void drain() {
  char buffer[4096];
  while (read(terminal_side, buffer, sizeof buffer) > 0) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool installed = (install_converting_console(), true);
  (void)installed;
  FuzzInput input(data, size);
  const std::uint8_t choice = input.take_byte() % 3;
  if (choice == 0) {
    (void)console_input_to_cp932(input.take_rest());
  } else if (choice == 1) {
    (void)console_output_from_cp932(input.take_rest());
  } else {
    const std::uint8_t sizes = input.take_byte();
    const std::string text = input.take_rest();
    // Pieces of 1 to 16 bytes, so that the terminal's buffer never fills.
    std::size_t at = 0;
    unsigned turn = 0;
    while (at < text.size()) {
      const std::size_t piece = ((sizes >> (turn++ % 8)) & 15) + 1;
      const std::size_t length = std::min(piece, text.size() - at);
      std::fwrite(text.data() + at, 1, length, converting_stdout);
      std::fflush(converting_stdout);
      drain();
      at += length;
    }
  }
  return 0;
}
