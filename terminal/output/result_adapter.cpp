// render_result: the printer reads the values in the result itself, so a large
// result costs no list of its cells.

#include <charconv>
#include <cstdio>
#include <cstring>

#include "terminal/output/printer_internal.h"
#include "terminal/output/table_printer.h"

namespace {

// Numbers read better right-aligned.
bool right_aligned_type(Oid type) {
  switch (type) {
    case 20:
    case 21:
    case 23:  // int8, int2, int4
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:  // oid, tid, xid, cid, oidvector
    case 700:
    case 701:   // float4, float8
    case 790:   // money
    case 1700:  // numeric
      return true;
    default: return false;
  }
}

}  // namespace

int render_result(const PGresult* result, const QueryFormatOptions& options,
                  const TableOutput& output) {
  const TableFormatOptions& table_options = options.table;
  if (table_options.format == OutputFormat::FormatNone) return 0;
  const std::size_t columns = static_cast<std::size_t>(PQnfields(result));
  const int rows = PQntuples(result);
  const char* null_display = options.null_display ? options.null_display->c_str() : "";

  PrinterBuffer<const char*> headers = printer_array<const char*>(columns + 1);
  PrinterBuffer<char> alignment = printer_array<char>(columns + 1);
  for (std::size_t c = 0; c < columns; ++c) {
    const int field = static_cast<int>(c);
    headers[c] = PQfname(result, field);
    alignment[c] = right_aligned_type(PQftype(result, field)) ? 'r' : 'l';
  }

  // Once per result: a plain conversion, not a format.
  char row_count[32] = "(1 row)";
  if (rows != 1) {
    char* end = std::to_chars(row_count + 1, row_count + 16, rows).ptr;
    std::memcpy(end, " rows)", sizeof " rows)");
  }
  const char* footers[] = {row_count, nullptr};

  const TableCells cells = TableCells::of_result(result, null_display);
  PrintedTable table{options.title ? options.title->c_str() : nullptr,
                     headers.get(),
                     cells,
                     footers,
                     alignment.get(),
                     table_options,
                     drawn_border(table_options),
                     columns,
                     cells.count(),
                     columns,
                     output.encoding};
  // The expanded form has no row count.
  table.expanded = prints_expanded(table, output);
  if (table.expanded) footers[0] = nullptr;
  return print_table(table, output);
}
