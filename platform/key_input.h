#pragma once
// Keys read from standard input one byte at a time by a thread that another
// thread can wake, as the manager's text front waits for a key or for a
// message of its supervisor.

// A waiter for the bytes of standard input that other threads can wake.
class KeyWaiter {
 public:
  // usable() is false when the wake channel cannot be made.
  KeyWaiter();
  ~KeyWaiter();
  KeyWaiter(const KeyWaiter&) = delete;
  KeyWaiter& operator=(const KeyWaiter&) = delete;

  bool usable() const { return wake_read_ >= 0; }

  enum class Event { Byte, Woken, End };
  // Waits for a byte of standard input (End at its end) and, when listening,
  // for a wake, which is used up by being reported.
  Event wait(bool listen_for_wake, unsigned char& byte);
  // A byte that arrives within the time, else false (the rest of an escape sequence).
  bool byte_within(int milliseconds, unsigned char& byte);
  // From any thread: a waiting or the next listening wait returns Woken.
  void wake();

 private:
  int wake_read_ = -1;
  int wake_write_ = -1;
};

// The terminal held by ConsoleKeys gets its modes back when a signal from
// outside (interrupt, termination, hang-up, quit) ends the process.
void restore_console_on_ending_signals();
