// Copy data between the connection and a stream, 8 KiB at a time; a longer
// line travels in chunks.

#include "terminal/core/copy_pumps.h"

#include <cstring>

#include "platform/console.h"
#include "terminal/core/query_execution.h"
#include "terminal/core/terminal_state.h"

namespace {

constexpr int copy_buffer_size = 8192;

// Reads up to size - 1 characters of a line; the newline is consumed, not kept.
// Returns the number read, or -1 at the end of the stream before any character.
int read_line_chunk(FILE* input, char* buffer, int size, bool* line_ended) {
  int count = 0;
  *line_ended = false;
  while (count < size - 1) {
    int c = getc(input);
    if (c == EOF) {
      *line_ended = true;
      if (count == 0) return -1;
      break;
    }
    if (c == '\n') {
      *line_ended = true;
      break;
    }
    buffer[count++] = static_cast<char>(c);
  }
  buffer[count] = '\0';
  return count;
}

// Once libpq has handed out the end of copy-out data it has already left the
// copy state, and its end-of-copy call refuses with "no COPY in progress"; the
// statement's own result tells how the copy ended. A failure is passed on as a
// notice, as the end-of-copy call does with the server's error.
bool finish_copy_out(PGconn* connection) {
  if (PQendcopy(connection) == 0) return true;
  bool succeeded = false;
  while (PGresult* result = PQgetResult(connection)) {
    succeeded = PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!succeeded) forward_notice(nullptr, PQresultErrorMessage(result));
    PQclear(result);
  }
  return succeeded;
}

}  // namespace

bool copy_out_to_stream(PGconn* connection, FILE* output) {
  char buffer[copy_buffer_size];
  bool line_start = true;
  for (;;) {
    int status = PQgetline(connection, buffer, sizeof buffer);
    // Only a whole line "\." ends the data: the tail chunk of a long line may
    // read the same.
    if (line_start && status == 0 && std::strcmp(buffer, "\\.") == 0) break;
    fputs(buffer, output);
    line_start = status != 1;
    if (status == 1) continue;
    fputc('\n', output);
    if (status != 0) break;
  }
  fflush(output);
  return finish_copy_out(connection);
}

bool copy_binary_out_to_stream(PGconn* connection, FILE* output) {
  char* data = nullptr;
  int length;
  bool written = true;
  while ((length = PQgetCopyData(connection, &data, 0)) > 0) {
    written = fwrite(data, 1, static_cast<size_t>(length), output) == static_cast<size_t>(length) &&
              written;
    PQfreemem(data);
  }
  fflush(output);
  if (length == -2) forward_notice(nullptr, PQerrorMessage(connection));
  return finish_copy_out(connection) && written;
}

bool copy_in_from_stream(PGconn* connection, FILE* input, const char* prompt) {
  if (!stream_is_terminal(input)) prompt = nullptr;
  char buffer[copy_buffer_size];
  std::uint32_t lines = 0;
  bool done = false;
  while (!done) {
    if (prompt != nullptr) {
      fputs(prompt, stdout);
      fflush(stdout);
    }
    bool first_chunk = true;
    bool line_ended = false;
    while (!line_ended) {
      int count = read_line_chunk(input, buffer, sizeof buffer, &line_ended);
      if (count < 0 && first_chunk) {
        PQputline(connection, "\\.");
        done = true;
        if (terminal.input_is_interactive) fputs("\\.\n", stdout);
        break;
      }
      if (count < 0) break;
      PQputline(connection, buffer);
      if (first_chunk && std::strcmp(buffer, "\\.") == 0) done = true;
      first_chunk = false;
    }
    PQputline(connection, "\n");
    ++lines;
  }
  // At a console the end of input ends only the data: the C library keeps the
  // end-of-file mark, and the next question or line would end at once.
  if (stream_is_terminal(input)) clearerr(input);
  int status = PQendcopy(connection);
  // Only lines taken from the current input move its position; the lines of a
  // local file, or of standard input while a script runs, are not the script's.
  if (input == terminal.input_stream) terminal.input_line_number += lines;
  return status == 0;
}
