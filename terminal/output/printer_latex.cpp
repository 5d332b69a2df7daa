// The LaTeX printers. Escaping goes by characters: the second byte of a
// Shift_JIS character may equal a backslash or a brace and belongs to its character.

#include <array>
#include <cstdio>

#include "terminal/output/printer_internal.h"
#include "terminal/text/shift_jis.h"

namespace {

// What each ASCII byte becomes; null for a byte written as it is.
constexpr std::array<const char*, 0x80> kLatexEscapes = [] {
  // The empty braces set every entry to null, so a byte not assigned below is written unchanged.
  std::array<const char*, 0x80> escapes{};
  // The C++ literal holds two backslashes, which LaTeX reads as a line break.
  escapes['\n'] = "\\\\";
  escapes['$'] = "\\$";
  escapes['%'] = "\\%";
  escapes['&'] = "\\&";
  escapes['\\'] = "\\backslash";
  escapes['{'] = "\\{";
  escapes['}'] = "\\}";
  return escapes;
}();

// Writes unchanged stretches in one piece, as run keeps the start of what is still to be written.
// Given "5%", it writes "5", then "\%", then an empty tail.
void put_latex_escaped(const char* text, int encoding, TableWriter& out) {
  const char* run = text;
  for (const char* p = text; *p; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    // No byte from 0x80 up is special; a double-byte character is skipped whole.
    if (byte >= 0x80) {
      // Moves to the character's last byte, and the loop's ++p steps past it: a length of 2 adds 1
      // here and 1 there. The bytes stay in the run and are written with it.
      p += character_length(p, encoding) - 1;
      continue;
    }
    // The test above leaves only values below 0x80, which is exactly the size of the table.
    const char* replacement = kLatexEscapes[byte];
    if (replacement == nullptr) continue;
    out.put(run, static_cast<std::size_t>(p - run));
    out.put(replacement);
    run = p + 1;
  }
  out.put(run);
}

void put_latex_title(const PrintedTable& table, TableWriter& out) {
  if (table.options.tuples_only || !table.title) return;
  out.put("\\begin{center}\n");
  put_latex_escaped(table.title, table.encoding, out);
  out.put("\n\\end{center}\n\n");
}

// Writes one alignment letter for each column, with the vertical lines the border asks for. For
// the alignment "lr", border 0 gives "lr", border 1 gives "l|r" and border 2 gives "|l|r|".
void put_column_specification(const PrintedTable& table, TableWriter& out) {
  out.put("\\begin{tabular}{");
  for (std::size_t c = 0; c < table.alignment_length; ++c) {
    // Border 1 draws lines between columns only, hence the test that leaves out the first; border
    // 2 draws one before every column, and the line after the loop closes the right side.
    if (table.border == 2 || (table.border == 1 && c > 0)) out.put('|');
    out.put(table.alignment[c]);
  }
  if (table.border == 2) out.put('|');
  out.put("}\n");
}

// Shared by both LaTeX printers. The bottom rule has to come before the tabular environment ends,
// while the footers are ordinary text after it, each ended by a LaTeX line break.
void put_latex_table_end(const PrintedTable& table, TableWriter& out) {
  if (table.border == 2) out.put("\\hline\n");
  out.put("\\end{tabular}\n\n");
  if (!table.options.tuples_only) {
    for (const char* const* footer = table.footers; *footer; ++footer) {
      put_latex_escaped(*footer, table.encoding, out);
      out.put(" \\\\\n");
    }
  }
  out.put('\n');
}

}  // namespace

void print_latex_table(const PrintedTable& table, TableWriter& out) {
  put_latex_title(table, out);
  put_column_specification(table, out);
  if (!table.options.tuples_only) {
    // The rule above the header belongs to border 2 alone; the one below the header is drawn at
    // every border.
    if (table.border == 2) out.put("\\hline\n");
    for (std::size_t c = 0; c < table.column_count; ++c) {
      if (c > 0) out.put(" & ");
      put_latex_escaped(table.headers[c], table.encoding, out);
    }
    out.put(" \\\\\n");
    out.put("\\hline\n");
  }
  for (std::size_t i = 0; i < table.cell_count; ++i) {
    put_latex_escaped(table.cells[i], table.encoding, out);
    // An ampersand separates cells and a double backslash ends the row, so the last cell must not
    // be followed by an ampersand.
    out.put(last_in_row(table, i) ? " \\\\\n" : " & ");
  }
  put_latex_table_end(table, out);
}

// Prints a two-column tabular whatever the table's own column count: the header on the left, the
// value on the right. The table's alignment is not used, as both columns are set to the left.
void print_latex_expanded(const PrintedTable& table, TableWriter& out) {
  // Indexed by border, so the border must not exceed 2; drawn_border keeps to that for every
  // format but HTML.
  static const char* const specifications[] = {"cl", "c|l", "|c|l|"};
  put_latex_title(table, out);
  out.put("\\begin{tabular}{");
  out.put(specifications[table.border]);
  out.put("}\n");
  for (std::size_t i = 0; i < table.cell_count; ++i) {
    const std::size_t column = i % table.column_count;
    if (column == 0) {
      if (!table.options.tuples_only) {
        if (table.border == 2) out.put("\\hline\n");
        char line[64];
        // Record numbers start at 1: with 4 columns, cell 8 opens record 8 / 4 + 1 = 3. The fixed
        // text is 31 characters long, which leaves room in 64 for 20 digits and the terminator.
        std::snprintf(line, sizeof line, "\\multicolumn{2}{c}{Record %zu} \\\\\n",
                      i / table.column_count + 1);
        out.put(line);
      }
      // Outside the tuples_only test, so records stay separated by a rule when their titles are
      // left out. With titles, border 2 has a rule above and below each one, and border 1 only
      // below.
      if (table.border >= 1) out.put("\\hline\n");
    }
    put_latex_escaped(table.headers[column], table.encoding, out);
    out.put(" & ");
    put_latex_escaped(table.cells[i], table.encoding, out);
    out.put(" \\\\\n");
  }
  put_latex_table_end(table, out);
}
