// The HTML printers. Escaping is byte by byte: no Shift_JIS trail byte is one
// of the escaped characters.

#include <cstdio>

#include "terminal/output/printer_internal.h"

namespace {

// Copies text in runs: run marks the first byte not yet written, and a special character flushes
// the run before its replacement goes out. "a<b" is written as "a", "&lt;" and "b".
void put_html_escaped(const char* text, TableWriter& out) {
  const char* run = text;
  for (const char* p = text; *p; ++p) {
    const char* replacement = nullptr;
    switch (*p) {
      case '&': replacement = "&amp;"; break;
      case '<': replacement = "&lt;"; break;
      case '>': replacement = "&gt;"; break;
      case '\n': replacement = "<br>"; break;
      // This continue belongs to the for loop, so an ordinary byte skips the writes below and only
      // lengthens the run.
      default: continue;
    }
    out.put(run, static_cast<std::size_t>(p - run));
    out.put(replacement);
    run = p + 1;
  }
  // The tail after the last replacement, or the whole text when nothing was replaced.
  out.put(run);
}

// An empty or blank cell would collapse in the browser.
void put_html_cell(const char* cell, TableWriter& out) {
  // strspn gives the index of the first byte that is neither space nor tab; a terminator there
  // means the cell is empty or blank. A newline is not counted as blank, so a cell holding just
  // "\n" still becomes <br>.
  if (cell[std::strspn(cell, " \t")] == '\0') {
    out.put("&nbsp;");
  } else {
    put_html_escaped(cell, out);
  }
}

void put_table_tag(const PrintedTable& table, TableWriter& out) {
  char tag[32];
  // HTML borders are not limited to 2, so the number can be long: 14 characters of text, 10 digits
  // of a 32-bit value and the terminator make 25, within the 32 of tag.
  std::snprintf(tag, sizeof tag, "<table border=%u", table.border);
  out.put(tag);
  if (table.options.table_attributes) {
    out.put(' ');
    out.put(table.options.table_attributes->c_str());
  }
  out.put(">\n");
}

// Tests tuples_only itself because print_html_expanded calls it unconditionally; a null title
// writes nothing.
void put_caption(const PrintedTable& table, TableWriter& out) {
  if (table.options.tuples_only || !table.title) return;
  out.put("  <caption>");
  put_html_escaped(table.title, out);
  out.put("</caption>\n");
}

void put_cell_open(const PrintedTable& table, std::size_t column, TableWriter& out) {
  out.put(column_right_aligned(table, column) ? "    <td align=right>" : "    <td align=left>");
}

// Footers go after the closing tag, one a line, up to the null that ends their list. The blank
// line at the end is written even with tuples_only, so it closes the output of both printers.
void put_html_table_end(const PrintedTable& table, TableWriter& out) {
  out.put("</table>\n");
  if (!table.options.tuples_only) {
    for (const char* const* footer = table.footers; *footer; ++footer) {
      put_html_escaped(*footer, out);
      out.put("<br>\n");
    }
  }
  out.put('\n');
}

}  // namespace

// Cells come as one flat list, and rows are found by arithmetic on the index. With no cells the
// loop body never runs, so a table without columns causes no division by zero as long as its
// cell_count is 0.
void print_html_table(const PrintedTable& table, TableWriter& out) {
  put_table_tag(table, out);
  if (!table.options.tuples_only) {
    put_caption(table, out);
    out.put("  <tr>\n");
    for (std::size_t c = 0; c < table.column_count; ++c) {
      out.put("    <th align=center>");
      put_html_escaped(table.headers[c], out);
      out.put("</th>\n");
    }
    out.put("  </tr>\n");
  }
  for (std::size_t i = 0; i < table.cell_count; ++i) {
    const std::size_t column = i % table.column_count;
    // The opening tag here and the closing one under last_in_row must stay paired: with 3 columns,
    // cell 3 opens the second row and cell 5 closes it.
    if (column == 0) out.put("  <tr valign=top>\n");
    put_cell_open(table, column, out);
    put_html_cell(table.cells[i], out);
    out.put("</td>\n");
    if (last_in_row(table, i)) out.put("  </tr>\n");
  }
  put_html_table_end(table, out);
}

// Each cell becomes a row of its own, with the column's header on the left and the value on the
// right; a row spanning both columns comes before each record.
void print_html_expanded(const PrintedTable& table, TableWriter& out) {
  put_table_tag(table, out);
  put_caption(table, out);
  for (std::size_t i = 0; i < table.cell_count; ++i) {
    const std::size_t column = i % table.column_count;
    if (column == 0) {
      if (table.options.tuples_only) {
        out.put("\n  <tr><td colspan=2>&nbsp;</td></tr>\n");
      } else {
        char line[80];
        // Records count from 1: with 3 columns, cell 6 starts record 6 / 3 + 1 = 3. The fixed text
        // takes 52 characters, so even a 20-digit number and the terminator fit in 80.
        std::snprintf(line, sizeof line,
                      "\n  <tr><td colspan=2 align=center>Record %zu</td></tr>\n",
                      i / table.column_count + 1);
        out.put(line);
      }
    }
    out.put("  <tr valign=top>\n    <th>");
    put_html_escaped(table.headers[column], out);
    out.put("</th>\n");
    put_cell_open(table, column, out);
    put_html_cell(table.cells[i], out);
    out.put("</td>\n  </tr>\n");
  }
  put_html_table_end(table, out);
}
