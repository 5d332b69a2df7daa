#include "terminal/core/query_output.h"

#include <cerrno>
#include <cstring>

#include "platform/runtime.h"
#include "platform/shell.h"
#include "platform/system_text.h"
#include "terminal/core/connection.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/held_output.h"
#include "terminal/core/terminal_state.h"
#include "terminal/output/block_writer.h"

OutputTarget open_output_target(const Reporter& reporter, const char* target) {
  OutputTarget opened;
  opened.is_pipe = target[0] == '|';
  opened.stream = opened.is_pipe ? shell_pipe_open(target + 1, "w") : file_open(target, "w");
  if (opened.stream == nullptr) report_error(reporter, "%s: %s\n", target, std::strerror(errno));
  return opened;
}

int close_output_target(const OutputTarget& target) {
  errno = 0;
  if (target.is_pipe) {
    // pipe_close waits for the child but does not say whether the last bytes reached it.
    const bool flushed = fflush(target.stream) == 0;
    const int error = flushed ? 0 : errno_or_eio();
    pipe_close(target.stream);
    return error;
  }
  if (fclose(target.stream) == 0) return 0;
  return errno_or_eio();
}

bool set_query_output(QueryOutput& output, const Reporter& reporter, const char* target) {
  const OutputTarget current{output.stream, output.is_pipe};
  query_output_target_changed();
  output.stream = stdout;
  output.is_pipe = false;
  bool closed = true;
  if (current.stream != nullptr && current.stream != stdout && current.stream != stderr) {
    // What the closed stream still held may be lost here: say so.
    if (const int error = close_output_target(current); error != 0 && error != EPIPE) {
      report_error(reporter, "%s\n", std::strerror(error));
      closed = false;
    }
  }
  if (target == nullptr || *target == '\0') return closed;

  const OutputTarget opened = open_output_target(reporter, target);
  if (opened.stream == nullptr) return false;
  output.stream = opened.stream;
  output.is_pipe = opened.is_pipe;
  return closed;
}

TableOutput query_table_output(const QueryOutput& output, const RunSettings& run,
                               const ServerSession& session) {
  // A pager only in front of a terminal: to a file or a pipe the table is
  // written directly, where its writes are checked.
  const bool may_page = output.stream == stdout && run.stdout_is_terminal;
  // The rows' encoding: a SET client_encoding earlier in the same statement
  // text has changed it before the terminal follows it.
  return {output.stream, may_page, client_encoding_in_force(session)};
}

bool standard_output_written(const Reporter& reporter, int error) {
  errno = 0;
  if (error == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout))) error = errno_or_eio();
  clearerr(stdout);  // the next command's writes are judged on their own
  if (error == 0 || error == EPIPE) return true;
  report_error(reporter, "%s\n", std::strerror(error));
  return false;
}

bool query_output_written(const Reporter& reporter, int error) {
  if (error == 0 && std::fflush(reporter.output.stream) != 0) error = errno_or_eio();
  if (error == 0 || error == EPIPE) return true;
  report_error(reporter, "%s\n", std::strerror(error));
  return false;
}
