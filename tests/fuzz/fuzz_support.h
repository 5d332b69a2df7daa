#pragma once
// Shared by the fuzz targets: a terminal state without server, console or
// files, reset before each input, and a way to read an input by parts.

#include <cstddef>
#include <cstdint>
#include <string>

// The entry point every target defines (libFuzzer's, or the seed runner's).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

struct Terminal;

// A fresh terminal in the state of a script run without a connection: Shift_JIS,
// fresh variables and print options, standard output, standard error and the
// query output writing to /dev/null, the current folder a private temporary one.
// It stays valid until the next call.
Terminal& reset_fuzz_terminal();

// Reads an input front to back: single bytes as choices, the rest as text.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size)
      : data_(reinterpret_cast<const char*>(data)), size_(size) {}
  // The next byte, or 0 when none is left.
  std::uint8_t take_byte();
  // Text up to the next NUL byte (dropped) or the end.
  std::string take_text();
  // Whatever is left.
  std::string take_rest();
  bool empty() const { return size_ == 0; }

 private:
  const char* data_;
  std::size_t size_;
};
