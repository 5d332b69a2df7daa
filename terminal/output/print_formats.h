#pragma once
// The format table: one row per format of KELM_PRINT_FORMATS, read by \pset
// for the names and by the table printer for the printers.

#include <cstddef>
#include <span>

#include "terminal/output/block_writer.h"
#include "terminal/output/print_format.h"

struct PrintedTable;
// The printers write through a block writer of this size.
inline constexpr std::size_t kTableBlockBytes = 1 << 16;
using TableWriter = BlockWriter<kTableBlockBytes>;
using Printer = void (*)(const PrintedTable& table, TableWriter& out);

struct PrintFormatRow {
  OutputFormat format;
  const char* name;
  Printer table_printer;
  Printer expanded_printer;
};

// Every format \pset can choose, in the order in which a prefix is tried.
std::span<const PrintFormatRow> print_format_rows();
