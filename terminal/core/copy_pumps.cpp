// Copy data between the connection and a stream. It travels in large blocks
// (PQputCopyData, PQgetCopyData); lines count only where the terminal looks at
// them: a line "\." ends copy-in data, a CR before a line's LF is the line end
// of a Windows text file, and lines taken from the current input move its
// line number.

#include "terminal/core/copy_pumps.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/line_input.h"
#include "terminal/core/terminal_state.h"
#include "terminal/output/block_writer.h"
#include "terminal/text/shift_jis.h"

namespace {

// Big enough that a block costs one system call for many rows.
constexpr std::size_t kBlockBytes = 256 * 1024;
constexpr std::string_view kTerminatorLine = "\\.\n";

bool is_terminator(const char* line, std::size_t length) {
  return length == 2 && line[0] == '\\' && line[1] == '.';
}

// After the end of copy-out data, the statement's own result tells how the
// copy ended. A failure is passed on as a notice, as libpq's end-of-copy call
// does with the server's error. Only the copy's own result is taken: the
// results of the statements after it in the same query are the caller's.
// The copy's own result after its data, reported when it failed; its command
// status in *command_status (when given).
bool take_copy_result(const Terminal& terminal, std::string* command_status) {
  PGconn* connection = terminal.session.connection.get();
  PGresult* result = PQgetResult(connection);
  if (result == nullptr) return false;
  const bool succeeded = PQresultStatus(result) == PGRES_COMMAND_OK;
  if (!succeeded) report_error(terminal, "%s", PQresultErrorMessage(result));
  if (succeeded && command_status != nullptr) *command_status = PQcmdStatus(result);
  PQclear(result);
  return succeeded;
}

bool finish_copy_out(const Terminal& terminal, int length, std::string* command_status) {
  PGconn* connection = terminal.session.connection.get();
  if (length == -2) report_error(terminal, "%s", PQerrorMessage(connection));
  return take_copy_result(terminal, command_status);
}

// text: whether the data is lines, of which a line "\." would end it.
// crlf: each row (one message of the server's, whatever line breaks its CSV
// fields hold) ends in CR LF instead of its LF.
bool pump_copy_out(const Terminal& terminal, FILE* output, bool text, int* write_error,
                   std::string* command_status, bool crlf = false) {
  PGconn* connection = terminal.session.connection.get();
  // COPY data is content: into a pipe or file it goes as the server sent it.
  output = console_content_stream(output);
  // On the heap: a block is too large for the stack.
  auto writer = std::make_unique<BlockWriter<kBlockBytes>>(output);
  bool ended = false;
  char* row = nullptr;
  int length;
  // The whole of the data is taken even when writing failed or it ended early,
  // so that the connection is ready for the next statement.
  while ((length = PQgetCopyData(connection, &row, 0)) > 0) {
    const auto size = static_cast<std::size_t>(length);
    if (text && !ended)
      ended = is_terminator(row, size) || (size == 3 && is_terminator(row, 2) && row[2] == '\n');
    const bool row_end_replaced = crlf && row[size - 1] == '\n';
    if (!ended) writer->put(row, row_end_replaced ? size - 1 : size);
    if (!ended && row_end_replaced) writer->put("\r\n", 2);
    PQfreemem(row);
  }
  const int error = writer->finish();
  if (write_error != nullptr) *write_error = error;
  // A reader that went away (a pager or pipe the user quit) is no failure of the copy.
  return finish_copy_out(terminal, length, command_status) && (error == 0 || error == EPIPE);
}

// Copy-in data on its way to the server, gathered into blocks; long runs go as
// they are.
class CopySender {
 public:
  explicit CopySender(PGconn* connection) : connection_(connection) { block_.reserve(kBlockBytes); }

  void add(const char* data, std::size_t size) {
    if (size >= kBlockBytes / 4) {
      send_block();
      put(data, size);
      return;
    }
    if (block_.size() + size > kBlockBytes) send_block();
    block_.append(data, size);
  }
  void add(std::string_view text) { add(text.data(), text.size()); }

  void send_block() {
    put(block_.data(), block_.size());
    block_.clear();
  }

 private:
  // A connection that failed says why at the end of the copy.
  void put(const char* data, std::size_t size) {
    if (size == 0 || failed_) return;
    failed_ = PQputCopyData(connection_, data, static_cast<int>(size)) != 1;
  }

  PGconn* connection_;
  std::string block_;
  bool failed_ = false;
};

struct CopyInProgress {
  std::uint32_t lines = 0;  // the terminator line included
  int read_error = 0;
};

// The end of the input before a line: the terminator is sent for the user.
void send_terminator_for_end_of_input(const InputSource& input, CopySender& sender,
                                      CopyInProgress& progress) {
  sender.add(kTerminatorLine);
  ++progress.lines;
  if (input.interactive) std::fputs("\\.\n", stdout);
}

// Whether a CSV row is still inside a quoted field after the line: the
// quotes counted by whole characters, a doubled quote (or the escape before a
// quote or itself) staying inside.
bool csv_open_after(const std::string& line, bool in_quotes, const CsvQuoting& csv, int encoding) {
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t length = character_length(line.data() + at, line.size() - at, encoding);
    const char c = line[at];
    if (length == 1 && in_quotes && c == csv.escape && at + 1 < line.size() &&
        (line[at + 1] == csv.quote || (csv.escape != csv.quote && line[at + 1] == csv.escape))) {
      at += 2;
      continue;
    }
    if (length == 1 && c == csv.quote) in_quotes = !in_quotes;
    at += length;
  }
  return in_quotes;
}

// CSV lines from a shared stream: as send_stream_lines, but a line that ends
// inside a quoted field keeps its line end as it came.
void send_csv_stream_lines(Terminal& terminal, FILE* input, const char* prompt,
                           const CsvQuoting& csv, CopySender& sender, CopyInProgress& progress) {
  std::optional<std::string> line;
  bool in_quotes = false;
  for (;;) {
    if (prompt != nullptr) {
      std::fputs(prompt, stdout);
      std::fflush(stdout);
    }
    line = read_file_line(terminal, input, line ? std::move(*line) : std::string());
    if (!line) {
      if (const int error = last_read_error(); error != 0) {
        progress.read_error = error;
        return;
      }
      send_terminator_for_end_of_input(terminal.input, sender, progress);
      return;
    }
    ++progress.lines;
    if (!in_quotes && is_terminator(line->data(), line->size())) {
      sender.add(kTerminatorLine);
      return;
    }
    in_quotes = csv_open_after(*line, in_quotes, csv, terminal.session.client_encoding);
    sender.add(*line);
    sender.add(in_quotes && last_line_dropped_cr() ? "\r\n" : "\n");
  }
}

// Line by line through the line reader the input loop uses, which keeps the
// stream's line-end decision (COPY data in a script follows its script) and
// stops right after the line it returns.
void send_stream_lines(Terminal& terminal, FILE* input, const char* prompt, CopySender& sender,
                       CopyInProgress& progress) {
  std::optional<std::string> line;
  for (;;) {
    if (prompt != nullptr) {
      std::fputs(prompt, stdout);
      std::fflush(stdout);
    }
    // Each row takes the storage of the one before.
    line = read_file_line(terminal, input, line ? std::move(*line) : std::string());
    if (!line) {
      // A read that failed is no end of the data: the copy is cancelled.
      if (const int error = last_read_error(); error != 0) {
        progress.read_error = error;
        return;
      }
      send_terminator_for_end_of_input(terminal.input, sender, progress);
      return;
    }
    ++progress.lines;
    if (is_terminator(line->data(), line->size())) {
      sender.add(kTerminatorLine);
      return;
    }
    sender.add(*line);
    sender.add("\n");
  }
}

// A local file in large blocks, its lines found in place: runs of whole lines
// go as they are, split only where a CR before an LF is left out (when the
// file's first line ends in CR LF).
void send_file_lines(const InputSource& source, FILE* input, CopySender& sender,
                     CopyInProgress& progress) {
  std::vector<char> buffer(kBlockBytes);
  char* const data = buffer.data();
  std::size_t filled = 0;               // bytes held in the buffer
  bool continued = false;               // the held bytes continue a line already partly sent
  LineEnds ends = LineEnds::Undecided;  // the first line decides, as for scripts
  for (;;) {
    const std::size_t wanted = buffer.size() - filled;
    errno = 0;
    const std::size_t got = std::fread(data + filled, 1, wanted, input);
    filled += got;
    const bool at_end = got < wanted;
    if (at_end && std::ferror(input)) {
      progress.read_error = errno_or_eio();
      return;
    }
    std::size_t line = 0;  // start of the line being looked at
    std::size_t run = 0;   // start of the bytes not yet sent
    while (const void* found = std::memchr(data + line, '\n', filled - line)) {
      const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(found) - data);
      std::size_t content_end = end;
      ends = decide_line_ends(ends, data + line, end - line + 1);
      if (ends == LineEnds::CrLf && content_end > line && data[content_end - 1] == '\r')
        --content_end;
      ++progress.lines;
      if (!continued && is_terminator(data + line, content_end - line)) {
        sender.add(data + run, line - run);
        sender.add(kTerminatorLine);
        return;
      }
      if (content_end != end) {
        sender.add(data + run, content_end - run);
        run = end;
      }
      line = end + 1;
      continued = false;
    }
    if (at_end) {
      if (line < filled) {
        // A last line without a line end; a CR there is data.
        ++progress.lines;
        if (!continued && is_terminator(data + line, filled - line)) {
          sender.add(data + run, line - run);
          sender.add(kTerminatorLine);
          return;
        }
        sender.add(data + run, filled - run);
        sender.add("\n");
      } else {
        sender.add(data + run, filled - run);
      }
      send_terminator_for_end_of_input(source, sender, progress);
      return;
    }
    sender.add(data + run, line - run);
    if (line == 0) {
      // A line longer than the buffer goes as far as it has come, all but its
      // last byte, which may be the CR of its line end.
      sender.add(data, filled - 1);
      data[0] = data[filled - 1];
      filled = 1;
      continued = true;
    } else {
      std::memmove(data, data + line, filled - line);
      filled -= line;
    }
  }
}

// Data the server takes as it is (CSV, binary), in blocks and unchanged.
void send_raw_file(FILE* input, CopySender& sender, CopyInProgress& progress) {
  std::vector<char> buffer(kBlockBytes);
  for (;;) {
    errno = 0;
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), input);
    sender.add(buffer.data(), got);
    if (got == buffer.size()) continue;
    if (std::ferror(input)) progress.read_error = errno_or_eio();
    return;
  }
}

// Cancels a copy-in whose data could not be read whole; the server keeps none of it.
void cancel_copy_in(PGconn* connection, int read_error) {
  if (PQputCopyEnd(connection, std::strerror(read_error)) == 1) {
    while (PGresult* result = PQgetResult(connection)) PQclear(result);
  }
}

}  // namespace

bool copy_out_to_stream(const Terminal& terminal, FILE* output, int* write_error,
                        std::string* command_status) {
  return pump_copy_out(terminal, output, true, write_error, command_status);
}

bool copy_out_to_local(const Terminal& terminal, FILE* output, bool crlf, int* write_error,
                       std::string* command_status) {
  return pump_copy_out(terminal, output, true, write_error, command_status, crlf);
}

bool copy_binary_out_to_stream(const Terminal& terminal, FILE* output, int* write_error,
                               std::string* command_status) {
  return pump_copy_out(terminal, output, false, write_error, command_status);
}

bool copy_in_from_stream(Terminal& terminal, FILE* input, const char* prompt, CopySource source,
                         int* read_error, const CsvQuoting* csv) {
  PGconn* connection = terminal.session.connection.get();
  if (!stream_is_terminal(input)) prompt = nullptr;
  CopySender sender(connection);
  CopyInProgress progress;
  if (source == CopySource::OwnFile) {
    send_file_lines(terminal.input, input, sender, progress);
  } else if (csv != nullptr) {
    send_csv_stream_lines(terminal, input, prompt, *csv, sender, progress);
  } else {
    send_stream_lines(terminal, input, prompt, sender, progress);
  }
  // At a console the end of input ends only the data: the C library keeps the
  // end-of-file mark, and the next question or line would end at once.
  if (stream_is_terminal(input)) clearerr(input);
  if (read_error != nullptr) *read_error = progress.read_error;
  bool succeeded = false;
  if (progress.read_error != 0) {
    cancel_copy_in(connection, progress.read_error);
  } else {
    sender.send_block();
    succeeded = PQendcopy(connection) == 0;
  }
  // Only lines taken from the current input move its position; the lines of a
  // local file, or of standard input while a script runs, are not the script's.
  if (input == terminal.input.stream) terminal.input.line_number += progress.lines;
  return succeeded;
}

bool copy_in_from_local(Terminal& terminal, FILE* input, const LocalCopyIn& how) {
  PGconn* connection = terminal.session.connection.get();
  CopySender sender(connection);
  CopyInProgress progress;
  if (how.raw) {
    send_raw_file(input, sender, progress);
  } else {
    // A file has no user to show the end marker to.
    InputSource silent = terminal.input;
    silent.interactive = false;
    send_file_lines(silent, input, sender, progress);
  }
  int error = progress.read_error;
  if (how.source_finished) {
    const int finished = how.source_finished();
    if (error == 0) error = finished;
  }
  if (how.read_error != nullptr) *how.read_error = error;
  if (error != 0) {
    cancel_copy_in(connection, error);
    return false;
  }
  sender.send_block();
  if (PQputCopyEnd(connection, nullptr) != 1) {
    report_error(terminal, "%s", PQerrorMessage(connection));
    while (PGresult* result = PQgetResult(connection)) PQclear(result);
    return false;
  }
  const bool succeeded = take_copy_result(terminal, how.command_status);
  // Whatever else the connection answers belongs to no one: the copy was all we sent.
  while (PGresult* result = PQgetResult(connection)) PQclear(result);
  return succeeded;
}
