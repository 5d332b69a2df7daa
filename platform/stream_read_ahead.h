#pragma once
// The bytes a C stream has read ahead of its reader, in place: a reader that
// finds its own line ends (COPY data in a script) takes whole lines from the
// stream's block without copying them out one at a time, and leaves the rest
// for the next reader of the stream.

#include <cstddef>
#include <cstdio>
#include <string_view>

// What the stream holds read ahead and not yet handed out; empty when nothing
// (or when the C library does not tell).
std::string_view stream_read_ahead(FILE* stream);
// Hands out the first `count` bytes of what stream_read_ahead gave.
void stream_skip_read_ahead(FILE* stream, std::size_t count);
