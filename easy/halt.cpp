// Ending the process on a failure, after the program's own clean-up handler.
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "easy/merrow.h"

namespace {

constexpr char kPerrorPrefix[] = "PERROR";

// The program's SIGTERM handler, else its SIGINT handler: at most one runs.
// Each is reset to the default as it is read, so it cannot run twice.
void run_cleanup_handler() {
  for (const int signal_number : {SIGTERM, SIGINT}) {
    const auto handler = std::signal(signal_number, SIG_DFL);
    if (handler != SIG_DFL && handler != SIG_IGN && handler != SIG_ERR) {
      handler(0);
      return;
    }
  }
}

}  // namespace

extern "C" void halt(const char* format, ...) {
  // Formatting may change errno before its text is written.
  const int error_number = errno;
  const std::size_t prefix_length = sizeof kPerrorPrefix - 1;
  const bool with_error_text = std::strncmp(format, kPerrorPrefix, prefix_length) == 0;
  const char* message = format;
  if (with_error_text) {
    message += prefix_length;
    message += std::strspn(message, " :");
  }
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stderr, message, arguments);
  va_end(arguments);
  if (with_error_text) std::fprintf(stderr, "%s\n", std::strerror(error_number));
  std::fflush(stderr);
  run_cleanup_handler();
  std::exit(1);
}
