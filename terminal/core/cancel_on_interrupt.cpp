#include "terminal/core/cancel_on_interrupt.h"

#include "platform/interrupt.h"

namespace {

PGcancel* volatile armed_cancel = nullptr;

// PQcancel is safe in a signal handler; its error text is of no use here.
void send_cancel() {
  if (PGcancel* cancel = armed_cancel) {
    char error[256];
    PQcancel(cancel, error, sizeof error);
  }
}

}  // namespace

CancelOnInterrupt::CancelOnInterrupt(PGconn* connection) {
  // A query of the terminal's own inside a statement (none today) keeps the outer request.
  if (connection == nullptr || armed_cancel != nullptr) return;
  cancel_ = PQgetCancel(connection);
  if (cancel_ == nullptr) return;
  outermost_ = true;
  armed_cancel = cancel_;
  interrupt_action_set(send_cancel);
}

CancelOnInterrupt::~CancelOnInterrupt() {
  if (!outermost_) return;
  interrupt_action_set(nullptr);
  armed_cancel = nullptr;
  PQfreeCancel(cancel_);
}
