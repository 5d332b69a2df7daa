#pragma once
// What the eight printers share: the table they print, a block writer and the
// allocation rule of the printer (failure ends the process).

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/free_deleter.h"
#include "terminal/output/print_format.h"

// One call's table. Footers are never null here; border is already limited to 2
// for the text formats.
struct PrintedTable {
  const char* title;
  const char* const* headers;
  const char* const* cells;
  const char* const* footers;
  const char* alignment;
  const TableFormatOptions& options;
  unsigned border;
  std::size_t column_count;
  std::size_t cell_count;
  std::size_t alignment_length;
};

inline bool column_right_aligned(const PrintedTable& table, std::size_t column) {
  return column < table.alignment_length && table.alignment[column] == 'r';
}

inline bool last_in_row(const PrintedTable& table, std::size_t cell_index) {
  return cell_index % table.column_count == table.column_count - 1;
}

// Collects output in large blocks: a million-row table would otherwise pay the
// stream's locking on every tiny write.
class TableWriter {
 public:
  explicit TableWriter(FILE* stream) : stream_(stream) {}
  ~TableWriter() { flush(); }
  TableWriter(const TableWriter&) = delete;
  TableWriter& operator=(const TableWriter&) = delete;

  void put(const char* bytes, std::size_t length) {
    if (length > sizeof(buffer_) - used_) {
      flush();
      if (length >= sizeof(buffer_)) {
        std::fwrite(bytes, 1, length, stream_);
        return;
      }
    }
    std::memcpy(buffer_ + used_, bytes, length);
    used_ += length;
  }
  void put(const char* text) { put(text, std::strlen(text)); }
  void put(char byte) {
    if (used_ == sizeof(buffer_)) flush();
    buffer_[used_++] = byte;
  }
  void repeat(char byte, std::size_t count) {
    while (count > 0) {
      if (used_ == sizeof(buffer_)) flush();
      std::size_t chunk = std::min(count, sizeof(buffer_) - used_);
      std::memset(buffer_ + used_, byte, chunk);
      used_ += chunk;
      count -= chunk;
    }
  }
  void spaces(std::size_t count) { repeat(' ', count); }
  void flush() {
    if (used_ > 0) std::fwrite(buffer_, 1, used_, stream_);
    used_ = 0;
  }

 private:
  FILE* stream_;
  std::size_t used_ = 0;
  char buffer_[1 << 16];
};

template <typename T>
using PrinterBuffer = std::unique_ptr<T[], FreeDeleter>;

// Zeroed array of count elements; on failure "calloc" and the C library's text, exit 1.
void* printer_calloc(std::size_t count, std::size_t size);
// On failure "malloc" and the C library's text, exit 1.
void* printer_malloc(std::size_t size);

template <typename T>
PrinterBuffer<T> printer_array(std::size_t count) {
  return PrinterBuffer<T>(static_cast<T*>(printer_calloc(count, sizeof(T))));
}

void print_unaligned_table(const PrintedTable& table, TableWriter& out);
void print_unaligned_expanded(const PrintedTable& table, TableWriter& out);
void print_aligned_table(const PrintedTable& table, TableWriter& out);
void print_aligned_expanded(const PrintedTable& table, TableWriter& out);
void print_html_table(const PrintedTable& table, TableWriter& out);
void print_html_expanded(const PrintedTable& table, TableWriter& out);
void print_latex_table(const PrintedTable& table, TableWriter& out);
void print_latex_expanded(const PrintedTable& table, TableWriter& out);
