// Keys and the wake channel on POSIX: a pipe beside standard input under poll.

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>

#include "platform/console.h"
#include "platform/key_input.h"

namespace {

// Restores the terminal first, because the default action then ends the process without running
// the ConsoleKeys destructor; raising the signal again keeps it as the cause of death.
void leave_on_signal(int signal_number) {
  console_keys_restore();
  std::signal(signal_number, SIG_DFL);
  raise(signal_number);
}

bool read_byte(unsigned char& byte) { return read(STDIN_FILENO, &byte, 1) == 1; }

}  // namespace

KeyWaiter::KeyWaiter() {
  int ends[2];
  // Non-blocking ends let the drain loop in wait() stop at an empty pipe and keep wake() from
  // hanging on a full one.
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  wake_read_ = ends[0];
  wake_write_ = ends[1];
}

KeyWaiter::~KeyWaiter() {
  if (wake_read_ >= 0) close(wake_read_);
  if (wake_write_ >= 0) close(wake_write_);
}

KeyWaiter::Event KeyWaiter::wait(bool listen_for_wake, unsigned char& byte) {
  while (true) {
    pollfd sources[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_read_, POLLIN, 0}};
    if (poll(sources, listen_for_wake ? 2 : 1, -1) < 0) continue;
    // A wake goes before input: a byte ready at the same time stays unread for the next call.
    if (listen_for_wake && (sources[1].revents & POLLIN)) {
      char drained[64];
      // Emptying the pipe merges wakes: three before this point give one Woken.
      while (read(wake_read_, drained, sizeof drained) > 0) {
      }
      return Event::Woken;
    }
    if (!(sources[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    return read_byte(byte) ? Event::Byte : Event::End;
  }
}

bool KeyWaiter::byte_within(int milliseconds, unsigned char& byte) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return poll(&input, 1, milliseconds) > 0 && read_byte(byte);
}

void KeyWaiter::wake() {
  char byte = 1;
  // A failed write to a full pipe loses nothing, since unread wakes are already waiting there.
  [[maybe_unused]] ssize_t written = write(wake_write_, &byte, 1);
}

void restore_console_on_ending_signals() {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    std::signal(signal_number, leave_on_signal);
  }
}
