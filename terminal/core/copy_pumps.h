#pragma once
// The two pumps between a COPY in progress and the terminal's streams.

#include <libpq-fe.h>

#include <cstdint>
#include <cstdio>

#include "terminal/core/copy_statements.h"

// What a copy-in may take from its input. A stream that goes on after the data
// (a script, standard input) gives up whole lines only, taken in place from its
// read-ahead or read one at a time, so that its next line is the one after the
// terminator; a local file that is the copy's alone is read in large blocks.
struct Terminal;

enum class CopySource { SharedStream, OwnFile };

// The pumps take the copy's own final result and no other: what the
// statements after it in the same query return is left for the caller.
// Writes the rows of a copy-out as lines; true when the copy ended well and
// every write succeeded, or failed only for a reader that went away (EPIPE).
// *write_error (when given) gets the error number of the first write that
// failed, or 0; nothing is written after it.
// terminal: its connection, and where the copy's failure is reported.
bool copy_out_to_stream(const Terminal& terminal, FILE* output, int* write_error = nullptr);
// Writes the data of a binary copy-out unchanged, under the same rules.
// Lines make no sense for it, so it has a pump of its own.
bool copy_binary_out_to_stream(const Terminal& terminal, FILE* output, int* write_error = nullptr);
// Sends the lines of the stream to a copy-in until a line "\." or the end of
// the stream; prompt (may be null) before each line when the stream is a
// terminal. The input's first line decides its line ends: after a CR LF the CR
// right before each LF is dropped, after an LF alone every CR is data. True when the copy ended
// well. *read_error (when given) gets the error number of a read that failed,
// or 0; the copy is then cancelled, so that no part of the data is kept.
// terminal: its connection, and the input whose lines the copy may take.
// rule: how the shared stream's data ends (a "\." line inside a quoted CSV field is data).
bool copy_in_from_stream(Terminal& terminal, FILE* input, const char* prompt,
                         CopySource source = CopySource::SharedStream, int* read_error = nullptr,
                         const CopyDataRule& rule = {});
// Reads the data of a COPY that never started from the input, up to its "\."
// line (or the end), as copy_in_from_stream would have sent it; the lines read
// move the input's line number. Returns how many were read.
std::uint32_t skip_copy_data(Terminal& terminal, FILE* input, const CopyDataRule& rule);
