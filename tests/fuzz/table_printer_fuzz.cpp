// The table printer in every format, normal and expanded, with a border,
// separators, title, headers, cells, footers and alignment from the input.
// Layout: a byte of flags, a byte for the border, then NUL-terminated texts:
// field separator, record separator, table attributes, title, alignment,
// a byte for the number of columns, headers, then cells until the input ends
// (the last part of a row count short is dropped), footers after a 0x01 text.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "terminal/core/terminal_state.h"
#include "terminal/output/table_printer.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Terminal& terminal = reset_fuzz_terminal();
  FuzzInput input(data, size);
  TableFormatOptions options;
  const std::uint8_t flags = input.take_byte();
  // Formats 0 to 4 and 5 to 7, which the enumeration holds but no printer serves.
  options.format = static_cast<OutputFormat>(flags & 7);
  options.expanded = (flags & 8) != 0;
  options.tuples_only = (flags & 16) != 0;
  options.pager = true;
  options.border = input.take_byte();
  const std::string field_separator = input.take_text();
  const std::string record_separator = input.take_text();
  const std::string table_attributes = input.take_text();
  const std::string title = input.take_text();
  const std::string alignment = input.take_text();
  if (!(flags & 32)) options.field_separator = field_separator;
  if (!(flags & 64)) options.record_separator = record_separator;
  if (!(flags & 128)) options.table_attributes = table_attributes;

  const std::size_t columns = input.take_byte() % 8 + 1;
  std::vector<std::string> headers;
  for (std::size_t i = 0; i < columns; ++i) headers.push_back(input.take_text());
  std::vector<std::string> cells;
  std::vector<std::string> footers;
  bool in_footers = false;
  while (!input.empty()) {
    std::string text = input.take_text();
    if (!in_footers && text == "\x01") {
      in_footers = true;
      continue;
    }
    (in_footers ? footers : cells).push_back(std::move(text));
  }
  cells.resize(cells.size() - cells.size() % columns);

  auto pointers = [](const std::vector<std::string>& texts) {
    std::vector<const char*> list;
    for (const std::string& text : texts) list.push_back(text.c_str());
    list.push_back(nullptr);
    return list;
  };
  const std::vector<const char*> header_list = pointers(headers);
  const std::vector<const char*> cell_list = pointers(cells);
  const std::vector<const char*> footer_list = pointers(footers);

  // Memory, never paged.
  char* printed = nullptr;
  std::size_t printed_size = 0;
  FILE* output = open_memstream(&printed, &printed_size);
  if (output == nullptr) std::abort();
  render_table((flags & 32) ? nullptr : title.c_str(), header_list.data(), cell_list.data(),
               footers.empty() && (flags & 64) ? nullptr : footer_list.data(),
               (flags & 128) ? nullptr : alignment.c_str(), options,
               TableOutput{output, false, terminal.session.client_encoding});
  std::fclose(output);
  std::free(printed);
  return 0;
}
