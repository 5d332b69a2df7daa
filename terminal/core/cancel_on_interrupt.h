#pragma once
// While a statement or a COPY runs, an interrupt first asks the server to
// cancel it, so that nothing the user interrupted commits after the terminal
// has gone.

#include <libpq-fe.h>

// Holds the cancel request of the connection for its lifetime (nothing when
// the connection is none).
class CancelOnInterrupt {
 public:
  explicit CancelOnInterrupt(PGconn* connection);
  ~CancelOnInterrupt();
  CancelOnInterrupt(const CancelOnInterrupt&) = delete;
  CancelOnInterrupt& operator=(const CancelOnInterrupt&) = delete;

 private:
  PGcancel* cancel_ = nullptr;
  bool outermost_ = false;
};
