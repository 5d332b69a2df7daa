// SIGINT with an action of the terminal's in front of its default end.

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

void on_interrupt(int signal_number) {
  if (void (*action)() = interrupt_action) action();
  console_keys_restore();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

}  // namespace

void interrupt_action_set(void (*action)()) {
  interrupt_action = action;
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
