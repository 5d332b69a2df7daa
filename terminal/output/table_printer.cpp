// render_table: picks the printer for the format and sends standard output
// through the pager.

#include "terminal/output/table_printer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "terminal/output/printer_internal.h"

void (*printer_out_of_memory)(const char* allocation) = nullptr;

namespace {

std::size_t list_length(const char* const* list) {
  std::size_t length = 0;
  while (list[length]) ++length;
  return length;
}

using Printer = void (*)(const PrintedTable&, TableWriter&);

// Null for a format outside the enumeration.
Printer choose_printer(OutputFormat format, bool expanded) {
  switch (format) {
    case FormatUnaligned: return expanded ? print_unaligned_expanded : print_unaligned_table;
    case FormatAligned: return expanded ? print_aligned_expanded : print_aligned_table;
    case FormatHtml: return expanded ? print_html_expanded : print_html_table;
    case FormatLatex: return expanded ? print_latex_expanded : print_latex_table;
    default: return nullptr;
  }
}

[[noreturn]] void fail_allocation(const char* function) {
  if (printer_out_of_memory != nullptr) printer_out_of_memory(function);
  std::abort();  // no handler installed (a test): nothing to report to
}

}  // namespace

void* printer_calloc(std::size_t count, std::size_t size) {
  void* block = std::calloc(count > 0 ? count : 1, size);
  if (!block) fail_allocation("calloc");
  return block;
}

void* printer_malloc(std::size_t size) {
  void* block = std::malloc(size > 0 ? size : 1);
  if (!block) fail_allocation("malloc");
  return block;
}

void render_table(const char* title, const char* const* headers, const char* const* cells,
                  const char* const* footers, const char* alignment,
                  const TableFormatOptions& options, FILE* output) {
  if (options.format == FormatNone) return;
  static const char* const no_footers[] = {nullptr};
  unsigned border = options.border;
  if (options.format != FormatHtml && border > 2) border = 2;
  PrintedTable table{title,
                     headers,
                     cells,
                     footers ? footers : no_footers,
                     alignment ? alignment : "",
                     options,
                     border,
                     list_length(headers),
                     list_length(cells),
                     alignment ? std::strlen(alignment) : 0};

  FILE* pager = nullptr;
  if (output == stdout && options.pager) {
    const char* command = std::getenv("PAGER");
    // What is already buffered for standard output must come before the pager's output.
    std::fflush(stdout);
    pager = console_open_pager(command ? command : "more");
  }
  {
    TableWriter writer(pager ? pager : output);
    if (Printer printer = choose_printer(options.format, options.expanded)) {
      printer(table, writer);
    } else {
      std::fputs("+ Oops, you shouldn't see this!\n", stderr);
    }
  }
  if (pager) console_close_pager(pager);
}
