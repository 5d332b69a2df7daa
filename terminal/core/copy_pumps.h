#pragma once
// The two pumps between a COPY in progress and the terminal's streams.

#include <cstdio>

#include <libpq-fe.h>

// Writes the rows of a copy-out as lines; true when the copy ended well.
bool copy_out_to_stream(PGconn* connection, FILE* output);
// Writes the data of a binary copy-out unchanged; true when the copy ended well.
// Lines make no sense for it, so it has a pump of its own.
bool copy_binary_out_to_stream(PGconn* connection, FILE* output);
// Sends the lines of the stream to a copy-in; prompt (may be null) before each
// line when the stream is a terminal. True when the copy ended well.
bool copy_in_from_stream(PGconn* connection, FILE* input, const char* prompt);
