#pragma once
// The printer's formats and option records, shared by the terminal and the printer.

#include <cstdint>
#include <optional>
#include <string>

enum class OutputFormat {
  FormatNone = 0,
  FormatUnaligned = 1,
  FormatAligned = 2,
  FormatHtml = 3,
  FormatLatex = 4,
};

struct TableFormatOptions {
  OutputFormat format = OutputFormat::FormatAligned;
  bool expanded = false;
  bool pager = true;
  bool tuples_only = false;
  std::uint16_t border = 1;
  // Absent until start-up fills in "|" and "\n" for what the command line left unset.
  std::optional<std::string> field_separator;
  std::optional<std::string> record_separator;
  std::optional<std::string> table_attributes;
};

struct QueryFormatOptions {
  TableFormatOptions table;
  std::optional<std::string> null_display;
  std::optional<std::string> title;
};
