#pragma once
// While a statement or a COPY runs, an interrupt first asks the server to
// cancel it, so that nothing the user interrupted commits after the terminal
// has gone. In an interactive run the terminal does not go: the statement
// fails with the server's "canceling statement due to user request", and the
// run goes back to its prompt, the connection and its transaction as the
// server left them.

struct ServerSession;

// Holds the session's cancel request ready for its lifetime (nothing when
// the session has no connection).
class CancelOnInterrupt {
 public:
  explicit CancelOnInterrupt(ServerSession& session);
  ~CancelOnInterrupt();
  CancelOnInterrupt(const CancelOnInterrupt&) = delete;
  CancelOnInterrupt& operator=(const CancelOnInterrupt&) = delete;

 private:
  bool outermost_ = false;
};

// Whether an interrupt came in an interactive run since the last prompt: what
// runs statements one after another (a script of \i, a command that repeats
// one) stops, and the terminal returns to its prompt. Outside an interactive
// run an interrupt ends the program, after the cancel, and this stays false.
bool interrupt_returns_to_prompt();

// Drops the session's cancel request, for a connection made or reset, also
// while it is held ready: an interrupt then cancels nothing.
void forget_cancel_request(ServerSession& session);
