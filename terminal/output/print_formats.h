#pragma once
// The format table: one row per format of KELM_PRINT_FORMATS, read by \pset
// for the names and by the table printer for the printers.

#include <span>

#include "terminal/output/print_format.h"

struct PrintedTable;
class BlockWriter;
using Printer = void (*)(const PrintedTable& table, BlockWriter& out);

struct PrintFormatRow {
  OutputFormat format;
  const char* name;
  Printer table_printer;
  Printer expanded_printer;
};

// Every format \pset can choose, in the order in which a prefix is tried.
std::span<const PrintFormatRow> print_format_rows();
