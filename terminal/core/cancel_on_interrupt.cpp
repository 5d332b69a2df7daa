#include "terminal/core/cancel_on_interrupt.h"

#include "platform/interrupt.h"
#include "terminal/core/terminal_state.h"

namespace {

// The cancel request the interrupt handler sends: a signal handler takes no
// state of ours, so the one armed for the running statement is kept here.
PGcancel* volatile armed_cancel = nullptr;

// PQcancel is safe in a signal handler; its error text is of no use here.
void send_cancel() {
  if (PGcancel* cancel = armed_cancel) {
    char error[256];
    PQcancel(cancel, error, sizeof error);
  }
}

// The request is made once per connection (adopting a connection, made or
// reset, drops it): making it for every statement costs more than the rest of
// a small statement's bookkeeping.
PGcancel* cancel_request_for(ServerSession& session) {
  if (!session.cancel_request) session.cancel_request.reset(PQgetCancel(session.connection.get()));
  return session.cancel_request.get();
}

}  // namespace

CancelOnInterrupt::CancelOnInterrupt(ServerSession& session) {
  // A query of the terminal's own inside a statement (none today) keeps the outer request.
  if (!session.connection || armed_cancel != nullptr) return;
  PGcancel* cancel = cancel_request_for(session);
  if (cancel == nullptr) return;
  outermost_ = true;
  armed_cancel = cancel;
  interrupt_action_set(send_cancel);
}

CancelOnInterrupt::~CancelOnInterrupt() {
  if (!outermost_) return;
  interrupt_action_set(nullptr);
  armed_cancel = nullptr;
}

bool interrupt_returns_to_prompt() { return interrupt_noted(); }

void forget_cancel_request(ServerSession& session) {
  if (armed_cancel == session.cancel_request.get()) armed_cancel = nullptr;
  session.cancel_request.reset();
}
