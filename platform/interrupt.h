#pragma once
// The console's interrupt key (Ctrl-C). Outside an interactive run it ends the
// terminal, as it always has; while an action is set, the action runs first,
// inside the signal handler. In an interactive run it stays: the action runs,
// the interrupt is noted, and the terminal goes back to its prompt.

#include <cstdio>

// Runs `action` (which must be safe in a signal handler) when an interrupt
// comes; null gives the interrupt its plain meaning back.
void interrupt_action_set(void (*action)());

// From now on the run is interactive: an interrupt is noted instead of ending
// the program, and SIGTERM and SIGHUP end it only once the run has come to
// its end (so that the history is written): a read at the prompt ends as at
// end of input. Both run the action first (a running statement is cancelled).
void interrupt_stays_interactive();
// Whether an interrupt came since it was last forgotten.
bool interrupt_noted();
void interrupt_forget();
// Whether SIGTERM or SIGHUP came in an interactive run and waits for the end.
bool ending_signal_pending();
// Ends the program by the signal that waited, if one did.
void end_by_pending_signal();

// While it lives, an interrupt or an ending signal breaks off a read of the
// console (the read fails with EINTR), which otherwise resumes after it.
class InterruptibleRead {
 public:
  InterruptibleRead();
  ~InterruptibleRead();
  InterruptibleRead(const InterruptibleRead&) = delete;
  InterruptibleRead& operator=(const InterruptibleRead&) = delete;
};

// Output that finished statements left in a stream's buffer, for the next
// statements (answering at once) to take along, is held: while it is, a
// signal that would end the program (SIGINT outside an interactive run,
// SIGTERM, SIGHUP) waits for it to be written instead of losing it; a second
// one ends the program at once. `stream` and `other` (either may be null) are
// the streams that hold it.
void output_held(FILE* stream, FILE* other);
// The held output is written (or its write failed): a signal that waited for
// it ends the program now.
void held_output_written();
// Whether an ending signal came while output was held and waits.
bool signal_waits_for_held_output();
