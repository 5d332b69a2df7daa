#pragma once
// The two pumps between a COPY in progress and the terminal's streams.

#include <libpq-fe.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "terminal/core/copy_statements.h"

// What a copy-in may take from its input. A stream that goes on after the data
// (a script, standard input) gives up whole lines only, taken in place from its
// read-ahead or read one at a time, so that its next line is the one after the
// terminator; a local file that is the copy's alone is read in large blocks.
struct InputSource;
struct Reporter;
struct ServerSession;

enum class CopySource { SharedStream, OwnFile };

// The pumps take the copy's own final result and no other: what the
// statements after it in the same query return is left for the caller.
// Writes the rows of a copy-out as lines; true when the copy ended well and
// every write succeeded, or failed only for a reader that went away (EPIPE).
// *write_error (when given) gets the error number of the first write that
// failed, or 0; nothing is written after it.
// session: its connection; reporter: where the copy's failure is reported.
// *command_status (when given) gets the server's report of the copy ("COPY 3").
bool copy_out_to_stream(const ServerSession& session, const Reporter& reporter, FILE* output,
                        int* write_error = nullptr, std::string* command_status = nullptr);
// The same for a local file or program, whose rows end in CR LF when crlf is set.
bool copy_out_to_local(const ServerSession& session, const Reporter& reporter, FILE* output,
                       bool crlf, int* write_error, std::string* command_status);
// Writes the data of a binary copy-out unchanged, under the same rules.
// Lines make no sense for it, so it has a pump of its own.
bool copy_binary_out_to_stream(const ServerSession& session, const Reporter& reporter, FILE* output,
                               int* write_error = nullptr, std::string* command_status = nullptr);
// Sends the lines of the stream to a copy-in until a line "\." or the end of
// the stream; prompt (may be null) before each line when the stream is a
// terminal. The input's first line decides its line ends: after a CR LF the CR
// right before each LF is dropped, after an LF alone every CR is data. True when the copy ended
// well. *read_error (when given) gets the error number of a read that failed,
// or 0; the copy is then cancelled, so that no part of the data is kept.
// session: its connection; current_input: the input whose lines the copy may
// take (its position moves by them); reporter: where failures are reported.
// rule: how the shared stream's data ends (a "\." line inside a quoted CSV
// field is data). In CSV a line end inside a quoted field is data too, kept as
// it came (CR LF in a CR LF input); only at a row's end does the line-end rule apply.
bool copy_in_from_stream(const ServerSession& session, InputSource& current_input,
                         const Reporter& reporter, FILE* input, const char* prompt,
                         CopySource source = CopySource::SharedStream, int* read_error = nullptr,
                         const CopyDataRule& rule = {});
// Reads the data of a COPY that never started from the input, up to its "\."
// line (or the end), as copy_in_from_stream would have sent it; the lines read
// move the input's line number. Returns how many were read.
std::uint32_t skip_copy_data(const ServerSession& session, InputSource& current_input,
                             const Reporter& reporter, FILE* input, const CopyDataRule& rule);

// A copy-in from a local file or a program's output, the copy's alone.
struct LocalCopyIn {
  // CSV and binary data go to the server byte for byte, in blocks: only the
  // server knows where a quoted CSV field ends, so a CR LF inside one stays,
  // and its line ends and end marker are its own. Text data follows the
  // line-end rules of copy_in_from_stream.
  bool raw = false;
  // Called once the data is read, before the copy ends: an error number (the
  // source failed, e.g. a program that exited with a failure), which cancels
  // the copy, or 0.
  std::function<int()> source_finished;
  int* read_error = nullptr;              // as for copy_in_from_stream
  std::string* command_status = nullptr;  // the server's report ("COPY 3")
};
bool copy_in_from_local(const ServerSession& session, const InputSource& current_input,
                        const Reporter& reporter, FILE* input, const LocalCopyIn& how);
