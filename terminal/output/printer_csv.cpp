// The CSV printers: RFC 4180 fields, one record a line, no title and no
// footers, so that what a spreadsheet or a script reads is the data alone.

#include "terminal/output/printer_internal.h"

namespace {

// A field is quoted when it holds the separator, a quote, CR or LF. The test
// goes byte by byte: a Shift_JIS trail byte equal to the separator only
// quotes a field that did not need it, which every reader takes alike.
bool field_needs_quotes(const char* field, char separator) {
  for (const char* c = field; *c != '\0'; ++c) {
    if (*c == separator || *c == '"' || *c == '\r' || *c == '\n') return true;
  }
  return false;
}

void put_field(const char* field, char separator, TableWriter& out) {
  if (!field_needs_quotes(field, separator)) {
    out.put(field);
    return;
  }
  out.put('"');
  for (const char* run = field;;) {
    const char* quote = std::strchr(run, '"');
    if (quote == nullptr) {
      out.put(run);
      break;
    }
    out.put(run, static_cast<std::size_t>(quote - run) + 1);
    out.put('"');  // a quote inside is doubled
    run = quote + 1;
  }
  out.put('"');
}

char separator_of(const PrintedTable& table) {
  const std::string& separator = table.options.csv_field_separator;
  return separator.empty() ? ',' : separator[0];
}

}  // namespace

void print_csv_table(const PrintedTable& table, TableWriter& out) {
  const char separator = separator_of(table);
  if (!table.options.tuples_only) {
    for (std::size_t c = 0; c < table.column_count; ++c) {
      if (c > 0) out.put(separator);
      put_field(table.headers[c], separator, out);
    }
    if (table.column_count > 0) out.put('\n');
  }
  for (std::size_t i = 0; i < table.cell_count; ++i) {
    put_field(table.cells[i], separator, out);
    out.put(last_in_row(table, i) ? '\n' : separator);
  }
}

// One line for each field: its column's name and its value.
void print_csv_expanded(const PrintedTable& table, TableWriter& out) {
  const char separator = separator_of(table);
  for (std::size_t i = 0; i < table.cell_count; ++i) {
    put_field(table.headers[i % table.column_count], separator, out);
    out.put(separator);
    put_field(table.cells[i], separator, out);
    out.put('\n');
  }
}
