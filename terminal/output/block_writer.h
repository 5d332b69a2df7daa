#pragma once
// Output gathered into large blocks, and the error number of a failed write.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

// The error of a C library call that failed: errno, or EIO where the call set none.
inline int errno_or_eio() { return errno != 0 ? errno : EIO; }

// Where a block writer may send its blocks instead of a stream (the pager's
// measure of what fits): 0, or the error number of a write that failed.
class BlockSink {
 public:
  virtual int write(const char* bytes, std::size_t length) = 0;

 protected:
  ~BlockSink() = default;
};

// Collects output for one stream in blocks of kBlockBytes: a million-row table
// or copy would otherwise pay the stream's locking on every small write. After
// the first write that fails it writes nothing more and keeps that write's
// error; what it still holds is written when it ends. The block lies inside
// the writer, at a size the compiler knows: the printers put byte after byte.
template <std::size_t kBlockBytes>
class BlockWriter {
 public:
  explicit BlockWriter(FILE* stream) : stream_(stream) {}
  explicit BlockWriter(BlockSink& sink) : stream_(nullptr), sink_(&sink) {}
  ~BlockWriter() { flush(); }
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  // A run longer than a block goes to the stream as it is.
  void put(const char* bytes, std::size_t length) {
    if (length > kBlockBytes - used_) {
      flush();
      if (length >= kBlockBytes) {
        write_through(bytes, length);
        return;
      }
    }
    std::memcpy(block_ + used_, bytes, length);
    used_ += length;
  }
  void put(const char* text) { put(text, std::strlen(text)); }
  void put(char byte) {
    if (used_ == kBlockBytes) flush();
    block_[used_++] = byte;
  }
  void repeat(char byte, std::size_t count) {
    while (count > 0) {
      if (used_ == kBlockBytes) flush();
      const std::size_t chunk = std::min(count, kBlockBytes - used_);
      std::memset(block_ + used_, byte, chunk);
      used_ += chunk;
      count -= chunk;
    }
  }
  void spaces(std::size_t count) { repeat(' ', count); }

  // Writes what is held.
  void flush() {
    if (used_ > 0) write_through(block_, used_);
    used_ = 0;
  }
  // Writes what is held and flushes the stream; the error of the first failed write, or 0.
  int finish() {
    flush();
    if (error_ == 0 && stream_ != nullptr && std::fflush(stream_) != 0) error_ = errno_or_eio();
    return error_;
  }
  // 0, or the C library's error number of the first write that failed.
  int error() const { return error_; }

 private:
  // Out of line: the printers' loops stay small for the byte-by-byte path.
  [[gnu::noinline]] void write_through(const char* bytes, std::size_t length) {
    if (error_ != 0) return;
    if (sink_ != nullptr) {
      error_ = sink_->write(bytes, length);
      return;
    }
    errno = 0;
    if (std::fwrite(bytes, 1, length, stream_) != length) error_ = errno_or_eio();
  }

  FILE* stream_;
  BlockSink* sink_ = nullptr;
  int error_ = 0;
  std::size_t used_ = 0;
  char block_[kBlockBytes];
};
