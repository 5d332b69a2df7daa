// SIGINT with an action of the terminal's in front of its default end.

#include "platform/interrupt.h"

#include <csignal>

#include "platform/console.h"

namespace {

void (*volatile interrupt_action)() = nullptr;

void on_interrupt(int signal_number) {
  if (void (*action)() = interrupt_action) action();
  console_keys_restore();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

}  // namespace

void interrupt_action_set(void (*action)()) {
  interrupt_action = action;
  struct sigaction handling {};
  sigemptyset(&handling.sa_mask);
  handling.sa_handler = action != nullptr ? on_interrupt : SIG_DFL;
  sigaction(SIGINT, &handling, nullptr);
}
