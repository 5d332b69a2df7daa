// SIGINT with an action of the terminal's in front of its default end, or,
// in an interactive run, in front of going on.

#include <stdio_ext.h>
#include <unistd.h>

#include <csignal>

#include "platform/console.h"
#include "platform/interrupt.h"

namespace {

void (*volatile interrupt_action)() = nullptr;
// What SIGINT meant before the action was set, given back when it is cleared.
struct sigaction before_action {};
bool action_set = false;
// The process was started with SIGINT ignored: it stays so, and is not asked again.
bool started_ignored = false;

// The interactive run: interrupts are noted, ending signals wait for the end.
bool staying = false;
volatile sig_atomic_t interrupt_came = 0;
volatile sig_atomic_t ending_signal = 0;

// The streams whose buffers hold finished output (output_held), and the
// ending signal that came meanwhile and waits for it.
FILE* volatile held_streams[2] = {nullptr, nullptr};
volatile sig_atomic_t held_signal = 0;
bool held_handlers_installed = false;

// In a handler: whether unwritten bytes of held output are still there. A
// stream the program flushed by other means since holds none, and the signal
// need not wait.
bool signal_must_wait_for_output(int signal_number) {
  bool pending = false;
  for (FILE* stream : held_streams)
    if (stream != nullptr && __fpending(stream) != 0) pending = true;
  if (!pending) return false;
  held_signal = signal_number;
  // A second one ends the program at once; so does the first after a second,
  // should the write itself be stuck (a pipe whose reader stopped reading).
  std::signal(signal_number, SIG_DFL);
  alarm(1);
  return true;
}

// The held output was not written in time: the signal that waited ends the
// program anyway, as it would have at once.
void on_held_output_late(int) {
  if (const int signal_number = held_signal) {
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
  }
}

void on_interrupt(int signal_number) {
  if (void (*action)() = interrupt_action) action();
  if (staying) {
    interrupt_came = 1;
    return;
  }
  if (signal_must_wait_for_output(signal_number)) return;
  console_keys_restore();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void on_ending_signal(int signal_number) {
  if (void (*action)() = interrupt_action) action();
  ending_signal = signal_number;
  // A second one ends the program at once.
  std::signal(signal_number, SIG_DFL);
}

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP};

// SIGTERM and SIGHUP outside an interactive run, as their default but for
// output that is held.
void on_ending_signal_while_held(int signal_number) {
  if (signal_must_wait_for_output(signal_number)) return;
  console_keys_restore();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

// The interactive handlers; `restart`: a read they interrupt goes on.
void install_staying_handlers(bool restart) {
  struct sigaction handling {};
  sigemptyset(&handling.sa_mask);
  handling.sa_flags = restart ? SA_RESTART : 0;
  handling.sa_handler = on_interrupt;
  // An interrupt the process was started to ignore stays ignored.
  if (!started_ignored) sigaction(SIGINT, &handling, nullptr);
  handling.sa_handler = on_ending_signal;
  for (int signal_number : kEndingSignals) {
    struct sigaction current {};
    sigaction(signal_number, nullptr, &current);
    // One that came already (or one the process was started to ignore) keeps its meaning.
    if (current.sa_handler == SIG_DFL && ending_signal == 0) {
      sigaction(signal_number, &handling, nullptr);
    } else if (current.sa_handler == on_ending_signal) {
      sigaction(signal_number, &handling, nullptr);
    }
  }
}

}  // namespace

void interrupt_action_set(void (*action)()) {
  interrupt_action = action;
  if (staying) return;  // the handler stays in place for the whole run
  if (action == nullptr) {
    // Without an action the handler ends the program as the default does, so
    // in front of the default it stays: a script pays no two system calls for
    // each statement.
    const bool before_is_default =
        before_action.sa_handler == SIG_DFL && (before_action.sa_flags & SA_SIGINFO) == 0;
    if (action_set && !before_is_default) {
      sigaction(SIGINT, &before_action, nullptr);
      action_set = false;
    }
    return;
  }
  if (action_set || started_ignored) return;
  struct sigaction handling {};
  sigemptyset(&handling.sa_mask);
  handling.sa_handler = on_interrupt;
  action_set = sigaction(SIGINT, &handling, &before_action) == 0;
  // An interrupt the process was started to ignore stays ignored.
  if (action_set && before_action.sa_handler == SIG_IGN) {
    sigaction(SIGINT, &before_action, nullptr);
    action_set = false;
    started_ignored = true;
  }
}

void interrupt_stays_interactive() {
  if (staying) return;
  struct sigaction current {};
  sigaction(SIGINT, nullptr, &current);
  // An interrupt the process was started to ignore stays ignored.
  if (current.sa_handler == SIG_IGN && !action_set) started_ignored = true;
  staying = true;
  install_staying_handlers(true);
}

bool interrupt_noted() { return interrupt_came != 0; }

void interrupt_forget() { interrupt_came = 0; }

bool ending_signal_pending() { return ending_signal != 0; }

void end_by_pending_signal() {
  const int signal_number = ending_signal;
  if (signal_number == 0) return;
  console_keys_restore();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

InterruptibleRead::InterruptibleRead() {
  if (staying) install_staying_handlers(false);
}

InterruptibleRead::~InterruptibleRead() {
  if (staying) install_staying_handlers(true);
}

void output_held(FILE* stream, FILE* other) {
  held_streams[0] = stream;
  held_streams[1] = other;
  if (held_handlers_installed || staying) return;
  held_handlers_installed = true;
  struct sigaction handling {};
  sigemptyset(&handling.sa_mask);
  handling.sa_flags = SA_RESTART;
  handling.sa_handler = on_ending_signal_while_held;
  for (int signal_number : kEndingSignals) {
    struct sigaction current {};
    sigaction(signal_number, nullptr, &current);
    // One the process was started to ignore (or given a handler) keeps its meaning.
    if (current.sa_handler == SIG_DFL && (current.sa_flags & SA_SIGINFO) == 0)
      sigaction(signal_number, &handling, nullptr);
  }
  // SIGINT gets its handler with the first statement (interrupt_action_set),
  // which stays in front of the default.
  handling.sa_handler = on_held_output_late;
  sigaction(SIGALRM, &handling, nullptr);
}

void held_output_written() {
  held_streams[0] = nullptr;
  held_streams[1] = nullptr;
  const int signal_number = held_signal;
  if (signal_number == 0) return;
  console_keys_restore();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

bool signal_waits_for_held_output() { return held_signal != 0; }
