#pragma once
// The printer's formats and option records, shared by the terminal and the printer.

#include <cstdint>
#include <optional>
#include <string>

// Every format that \pset can choose, one row each, in the order in which a
// prefix of its name is tried: its enumerator, its name, and the printers of
// the table and of its expanded form (printer_<name>.cpp). The enumeration,
// the printers' declarations and the format table (print_formats.h) are all
// made from this list, so that a format cannot lack any of them.
#define KELM_PRINT_FORMATS(FORMAT)                                                      \
  FORMAT(FormatUnaligned, "unaligned", print_unaligned_table, print_unaligned_expanded) \
  FORMAT(FormatAligned, "aligned", print_aligned_table, print_aligned_expanded)         \
  FORMAT(FormatHtml, "html", print_html_table, print_html_expanded)                     \
  FORMAT(FormatLatex, "latex", print_latex_table, print_latex_expanded)                 \
  FORMAT(FormatCsv, "csv", print_csv_table, print_csv_expanded)

#define KELM_FORMAT_ENUMERATOR(enumerator, name, table_printer, expanded_printer) enumerator,
enum class OutputFormat {
  FormatNone,  // prints nothing; named "nothing", never chosen by name
  KELM_PRINT_FORMATS(KELM_FORMAT_ENUMERATOR)
};
#undef KELM_FORMAT_ENUMERATOR

struct TableFormatOptions {
  OutputFormat format = OutputFormat::FormatAligned;
  bool expanded = false;
  // \x auto: expanded only for a table wider than the terminal (expanded is then off).
  bool expanded_auto = false;
  // On pages a table that does not fit the terminal; with always set, every table.
  bool pager = true;
  bool pager_always = false;
  bool tuples_only = false;
  std::uint16_t border = 1;
  // Absent until start-up fills in "|" and "\n" for what the command line left unset.
  std::optional<std::string> field_separator;
  std::optional<std::string> record_separator;
  std::optional<std::string> table_attributes;
  // Between the fields of the CSV format.
  std::string csv_field_separator = ",";
};

// A setting's state as \pset says it and \? shows it.
inline const char* on_off_text(bool on) { return on ? "on" : "off"; }
inline const char* expanded_text(const TableFormatOptions& table) {
  return table.expanded_auto ? "auto" : on_off_text(table.expanded);
}

struct QueryFormatOptions {
  TableFormatOptions table;
  std::optional<std::string> null_display;
  std::optional<std::string> title;
};
