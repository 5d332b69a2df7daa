// The read-ahead of a stream of the GNU C library, whose FILE shows its read
// pointers; elsewhere nothing is read ahead, and every reader goes through
// the library.

#include "platform/stream_read_ahead.h"

std::string_view stream_read_ahead(FILE* stream) {
#if defined(__GLIBC__)
  // A stream with unwritten output has nothing to read ahead.
  if (stream->_IO_write_ptr > stream->_IO_write_base) return {};
  if (stream->_IO_read_ptr == nullptr || stream->_IO_read_end <= stream->_IO_read_ptr) return {};
  return std::string_view(stream->_IO_read_ptr,
                          static_cast<std::size_t>(stream->_IO_read_end - stream->_IO_read_ptr));
#else
  (void)stream;
  return {};
#endif
}

void stream_skip_read_ahead(FILE* stream, std::size_t count) {
#if defined(__GLIBC__)
  stream->_IO_read_ptr += count;
#else
  (void)stream;
  (void)count;
#endif
}
