/*
 * Asks the terminal driver for the window size of a stream and takes whatever it leaves at zero
 * from the environment or a fixed default.
 */
#include <sys/ioctl.h>

#include <cstdlib>

#include "platform/console.h"
#include "platform/terminal_size.h"

namespace {

unsigned from_environment(const char* name, unsigned fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr) return fallback;
  // Text without leading digits parses as 0 and so takes the fallback, while "120x" gives 120.
  const long value = std::strtol(text, nullptr, 10);
  return value > 0 && value < 100000 ? static_cast<unsigned>(value) : fallback;
}

}  // namespace

TerminalSize terminal_size(FILE* stream) {
  winsize window{};
  TerminalSize size{0, 0};
  if (ioctl(console_stream_descriptor(stream), TIOCGWINSZ, &window) == 0) {
    size.rows = window.ws_row;
    size.columns = window.ws_col;
  }
  if (size.rows == 0) size.rows = from_environment("LINES", 24);
  if (size.columns == 0) size.columns = from_environment("COLUMNS", 80);
  return size;
}
