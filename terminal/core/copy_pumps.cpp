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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/console.h"
#include "platform/stream_read_ahead.h"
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

// How many bytes of text are `byte`, 16 at a time where SSE2 is there.
std::size_t count_byte(std::string_view text, char byte) {
  std::size_t count = 0;
  std::size_t at = 0;
#if defined(__SSE2__)
  // Byte counters (a match is -1, subtracted) summed before any can pass 255.
  const __m128i wanted = _mm_set1_epi8(byte);
  while (at + 16 <= text.size()) {
    __m128i counters = _mm_setzero_si128();
    for (int round = 0; round < 255 && at + 16 <= text.size(); ++round, at += 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
      counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(block, wanted));
    }
    const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
  }
#endif
  for (; at < text.size(); ++at) count += text[at] == byte ? 1 : 0;
  return count;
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

  // The text of a line that may end the data.
  static bool is_marker(std::string_view line) {
    return is_terminator(line.data(), line.size()) ||
           (line.size() == 3 && is_terminator(line.data(), 2) && line[2] == '\r');
  }

  // Whether the text read so far ends inside a quoted CSV field.
  bool in_quote() const { return in_quote_; }

  bool ends_data(std::string_view line) {
    if (!in_quote_ && is_marker(line)) return true;
    if (rule_.csv) note_quotes(line);
    return false;
  }

  // Whether the quotes of many lines may be counted at once (count_quotes)
  // rather than line by line: no CSV, or every quote byte toggles.
  bool quotes_by_count() const { return !rule_.csv || by_count(); }
  // The quotes of text (whole lines) where they may be counted at once.
  void count_quotes(std::string_view text) {
    if (rule_.csv && (count_byte(text, rule_.quote) & 1) != 0) in_quote_ = !in_quote_;
  }

 private:
  // A quote below 0x40 is never a later byte of a character, and without an
  // escape of its own every one toggles.
  bool by_count() const {
    return rule_.escape == '\0' && static_cast<unsigned char>(rule_.quote) < 0x40;
  }

  // The server's reading of a CSV line: the quote toggles, the escape before a
  // quote inside a quoted field keeps it, a character's later bytes are passed.
  void note_quotes(std::string_view line) {
    if (by_count()) {
      count_quotes(line);
      return;
    }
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

// The copy's own result after its data, reported when it failed; its command
// status in *command_status (when given). Only the copy's own result is taken:
// the results of the statements after it in the same query are the caller's.
bool take_copy_result(const ServerSession& session, const Reporter& reporter,
                      std::string* command_status) {
  PGconn* connection = session.connection.get();
  PGresult* result = PQgetResult(connection);
  if (result == nullptr) return false;
  const bool succeeded = PQresultStatus(result) == PGRES_COMMAND_OK;
  if (!succeeded)
    report_error(reporter, "%s",
                 libpq_message_shown(connection, PQresultErrorMessage(result)).c_str());
  if (succeeded && command_status != nullptr) *command_status = PQcmdStatus(result);
  PQclear(result);
  return succeeded;
}

// After the end of copy-out data, the statement's own result tells how the
// copy ended. A failure is passed on as a notice, as libpq's end-of-copy call
// does with the server's error.
bool finish_copy_out(const ServerSession& session, const Reporter& reporter, int length,
                     std::string* command_status) {
  PGconn* connection = session.connection.get();
  if (length == -2) report_error(reporter, "%s", libpq_error_shown(connection).c_str());
  return take_copy_result(session, reporter, command_status);
}

// text: whether the data is lines, of which a line "\." would end it.
// crlf: each row (one message of the server's, whatever line breaks its CSV
// fields hold) ends in CR LF instead of its LF.
bool pump_copy_out(const ServerSession& session, const Reporter& reporter, FILE* output, bool text,
                   int* write_error, std::string* command_status, bool crlf = false) {
  PGconn* connection = session.connection.get();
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
  return finish_copy_out(session, reporter, length, command_status) &&
         (error == 0 || error == EPIPE);
}

// Copy-in data on its way to the server, gathered into blocks; long runs go as
// they are.
class CopySender {
 public:
  explicit CopySender(PGconn* connection) : connection_(connection) { block_.reserve(kBlockBytes); }

  void add(const char* data, std::size_t size) {
    // A stream's whole block of lines (64 KiB, less its cut line) goes as it is.
    if (size >= kBlockBytes / 8) {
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

enum class ReadAhead { NoWholeLine, Lines, DataEnded };

// The length of the line at `at` (without its LF) when it may end the data
// ("\." or "\." CR), else 0; `whole` is the end of the block's whole lines.
std::size_t marker_length(const char* data, std::size_t at, std::size_t whole) {
  if (whole - at < 3 || data[at] != '\\' || data[at + 1] != '.') return 0;
  if (data[at + 2] == '\n') return 2;
  return whole - at >= 4 && data[at + 2] == '\r' && data[at + 3] == '\n' ? 3 : 0;
}

// The start of the first line from `from` on (after an LF, before `whole`)
// that begins with a backslash, or npos.
std::size_t next_backslash_line(const char* data, std::size_t from, std::size_t whole) {
  std::size_t at = from;
#if defined(__SSE2__)
  const __m128i newlines = _mm_set1_epi8('\n');
  const __m128i backslashes = _mm_set1_epi8('\\');
  for (; at + 17 <= whole; at += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 1));
    const auto hits = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpeq_epi8(here, newlines), _mm_cmpeq_epi8(after, backslashes))));
    if (hits != 0) return at + static_cast<std::size_t>(__builtin_ctz(hits)) + 1;
  }
#endif
  for (; at + 1 < whole; ++at)
    if (data[at] == '\n' && data[at + 1] == '\\') return at + 1;
  return std::string_view::npos;
}

// The block's whole lines of an LF stream whose quotes (if CSV) may be
// counted at once: only the lines that may end the data are looked at, found
// by a search for an LF before a backslash; the rest go as one run, their lines and
// quotes counted 16 bytes at a time.
ReadAhead send_lf_lines_read_ahead(FILE* input, const char* data, std::size_t size,
                                   DataEnd& data_end, CopySender& sender,
                                   CopyInProgress& progress) {
  const void* last = memrchr(data, '\n', size);
  if (last == nullptr) return ReadAhead::NoWholeLine;
  const std::size_t whole = static_cast<std::size_t>(static_cast<const char*>(last) - data) + 1;
  std::size_t counted = 0;  // the quotes before it are counted
  std::size_t at = 0;       // the next line that may end the data
  for (;;) {
    if (const std::size_t length = marker_length(data, at, whole); length != 0) {
      data_end.count_quotes(std::string_view(data + counted, at - counted));
      counted = at + length + 1;
      if (data_end.ends_data(std::string_view(data + at, length))) {
        progress.lines += static_cast<std::uint32_t>(count_byte({data, at}, '\n')) + 1;
        sender.add(data, at);
        sender.add(kTerminatorLine);
        stream_skip_read_ahead(input, at + length + 1);
        return ReadAhead::DataEnded;
      }
    }
    at = next_backslash_line(data, at, whole);
    if (at == std::string_view::npos) break;
  }
  if (counted < whole) data_end.count_quotes(std::string_view(data + counted, whole - counted));
  progress.lines += static_cast<std::uint32_t>(count_byte({data, whole}, '\n'));
  sender.add(data, whole);
  stream_skip_read_ahead(input, whole);
  return ReadAhead::Lines;
}

// The whole lines the stream has read ahead, taken in place under the
// stream's line-end decision: runs of them go to the sender as they are, split
// only where a CR before an LF is left out. A line holding a NUL, and the line
// the block cuts, are left to the line reader.
ReadAhead send_lines_read_ahead(FILE* input, LineEnds ends, DataEnd& data_end, CopySender& sender,
                                CopyInProgress& progress) {
  const std::string_view ahead = stream_read_ahead(input);
  if (ahead.empty()) return ReadAhead::NoWholeLine;
  const char* const data = ahead.data();
  std::size_t size = ahead.size();
  if (const void* nul = std::memchr(data, '\0', size))
    size = static_cast<std::size_t>(static_cast<const char*>(nul) - data);
  if (ends == LineEnds::Lf && data_end.quotes_by_count())
    return send_lf_lines_read_ahead(input, data, size, data_end, sender, progress);
  std::size_t line = 0;  // start of the line being looked at
  std::size_t run = 0;   // start of the bytes not yet sent
  // CSV quotes are counted a run of lines at a time, up to a line that may end the data.
  const bool by_count = data_end.quotes_by_count();
  std::size_t counted = 0;  // the quotes before it are counted
  while (const void* found = std::memchr(data + line, '\n', size - line)) {
    const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(found) - data);
    std::size_t content_end = end;
    if (ends == LineEnds::CrLf && content_end > line && data[content_end - 1] == '\r')
      --content_end;
    ++progress.lines;
    const std::string_view content(data + line, content_end - line);
    const bool may_end = !by_count || DataEnd::is_marker(content);
    if (by_count && may_end) {
      data_end.count_quotes(std::string_view(data + counted, line - counted));
      counted = end + 1;
    }
    if (may_end && data_end.ends_data(content)) {
      sender.add(data + run, line - run);
      sender.add(kTerminatorLine);
      stream_skip_read_ahead(input, end + 1);
      return ReadAhead::DataEnded;
    }
    if (content_end != end) {
      sender.add(data + run, content_end - run);
      run = end;
    }
    line = end + 1;
  }
  if (by_count && counted < line)
    data_end.count_quotes(std::string_view(data + counted, line - counted));
  sender.add(data + run, line - run);
  stream_skip_read_ahead(input, line);
  return line == 0 ? ReadAhead::NoWholeLine : ReadAhead::Lines;
}

// From the stream's read-ahead where it holds whole lines, else line by line
// through the line reader the input loop uses, which keeps the stream's
// line-end decision (COPY data in a script follows its script) and stops
// right after the line it returns. At a terminal every line is its own read.
void send_stream_lines(const ServerSession& session, InputSource& current_input,
                       const Reporter& reporter, FILE* input, const char* prompt,
                       CopySender& sender, CopyInProgress& progress, const CopyDataRule& rule) {
  DataEnd data_end(rule, PQclientEncoding(session.connection.get()));
  const bool in_place = prompt == nullptr && !stream_is_terminal(input);
  std::optional<std::string> line;
  for (;;) {
    // CSV in CR LF lines goes line by line: a CR LF inside a quoted field stays
    // as it came, which only a line's own quotes tell.
    const LineEnds ends = stream_line_ends(current_input, input);
    if (in_place && ends != LineEnds::Undecided && !(rule.csv && ends == LineEnds::CrLf)) {
      ReadAhead taken;
      while ((taken = send_lines_read_ahead(input, stream_line_ends(current_input, input), data_end,
                                            sender, progress)) == ReadAhead::Lines) {
      }
      if (taken == ReadAhead::DataEnded) return;
    }
    if (prompt != nullptr) {
      std::fputs(prompt, stdout);
      std::fflush(stdout);
    }
    // Each row takes the storage of the one before.
    LineRead read;
    line = read_file_line(current_input, reporter, input, line ? std::move(*line) : std::string(),
                          &read);
    if (!line) {
      // A read that failed is no end of the data: the copy is cancelled.
      if (read.error != 0) {
        progress.read_error = read.error;
        return;
      }
      send_terminator_for_end_of_input(current_input, sender, progress);
      return;
    }
    ++progress.lines;
    if (data_end.ends_data(*line)) {
      sender.add(kTerminatorLine);
      return;
    }
    sender.add(*line);
    // Inside a quoted CSV field the line end is data: its CR stays.
    sender.add(data_end.in_quote() && read.dropped_cr ? "\r\n" : "\n");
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

bool copy_out_to_stream(const ServerSession& session, const Reporter& reporter, FILE* output,
                        int* write_error, std::string* command_status) {
  return pump_copy_out(session, reporter, output, true, write_error, command_status);
}

bool copy_out_to_local(const ServerSession& session, const Reporter& reporter, FILE* output,
                       bool crlf, int* write_error, std::string* command_status) {
  return pump_copy_out(session, reporter, output, true, write_error, command_status, crlf);
}

bool copy_binary_out_to_stream(const ServerSession& session, const Reporter& reporter, FILE* output,
                               int* write_error, std::string* command_status) {
  return pump_copy_out(session, reporter, output, false, write_error, command_status);
}

std::uint32_t skip_copy_data(const ServerSession& session, InputSource& current_input,
                             const Reporter& reporter, FILE* input, const CopyDataRule& rule) {
  DataEnd data_end(rule, PQclientEncoding(session.connection.get()));
  std::uint32_t lines = 0;
  std::optional<std::string> line;
  while ((line = read_file_line(current_input, reporter, input,
                                line ? std::move(*line) : std::string()))) {
    ++lines;
    if (data_end.ends_data(*line)) break;
  }
  if (input == current_input.stream) current_input.line_number += lines;
  return lines;
}

bool copy_in_from_stream(const ServerSession& session, InputSource& current_input,
                         const Reporter& reporter, FILE* input, const char* prompt,
                         CopySource source, int* read_error, const CopyDataRule& rule) {
  PGconn* connection = session.connection.get();
  if (!stream_is_terminal(input)) prompt = nullptr;
  CopySender sender(connection);
  CopyInProgress progress;
  if (source == CopySource::OwnFile) {
    send_file_lines(current_input, input, sender, progress);
  } else {
    send_stream_lines(session, current_input, reporter, input, prompt, sender, progress, rule);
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
  if (input == current_input.stream) current_input.line_number += progress.lines;
  return succeeded;
}

bool copy_in_from_local(const ServerSession& session, const InputSource& current_input,
                        const Reporter& reporter, FILE* input, const LocalCopyIn& how) {
  PGconn* connection = session.connection.get();
  CopySender sender(connection);
  CopyInProgress progress;
  if (how.raw) {
    send_raw_file(input, sender, progress);
  } else {
    // A file has no user to show the end marker to.
    InputSource silent = current_input;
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
    report_error(reporter, "%s", libpq_error_shown(connection).c_str());
    while (PGresult* result = PQgetResult(connection)) PQclear(result);
    return false;
  }
  const bool succeeded = take_copy_result(session, reporter, how.command_status);
  // Whatever else the connection answers belongs to no one: the copy was all we sent.
  while (PGresult* result = PQgetResult(connection)) PQclear(result);
  return succeeded;
}
