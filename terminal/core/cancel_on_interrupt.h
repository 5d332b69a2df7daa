#pragma once
// While a statement or a COPY runs, an interrupt first asks the server to
// cancel it, so that nothing the user interrupted commits after the terminal
// has gone.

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

// Drops the session's cancel request, for a connection made or reset, also
// while it is held ready: an interrupt then cancels nothing.
void forget_cancel_request(ServerSession& session);
