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
// interrupt_noting_set: the interrupt is remembered, the process stays.
volatile std::sig_atomic_t noting = 0;
volatile std::sig_atomic_t noted = 0;

void on_interrupt(int signal_number) {
  if (void (*action)() = interrupt_action) action();
  if (noting != 0) {
    noted = 1;
    return;
  }
  console_keys_restore();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void install_handler() {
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

}  // namespace

void interrupt_action_set(void (*action)()) {
  interrupt_action = action;
  if (action == nullptr) {
    if (noting != 0) return;  // the handler is still wanted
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
  install_handler();
}

void interrupt_noting_set(bool on) {
  noted = 0;
  noting = on ? 1 : 0;
  if (on) {
    install_handler();
  } else if (interrupt_action == nullptr) {
    interrupt_action_set(nullptr);
  }
}

bool interrupt_noted() { return noted != 0; }
