// The aligned printers. Widths are the columns a text takes on the terminal
// in the client encoding (DisplayWidth): in Shift_JIS its byte count, as a
// double-byte character takes two columns and a half-width katakana one. A value
// holding line breaks is drawn one line under the other inside its cell, a
// "+" in the border after each line that the value continues below.

#include <cstdio>
#include <string_view>
#include <type_traits>

#include "terminal/output/printer_internal.h"

namespace {

// The pieces must be as wide as those of put_row_start and put_column_gap, or the crossings leave
// the column lines. Widths 3 and 4 with border 2 give "+-----+------+", 14 bytes, the same as the
// total width print_aligned_table works out for its title.
void put_rule_line(const PrintedTable& table, const std::size_t* widths, TableWriter& out) {
  const unsigned border = table.border;
  if (border == 1) out.put('-');
  if (border == 2) out.put("+-", 2);
  for (std::size_t c = 0; c < table.column_count; ++c) {
    if (c > 0) {
      if (border == 0) {
        out.put(' ');
      } else {
        out.put("-+-", 3);
      }
    }
    out.repeat('-', widths[c]);
  }
  if (border == 2) out.put("-+", 2);
  if (border == 1) out.put('-');
  out.put('\n');
}

void put_column_gap(unsigned border, TableWriter& out) {
  if (border == 0) {
    out.put(' ');
  } else {
    out.put(" | ", 3);
  }
}

void put_row_start(unsigned border, TableWriter& out) {
  if (border == 2) out.put("| ", 2);
  if (border == 1) out.put(' ');
}

template <typename Measure>
void put_aligned_title(const char* title, long total_width, const Measure& measure,
                       TableWriter& out) {
  const long length = static_cast<long>(measure.of(title, std::strlen(title)));
  if (length < total_width) out.spaces(static_cast<std::size_t>((total_width - length) / 2));
  out.put(title);
  out.put('\n');
}

// The rest of a value still to draw, line by line.
struct ValueLines {
  const char* next;  // null once the last line is drawn
  const char* end;

  // The next line (empty once the value has run out); `continues` when
  // another follows it.
  std::string_view take(bool& continues) {
    continues = false;
    if (next == nullptr) return {end, 0};  // never a null pointer for the writer
    const char* line = next;
    const char* newline =
        static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
    if (newline == nullptr) {
      next = nullptr;
      return {line, static_cast<std::size_t>(end - line)};
    }
    next = newline + 1;
    continues = true;
    return {line, static_cast<std::size_t>(newline - line)};
  }
};

// Each header centred in its width; one with line breaks takes a line for
// each of its lines, a "+" after those it continues below, as a value does.
template <typename Measure>
void put_header_line(const PrintedTable& table, const std::size_t* widths, const Measure& measure,
                     TableWriter& out) {
  const unsigned border = table.border;
  const std::size_t n = table.column_count;
  if (border == 2) put_rule_line(table, widths, out);
  PrinterBuffer<ValueLines> headers = printer_array<ValueLines>(n);
  for (std::size_t c = 0; c < n; ++c)
    headers[c] = {table.headers[c], table.headers[c] + std::strlen(table.headers[c])};
  for (bool more = true; more;) {
    more = false;
    put_row_start(border, out);
    for (std::size_t c = 0; c < n; ++c) {
      bool continues = false;
      const std::string_view line = headers[c].take(continues);
      more = more || continues;
      const std::size_t room = widths[c] - measure.of(line.data(), line.size());
      out.spaces(room / 2);
      out.put(line.data(), line.size());
      out.spaces(room - room / 2);
      if (c + 1 < n) {
        if (border == 0) {
          out.put(continues ? '+' : ' ');
        } else {
          out.put(continues ? "+| " : " | ", 3);
        }
      } else if (border == 2) {
        out.put(continues ? "+|" : " |", 2);
      } else if (border == 1 || continues) {
        out.put(continues ? '+' : ' ');
      }
    }
    out.put('\n');
  }
  put_rule_line(table, widths, out);
}

// What the first pass learnt of each value for the second, which pads it:
// a column whose every value took as many columns as it has bytes is not
// measured again; in one whose values differ, each value's difference (its
// bytes less its columns) is kept, a byte a row, so that it is decoded once.
// Those bytes are all the printer holds beyond the result, at most
// kSavedBudget for a table: the rows past it are measured again.
template <typename Measure>
class CellMeasure {
 public:
  static constexpr std::size_t kSavedBudget = std::size_t{4} << 20;
  static constexpr unsigned char kNotSaved = 0xFF;

  CellMeasure(const Measure& measure, std::size_t column_count, std::size_t row_count)
      : measure_(measure),
        row_count_(row_count),
        differs_(printer_array<bool>(column_count)),
        saved_(printer_array<unsigned char*>(column_count)),
        saved_rows_(printer_array<std::size_t>(column_count)),
        column_count_(column_count) {}
  ~CellMeasure() {
    for (std::size_t c = 0; c < column_count_; ++c) std::free(saved_[c]);
  }
  CellMeasure(const CellMeasure&) = delete;
  CellMeasure& operator=(const CellMeasure&) = delete;

  // The first pass's columns of a value of one line (a value of several is
  // measured line by line when drawn).
  void measured(std::size_t row, std::size_t column, std::size_t columns, std::size_t length) {
    if (columns == length) return;
    if (!differs_[column]) start_saving(column);
    if (row < saved_rows_[column]) {
      const std::size_t difference = length - columns;
      saved_[column][row] =
          difference < kNotSaved ? static_cast<unsigned char>(difference) : kNotSaved;
    }
  }
  std::size_t of(std::size_t row, std::size_t column, const char* text, std::size_t length) const {
    if (!differs_[column]) return length;
    if (row < saved_rows_[column] && saved_[column][row] != kNotSaved)
      return length - saved_[column][row];
    return measure_.of(text, length);
  }

 private:
  // The rows before this one took their bytes' columns: a difference of 0.
  void start_saving(std::size_t column) {
    differs_[column] = true;
    const std::size_t rows = std::min(row_count_, budget_);
    if (rows == 0) return;
    saved_[column] = static_cast<unsigned char*>(printer_calloc(rows, 1));
    saved_rows_[column] = rows;
    budget_ -= rows;
  }

  const Measure& measure_;
  std::size_t row_count_;
  std::size_t budget_ = kSavedBudget;
  PrinterBuffer<bool> differs_;
  PrinterBuffer<unsigned char*> saved_;
  PrinterBuffer<std::size_t> saved_rows_;
  std::size_t column_count_;
};

// Counting bytes, there is nothing to learn.
template <>
class CellMeasure<ByteWidth> {
 public:
  CellMeasure(const ByteWidth& /*measure*/, std::size_t /*column_count*/,
              std::size_t /*row_count*/) {}
  std::size_t of(std::size_t /*row*/, std::size_t /*column*/, const char* /*text*/,
                 std::size_t length) const {
    return length;
  }
};

template <typename Measure>
void put_cell(const PrintedTable& table, std::size_t cell_index, std::size_t width,
              const CellMeasure<Measure>& measure, TableWriter& out) {
  const std::size_t column = cell_index % table.column_count;
  const std::size_t row = cell_index / table.column_count;
  const char* cell = table.cells[cell_index];
  const std::size_t length = std::strlen(cell);
  if (column_right_aligned(table, column)) {
    out.spaces(width - measure.of(row, column, cell, length));
    out.put(cell, length);
  } else if (column == table.column_count - 1 && table.border != 2) {
    out.put(cell, length);
  } else {
    out.put(cell, length);
    out.spaces(width - measure.of(row, column, cell, length));
  }
}

template <typename List, typename Measure>
std::size_t longest(const List& list, std::size_t count, const Measure& measure) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < count; ++i)
    width = std::max(width, measure.of(list[i], std::strlen(list[i])));
  return width;
}

// The widest line of any value of the list.
template <typename List, typename Measure>
std::size_t longest_value_line(const List& list, std::size_t count, const Measure& measure) {
  std::size_t width = 0;
  bool breaks = false;
  for (std::size_t i = 0; i < count; ++i) {
    const char* value = list[i];
    width = std::max(width, longest_line(value, std::strlen(value), measure, breaks));
  }
  return width;
}

// The column widths (headers and the longest line of each value); whether
// any value holds a line break.
template <typename Measure>
bool measure_columns(const PrintedTable& table, const Measure& measure, std::size_t* widths,
                     CellMeasure<Measure>& cells) {
  const std::size_t n = table.column_count;
  bool breaks = false;
  for (std::size_t c = 0; c < n; ++c) {
    bool header_breaks = false;  // drawn by the header line, not the rows
    widths[c] =
        longest_line(table.headers[c], std::strlen(table.headers[c]), measure, header_breaks);
  }
  if constexpr (std::is_same_v<Measure, ByteWidth>) {
    for (std::size_t i = 0; i < table.cell_count; ++i) {
      std::size_t& width = widths[i % n];
      const char* cell = table.cells[i];
      width = std::max(width, longest_line(cell, std::strlen(cell), measure, breaks));
    }
  } else {
    // Row by row, which the saved differences are kept by.
    for (std::size_t row = 0, i = 0; i < table.cell_count; ++row) {
      for (std::size_t column = 0; column < n; ++column, ++i) {
        const char* cell = table.cells[i];
        const std::size_t length = std::strlen(cell);
        bool cell_breaks = false;
        const std::size_t columns = longest_line(cell, length, measure, cell_breaks);
        if (cell_breaks) {
          breaks = true;
        } else {
          cells.measured(row, column, columns, length);
        }
        widths[column] = std::max(widths[column], columns);
      }
    }
  }
  return breaks;
}

long total_width(const PrintedTable& table, const std::size_t* widths) {
  const long columns = static_cast<long>(table.column_count);
  const unsigned border = table.border;
  long total = border == 0 ? columns - 1 : border == 1 ? 3 * columns - 1 : 3 * columns + 1;
  for (std::size_t c = 0; c < table.column_count; ++c) total += static_cast<long>(widths[c]);
  return total;
}

bool row_breaks(const PrintedTable& table, std::size_t first) {
  for (std::size_t c = 0; c < table.column_count; ++c) {
    if (std::strchr(table.cells[first + c], '\n') != nullptr) return true;
  }
  return false;
}

// One row whose values hold line breaks: as many lines as its tallest value.
// The byte after a cell's room (its gap's space, or the border's) becomes
// "+" on each line its value continues below.
template <typename Measure>
void put_row_lines(const PrintedTable& table, std::size_t first, const std::size_t* widths,
                   const Measure& measure, ValueLines* values, TableWriter& out) {
  const std::size_t n = table.column_count;
  const unsigned border = table.border;
  for (std::size_t c = 0; c < n; ++c) {
    const char* cell = table.cells[first + c];
    values[c] = {cell, cell + std::strlen(cell)};
  }
  for (bool more = true; more;) {
    more = false;
    put_row_start(border, out);
    for (std::size_t c = 0; c < n; ++c) {
      bool continues = false;
      const std::string_view line = values[c].take(continues);
      more = more || continues;
      const bool last = c == n - 1;
      const std::size_t room = widths[c] - measure.of(line.data(), line.size());
      if (column_right_aligned(table, c)) {
        out.spaces(room);
        out.put(line.data(), line.size());
      } else {
        out.put(line.data(), line.size());
        if (!last || border == 2 || continues) out.spaces(room);
      }
      if (!last) {
        if (border == 0) {
          out.put(continues ? '+' : ' ');
        } else {
          out.put(continues ? "+| " : " | ", 3);
        }
      } else {
        if (border == 2) {
          out.put(continues ? "+|" : " |", 2);
        } else if (continues) {
          out.put('+');
        }
        out.put('\n');
      }
    }
  }
}

// A value with line breaks in the expanded form: its first line follows the
// header already written, the others stand under it; a "+" after the value's
// room on each line it continues below.
template <typename Measure>
void put_value_lines(const char* cell, std::size_t length, std::size_t header_width,
                     std::size_t cell_width, unsigned border, const Measure& measure,
                     TableWriter& out) {
  ValueLines value{cell, cell + length};
  for (bool first = true;; first = false) {
    if (!first) {
      if (border == 2) out.put("| ", 2);
      out.spaces(header_width);
      if (border == 0) {
        out.put(' ');
      } else {
        out.put(" | ", 3);
      }
    }
    bool continues = false;
    const std::string_view line = value.take(continues);
    out.put(line.data(), line.size());
    if (border == 2 || continues) out.spaces(cell_width - measure.of(line.data(), line.size()));
    if (border == 2) {
      out.put(continues ? "+|\n" : " |\n", 3);
    } else {
      if (continues) out.put('+');
      out.put('\n');
    }
    if (!continues) return;
  }
}

template <typename Measure>
std::size_t measured_table_width(const PrintedTable& table, const Measure& measure) {
  PrinterBuffer<std::size_t> widths = printer_array<std::size_t>(table.column_count);
  CellMeasure<Measure> cells(measure, table.column_count, 0);
  measure_columns(table, measure, widths.get(), cells);
  return static_cast<std::size_t>(std::max(0L, total_width(table, widths.get())));
}

template <typename Measure>
void aligned_table(const PrintedTable& table, const Measure& measure, TableWriter& out) {
  const std::size_t n = table.column_count;
  const unsigned border = table.border;
  PrinterBuffer<std::size_t> widths = printer_array<std::size_t>(n);
  CellMeasure<Measure> cells(measure, n, table.cell_count / n);
  const bool breaks = measure_columns(table, measure, widths.get(), cells);

  if (!table.options.tuples_only) {
    if (table.title) put_aligned_title(table.title, total_width(table, widths.get()), measure, out);
    put_header_line(table, widths.get(), measure, out);
  }

  // Only a table with line breaks in its values pays for looking for them.
  PrinterBuffer<ValueLines> values = printer_array<ValueLines>(breaks ? n : 0);
  for (std::size_t i = 0; i < table.cell_count; ++i) {
    const std::size_t column = i % n;
    if (breaks && column == 0 && row_breaks(table, i)) {
      put_row_lines(table, i, widths.get(), measure, values.get(), out);
      i += n - 1;
      continue;
    }
    if (column == 0) put_row_start(border, out);
    put_cell(table, i, widths[column], cells, out);
    if (!last_in_row(table, i)) {
      put_column_gap(border, out);
    } else {
      if (border == 2) out.put(" |", 2);
      out.put('\n');
    }
  }

  if (border == 2) put_rule_line(table, widths.get(), out);
  if (!table.options.tuples_only) {
    for (const char* const* footer = table.footers; *footer; ++footer) {
      out.put(*footer);
      out.put('\n');
    }
  }
  out.put('\n');
}

template <typename Measure>
void aligned_expanded(const PrintedTable& table, const Measure& measure, TableWriter& out) {
  if (table.cell_count == 0) {
    out.put("(No rows)\n");
    out.put('\n');
    return;
  }
  const unsigned border = table.border;
  const bool tuples_only = table.options.tuples_only;
  const std::size_t header_width = longest(table.headers, table.column_count, measure);
  const std::size_t cell_width = longest_value_line(table.cells, table.cell_count, measure);

  if (!tuples_only && table.title) {
    out.put(table.title);
    out.put('\n');
  }

  const char fill = border == 0 ? ' ' : '-';
  const std::size_t divider_length =
      (border == 2 ? 4 : 0) + header_width + (border == 0 ? 1 : 3) + cell_width;
  PrinterBuffer<char> divider(static_cast<char*>(printer_malloc(divider_length + 1)));
  {
    char* end = divider.get();
    if (border == 2) end = std::copy_n("+-", 2, end);
    end = std::fill_n(end, header_width, fill);
    end = border == 0 ? std::copy_n(" ", 1, end) : std::copy_n("-+-", 3, end);
    end = std::fill_n(end, cell_width, fill);
    if (border == 2) end = std::copy_n("-+", 2, end);
    *end = '\0';
  }
  // Large enough for either label with any record number.
  const std::size_t label_capacity = 40;
  PrinterBuffer<char> label(static_cast<char*>(printer_malloc(label_capacity)));
  PrinterBuffer<char> labelled(static_cast<char*>(printer_malloc(divider_length + 1)));

  for (std::size_t i = 0; i < table.cell_count; ++i) {
    const std::size_t column = i % table.column_count;
    if (column == 0) {
      const std::size_t record = i / table.column_count + 1;
      if (!tuples_only) {
        const int label_length = std::snprintf(
            label.get(), label_capacity, border == 0 ? "* Record %zu" : "[ RECORD %zu ]", record);
        const std::size_t length = static_cast<std::size_t>(label_length);
        if (length + border > divider_length) {
          out.put(divider.get(), border);
          out.put(label.get(), length);
        } else {
          std::memcpy(labelled.get(), divider.get(), divider_length);
          std::memcpy(labelled.get() + border, label.get(), length);
          out.put(labelled.get(), divider_length);
        }
        out.put('\n');
      } else if (record > 1 || border == 2) {
        out.put(divider.get(), divider_length);
        out.put('\n');
      }
    }
    if (border == 2) out.put("| ", 2);
    const char* header = table.headers[column];
    const std::size_t header_length = std::strlen(header);
    out.put(header, header_length);
    out.spaces(header_width - measure.of(header, header_length));
    if (border == 0) {
      out.put(' ');
    } else {
      out.put(" | ", 3);
    }
    const char* cell = table.cells[i];
    const std::size_t length = std::strlen(cell);
    if (std::memchr(cell, '\n', length) != nullptr) {
      put_value_lines(cell, length, header_width, cell_width, border, measure, out);
      continue;
    }
    out.put(cell, length);
    if (border == 2) {
      out.spaces(cell_width - measure.of(cell, length));
      out.put(" |\n", 3);
    } else {
      out.put('\n');
    }
  }

  if (border == 2) {
    out.put(divider.get(), divider_length);
    out.put('\n');
  }
  if (!tuples_only && table.footers[0]) {
    if (border != 2) out.put('\n');
    for (const char* const* footer = table.footers; *footer; ++footer) {
      out.put(*footer);
      out.put('\n');
    }
  }
  out.put('\n');
}

}  // namespace

// Each printer is made twice: counting bytes, for Shift_JIS and the other
// encodings whose characters take their bytes' columns, a path as lean as
// when widths were always bytes; and measuring columns for the rest.
std::size_t aligned_table_width(const PrintedTable& table) {
  if (table.width.counts_bytes()) return measured_table_width(table, ByteWidth{});
  return measured_table_width(table, table.width);
}

void print_aligned_table(const PrintedTable& table, TableWriter& out) {
  if (table.width.counts_bytes()) {
    aligned_table(table, ByteWidth{}, out);
  } else {
    aligned_table(table, table.width, out);
  }
}

void print_aligned_expanded(const PrintedTable& table, TableWriter& out) {
  if (table.width.counts_bytes()) {
    aligned_expanded(table, ByteWidth{}, out);
  } else {
    aligned_expanded(table, table.width, out);
  }
}
