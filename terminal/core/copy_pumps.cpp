// Copy data between the connection and a stream. It travels in large blocks
// (PQputCopyData, PQgetCopyData); lines count only where the terminal looks at
// them: a line "\." ends copy-in data, a CR before a line's LF is the line end
// of a Windows text file, and lines taken from the current input move its
// line number.

#include "terminal/core/copy_pumps.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "terminal/core/connection.h"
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

// Tells the line of a script or standard input that ends a copy's data: "\."
// alone, also with the CR of a CR LF line end in an LF stream (that CR is the
// line's only), and in CSV not inside a quoted field, which may span lines.
class DataEnd {
 public:
  DataEnd(const CopyDataRule& rule, int encoding) : rule_(rule), encoding_(encoding) {
    // An escape that is the quote is only the quote (doubled, it toggles twice).
    if (rule_.escape == rule_.quote) rule_.escape = '\0';
  }

  bool ends_data(const std::string& line) {
    if (!in_quote_ && (is_terminator(line.data(), line.size()) ||
                       (line.size() == 3 && is_terminator(line.data(), 2) && line[2] == '\r')))
      return true;
    if (rule_.csv) note_quotes(line);
    return false;
  }

 private:
  // The server's reading of a CSV line: the quote toggles, the escape before a
  // quote inside a quoted field keeps it, a character's later bytes are passed.
  void note_quotes(const std::string& line) {
    for (std::size_t at = 0; at < line.size();) {
      const char byte = line[at];
      if (in_quote_ && byte == rule_.escape) last_was_escape_ = !last_was_escape_;
      if (byte == rule_.quote && !last_was_escape_) in_quote_ = !in_quote_;
      if (byte != rule_.escape) last_was_escape_ = false;
      std::size_t length = 1;
      if (static_cast<unsigned char>(byte) >= 0x80)
        length = std::max<std::size_t>(
            1, character_length(line.data() + at, line.size() - at, encoding_));
      at += length;
    }
    // The line end is a byte of the field too.
    last_was_escape_ = false;
  }

  CopyDataRule rule_;
  int encoding_;
  bool in_quote_ = false;
  bool last_was_escape_ = false;
};

// After the end of copy-out data, the statement's own result tells how the
// copy ended. A failure is passed on as a notice, as libpq's end-of-copy call
// does with the server's error. Only the copy's own result is taken: the
// results of the statements after it in the same query are the caller's.
bool finish_copy_out(const Terminal& terminal, int length) {
  PGconn* connection = terminal.session.connection.get();
  if (length == -2) report_error(terminal, "%s", libpq_error_shown(connection).c_str());
  PGresult* result = PQgetResult(connection);
  if (result == nullptr) return false;
  const bool succeeded = PQresultStatus(result) == PGRES_COMMAND_OK;
  if (!succeeded)
    report_error(terminal, "%s",
                 libpq_message_shown(connection, PQresultErrorMessage(result)).c_str());
  PQclear(result);
  return succeeded;
}

// text: whether the data is lines, of which a line "\." would end it.
bool pump_copy_out(const Terminal& terminal, FILE* output, bool text, int* write_error) {
  PGconn* connection = terminal.session.connection.get();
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
    if (!ended) writer->put(row, size);
    PQfreemem(row);
  }
  const int error = writer->finish();
  if (write_error != nullptr) *write_error = error;
  // A reader that went away (a pager or pipe the user quit) is no failure of the copy.
  return finish_copy_out(terminal, length) && (error == 0 || error == EPIPE);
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

// Line by line through the line reader the input loop uses, which keeps the
// stream's line-end decision (COPY data in a script follows its script) and
// stops right after the line it returns.
void send_stream_lines(Terminal& terminal, FILE* input, const char* prompt, CopySender& sender,
                       CopyInProgress& progress, const CopyDataRule& rule) {
  DataEnd data_end(rule, PQclientEncoding(terminal.session.connection.get()));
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
    if (data_end.ends_data(*line)) {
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

// Cancels a copy-in whose data could not be read whole; the server keeps none of it.
void cancel_copy_in(PGconn* connection, int read_error) {
  if (PQputCopyEnd(connection, std::strerror(read_error)) == 1) {
    while (PGresult* result = PQgetResult(connection)) PQclear(result);
  }
}

}  // namespace

bool copy_out_to_stream(const Terminal& terminal, FILE* output, int* write_error) {
  return pump_copy_out(terminal, output, true, write_error);
}

bool copy_binary_out_to_stream(const Terminal& terminal, FILE* output, int* write_error) {
  return pump_copy_out(terminal, output, false, write_error);
}

std::uint32_t skip_copy_data(Terminal& terminal, FILE* input, const CopyDataRule& rule) {
  DataEnd data_end(rule, PQclientEncoding(terminal.session.connection.get()));
  std::uint32_t lines = 0;
  std::optional<std::string> line;
  while ((line = read_file_line(terminal, input, line ? std::move(*line) : std::string()))) {
    ++lines;
    if (data_end.ends_data(*line)) break;
  }
  if (input == terminal.input.stream) terminal.input.line_number += lines;
  return lines;
}

bool copy_in_from_stream(Terminal& terminal, FILE* input, const char* prompt, CopySource source,
                         int* read_error, const CopyDataRule& rule) {
  PGconn* connection = terminal.session.connection.get();
  if (!stream_is_terminal(input)) prompt = nullptr;
  CopySender sender(connection);
  CopyInProgress progress;
  if (source == CopySource::OwnFile) {
    send_file_lines(terminal.input, input, sender, progress);
  } else {
    send_stream_lines(terminal, input, prompt, sender, progress, rule);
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
