#include "terminal/core/held_output.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>

#include "platform/console.h"
#include "platform/interrupt.h"
#include "platform/runtime.h"
#include "platform/stream_read_ahead.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/terminal_state.h"
#include "terminal/output/block_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long the answer to the next statement is awaited before what is held
// is written: a statement that answers later is slow enough for its wait to
// show the results before it.
constexpr int kAnswerWaitMilliseconds = 5;
// The longest time output is held, however fast the statements come: a pipe
// or `tail -f` still sees a long run of them as it goes.
constexpr auto kLongestHold = std::chrono::milliseconds(50);

// What is known of the query output's target, judged when first written.
struct Target {
  FILE* stream = nullptr;
  bool terminal = false;
  // A flush of written bytes succeeded and none failed since: a stream that
  // cannot be written (a full disk) fails each statement at its end, as ever.
  bool written = false;
};

Target target;
bool held = false;
Clock::time_point held_since;

const Target& judged(const Reporter& reporter) {
  FILE* stream = reporter.output.stream;
  if (target.stream != stream) {
    target = Target{stream,
                    stream == stdout ? reporter.run.stdout_is_terminal : stream_is_terminal(stream),
                    false};
  }
  return target;
}

bool may_hold(const Reporter& reporter, bool stops_on_error) {
  const Target& now = judged(reporter);
  return now.written && !now.terminal && !reporter.input.interactive && !stops_on_error &&
         !std::ferror(reporter.output.stream);
}

FILE* other_held_stream(FILE* stream) { return stream != stdout ? stdout : nullptr; }

// The end of holding, after the write: an ending signal that waited for it
// ends the program now.
void stop_holding() {
  held = false;
  held_output_written();
}

}  // namespace

int end_statement_output(const Reporter& reporter, bool stops_on_error) {
  FILE* stream = reporter.output.stream;
  if (signal_waits_for_held_output()) {
    write_held_output(reporter);  // ends the program
    return 0;
  }
  const bool pending = output_pending(stream);
  if (pending && may_hold(reporter, stops_on_error)) {
    const Clock::time_point now = Clock::now();
    if (!held) {
      held = true;
      held_since = now;
      output_held(stream, other_held_stream(stream));
      return 0;
    }
    if (now - held_since < kLongestHold) return 0;
  }
  errno = 0;
  const int error = std::fflush(stream) == 0 ? 0 : errno_or_eio();
  if (error != 0) target.written = false;
  if (pending && error == 0) target.written = true;
  if (held) stop_holding();
  return error;
}

bool write_held_output(const Reporter& reporter) {
  if (!held) return true;
  FILE* stream = reporter.output.stream;
  errno = 0;
  int error = std::fflush(stream) == 0 ? 0 : errno_or_eio();
  if (FILE* other = other_held_stream(stream)) flush_pending_output(other);
  if (error != 0) {
    target.written = false;
    std::clearerr(stream);  // reported here, not again by the next statement
  }
  const bool written = error == 0 || error == EPIPE;
  if (!written) report_error(reporter, "%s\n", std::strerror(error));
  stop_holding();
  return written;
}

bool held_output_may_stay_for_line(FILE* input) {
  if (!held || signal_waits_for_held_output()) return false;
  const std::string_view ahead = stream_read_ahead(input);
  return !ahead.empty() && std::memchr(ahead.data(), '\n', ahead.size()) != nullptr;
}

namespace {

// The whole answer awaited once, for at most kAnswerWaitMilliseconds, while
// output is held; if it is not all in by then (or an ending signal waits),
// what is held is written and libpq waits. No clock is read for it: the wait
// is the poll's.
void await_answer(const Reporter& reporter, PGconn* connection, bool& waited) {
  if (!held) return;
  if (!waited && PQisBusy(connection) && !signal_waits_for_held_output()) {
    waited = true;
    if (socket_wait_readable(PQsocket(connection), kAnswerWaitMilliseconds))
      PQconsumeInput(connection);
  }
  if (PQisBusy(connection) || signal_waits_for_held_output()) write_held_output(reporter);
}

}  // namespace

PGresult* exec_holding_output(PGconn* connection, const Reporter& reporter, const char* text,
                              const std::vector<const char*>* values) {
  const int count = values != nullptr ? static_cast<int>(values->size()) : 0;
  const char* const* given = values != nullptr ? values->data() : nullptr;
  // A command still in progress is PQexec's to end first.
  if (PQtransactionStatus(connection) == PQTRANS_ACTIVE)
    return values == nullptr
               ? PQexec(connection, text)
               : PQexecParams(connection, text, count, nullptr, given, nullptr, nullptr, 0);
  const int sent = values == nullptr ? PQsendQuery(connection, text)
                                     : PQsendQueryParams(connection, text, count, nullptr, given,
                                                         nullptr, nullptr, 0);
  if (sent == 0) return nullptr;
  // The results as PQexec takes them: the last one, or the first copy. Each
  // may be the one that takes its time.
  bool waited = false;
  PGresult* last = nullptr;
  for (;;) {
    await_answer(reporter, connection, waited);
    PGresult* next = PQgetResult(connection);
    if (next == nullptr) break;
    PQclear(last);
    last = next;
    const ExecStatusType status = PQresultStatus(next);
    if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH ||
        PQstatus(connection) == CONNECTION_BAD)
      break;
  }
  return last;
}

bool output_is_held() { return held; }

void query_output_target_changed() { target = Target{}; }
