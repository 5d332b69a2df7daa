// The unaligned printers: fields joined by the field separator, records by the
// record separator, which stands only between records.

#include "terminal/output/printer_internal.h"

namespace {

// Writes a table as plain joined text, without padding or escaping, one record at a time or, in
// expanded form, one header and value pair at a time. An unset separator counts as an empty
// string. The record separator goes out before the item that follows it, and the output ends with
// a plain newline whatever the separator is.
const char* separator_text(const std::optional<std::string>& separator) {
  return separator ? separator->c_str() : "";
}

}  // namespace

void print_unaligned_table(const PrintedTable& table, TableWriter& out) {
  const char* field_separator = separator_text(table.options.field_separator);
  const char* record_separator = separator_text(table.options.record_separator);
  const bool tuples_only = table.options.tuples_only;
  // True once a record is complete and its separator is still unwritten. With "|" and ";" a header
  // a, b and a row 1, 2 come out as "a|b;1|2" and a newline.
  bool separator_owed = false;

  if (!tuples_only) {
    if (table.title) {
      out.put(table.title);
      out.put(record_separator);
    }
    for (std::size_t c = 0; c < table.column_count; ++c) {
      if (c > 0) out.put(field_separator);
      out.put(table.headers[c]);
    }
    separator_owed = true;
  }
  for (std::size_t i = 0; i < table.cell_count; ++i) {
    if (separator_owed) {
      out.put(record_separator);
      // Cleared at the first cell of a row, so that its other cells follow the field separator
      // alone.
      separator_owed = false;
    }
    out.put(table.cells[i]);
    if (last_in_row(table, i)) {
      separator_owed = true;
    } else {
      out.put(field_separator);
    }
  }
  if (!tuples_only && table.footers[0]) {
    for (const char* const* footer = table.footers; *footer; ++footer) {
      if (separator_owed) out.put(record_separator);
      out.put(*footer);
      separator_owed = true;
    }
    out.put('\n');
  } else if (separator_owed) {
    // With tuples_only and no cells nothing is owed, and the output stays empty.
    out.put('\n');
  }
}

void print_unaligned_expanded(const PrintedTable& table, TableWriter& out) {
  const char* field_separator = separator_text(table.options.field_separator);
  const char* record_separator = separator_text(table.options.record_separator);
  const bool tuples_only = table.options.tuples_only;
  const bool title_written = !tuples_only && table.title;

  if (title_written) out.put(table.title);
  for (std::size_t i = 0; i < table.cell_count; ++i) {
    const std::size_t column = i % table.column_count;
    // Nothing precedes the very first item. Later fields get one separator and the first field of
    // a record gets two, which leaves an empty record between records and after the title.
    if (i > 0 || title_written) {
      out.put(record_separator);
      if (column == 0) out.put(record_separator);
    }
    out.put(table.headers[column]);
    out.put(field_separator);
    out.put(table.cells[i]);
  }
  if (!tuples_only && table.footers[0]) {
    // Together with the first separator of the loop this sets the footers off by an empty record,
    // as between two records.
    out.put(record_separator);
    for (const char* const* footer = table.footers; *footer; ++footer) {
      out.put(record_separator);
      out.put(*footer);
    }
  }
  out.put('\n');
}
