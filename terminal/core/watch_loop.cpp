// \watch: a statement run again and again until Ctrl-C or a failure.

#include "terminal/core/watch_loop.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <thread>

#include "terminal/core/connection.h"
#include "terminal/core/held_output.h"
#include "terminal/core/query_execution.h"
#include "terminal/core/terminal_state.h"

namespace {

// The user's title, if any, then the time of the run and the interval.
std::string run_title(const std::optional<std::string>& title, double seconds) {
  const std::time_t now = std::time(nullptr);
  char when[64];
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
  char line[160];
  std::snprintf(line, sizeof line, "%s (%g 秒ごと)", when, seconds);
  return title ? *title + "  " + line : line;
}

// False when Ctrl-C came first (at the console; elsewhere it ends the program,
// as it always has). Slept in short slices: an interrupt that comes just
// before a sleep would not cut it short.
bool wait_unless_interrupted(double seconds) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(seconds));
  while (!interrupt_returns_to_prompt()) {
    const Clock::time_point now = Clock::now();
    if (now >= end) return true;
    std::this_thread::sleep_for(
        std::min<Clock::duration>(end - now, std::chrono::milliseconds(50)));
  }
  return false;
}

}  // namespace

bool watch_statement(Terminal& terminal, const char* text, const NextSend& send) {
  NextSend each = send;
  each.watch_seconds.reset();
  const double seconds = *send.watch_seconds;
  const std::optional<std::string> title = terminal.print_options.title;
  const bool pager = terminal.print_options.table.pager;
  for (;;) {
    terminal.print_options.title = run_title(title, seconds);
    // A pager would hold each run until it is quit.
    terminal.print_options.table.pager = false;
    const bool succeeded = execute_statement_as(terminal, text, each);
    terminal.print_options.title = title;
    terminal.print_options.table.pager = pager;
    // Each run is seen before the wait.
    write_held_output(terminal.reporter);
    std::fflush(terminal.output.stream);
    if (!succeeded) return false;
    if (!wait_unless_interrupted(seconds)) return true;
  }
}
