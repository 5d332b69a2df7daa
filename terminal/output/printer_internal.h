#pragma once
// What the eight printers share: the table they print, the block writer and the
// allocation rule of the printer (failure ends the process).

#include <libpq-fe.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/free_deleter.h"
#include "terminal/output/block_writer.h"
#include "terminal/output/display_width.h"
#include "terminal/output/print_format.h"
#include "terminal/output/print_formats.h"
#include "terminal/output/table_printer.h"

// The cells of a table, row after row: a list of strings, or the values of a
// libpq result read where they lie, so that printing a large result costs no
// memory beyond the result itself (but for what the aligned format keeps of
// a value's columns, bounded, where they differ from its bytes).
class TableCells {
 public:
  static TableCells of_list(const char* const* cells) {
    TableCells table_cells;
    table_cells.list_ = cells;
    while (cells[table_cells.count_]) ++table_cells.count_;
    return table_cells;
  }
  // A null value reads as null_display.
  static TableCells of_result(const PGresult* result, const char* null_display) {
    TableCells table_cells;
    table_cells.result_ = result;
    table_cells.null_display_ = null_display;
    table_cells.columns_ = static_cast<std::size_t>(PQnfields(result));
    table_cells.count_ = table_cells.columns_ * static_cast<std::size_t>(PQntuples(result));
    return table_cells;
  }

  std::size_t count() const { return count_; }
  const char* operator[](std::size_t index) const {
    if (!result_) return list_[index];
    const int row = static_cast<int>(index / columns_);
    const int column = static_cast<int>(index % columns_);
    return PQgetisnull(result_, row, column) ? null_display_ : PQgetvalue(result_, row, column);
  }

 private:
  TableCells() = default;
  const char* const* list_ = nullptr;
  const PGresult* result_ = nullptr;
  const char* null_display_ = "";
  std::size_t columns_ = 0;
  std::size_t count_ = 0;
};

// One call's table. Footers are never null here; border is already limited to 2
// for the text formats.
struct PrintedTable {
  const char* title;
  const char* const* headers;
  TableCells cells;
  const char* const* footers;
  const char* alignment;
  const TableFormatOptions& options;
  unsigned border;
  std::size_t column_count;
  std::size_t cell_count;
  std::size_t alignment_length;
  // The client encoding, for the escapes that go by characters.
  int encoding;
  // Printed in the expanded form: asked for, or chosen by \x auto (prints_expanded).
  bool expanded = false;
  // The columns of a text in that encoding, which the aligned formats pad by.
  DisplayWidth width{encoding};
};

// The border drawn: the text formats know no style above 2.
inline unsigned drawn_border(const TableFormatOptions& options) {
  return options.format != OutputFormat::FormatHtml && options.border > 2 ? 2u : options.border;
}

inline bool column_right_aligned(const PrintedTable& table, std::size_t column) {
  return column < table.alignment_length && table.alignment[column] == 'r';
}

inline bool last_in_row(const PrintedTable& table, std::size_t cell_index) {
  return cell_index % table.column_count == table.column_count - 1;
}

// What render_table and render_result share: the pager, the printer, the errors.
int print_table(const PrintedTable& table, const TableOutput& output);
// Whether the table prints expanded: asked for, or, under \x auto, an aligned
// table wider than the terminal it goes to.
bool prints_expanded(const PrintedTable& table, const TableOutput& output);
// The width of the table's lines in the aligned format (the title aside).
std::size_t aligned_table_width(const PrintedTable& table);

// The columns of a text's longest line; `breaks` is set when it has more
// than one. A value's lines are drawn one under the other in the aligned
// formats, so its column is as wide as the longest.
// `measure` is a DisplayWidth or a ByteWidth.
template <typename Measure>
inline std::size_t longest_line(const char* text, std::size_t length, const Measure& measure,
                                bool& breaks) {
  const char* newline = static_cast<const char*>(std::memchr(text, '\n', length));
  if (newline == nullptr) return measure.of(text, length);
  breaks = true;
  std::size_t longest = 0;
  const char* end = text + length;
  for (const char* line = text;;) {
    const char* stop = newline != nullptr ? newline : end;
    longest = std::max(longest, measure.of(line, static_cast<std::size_t>(stop - line)));
    if (newline == nullptr) return longest;
    line = newline + 1;
    newline =
        static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
  }
}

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

// The two printers of each format of KELM_PRINT_FORMATS.
#define KELM_DECLARE_PRINTERS(enumerator, name, table_printer, expanded_printer) \
  void table_printer(const PrintedTable& table, TableWriter& out);               \
  void expanded_printer(const PrintedTable& table, TableWriter& out);
KELM_PRINT_FORMATS(KELM_DECLARE_PRINTERS)
#undef KELM_DECLARE_PRINTERS
