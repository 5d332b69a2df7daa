// render_table: picks the printer for the format and sends standard output
// through the pager.

#include "terminal/output/table_printer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "platform/runtime.h"
#include "terminal/output/print_formats.h"
#include "terminal/output/printer_internal.h"

void (*printer_out_of_memory)(const char* allocation) = nullptr;

namespace {

std::size_t list_length(const char* const* list) {
  std::size_t length = 0;
  while (list[length]) ++length;
  return length;
}

// Null for a format outside the enumeration.
Printer choose_printer(OutputFormat format, bool expanded) {
  for (const PrintFormatRow& row : print_format_rows()) {
    if (row.format == format) return expanded ? row.expanded_printer : row.table_printer;
  }
  return nullptr;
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

void (*printer_report)(const char* message) = nullptr;

namespace {

void report(const char* message) {
  if (printer_report != nullptr) {
    printer_report(message);
  } else {
    std::fputs(message, stderr);
  }
}

int write_table(const PrintedTable& table, FILE* stream) {
  TableWriter writer(stream);
  if (Printer printer = choose_printer(table.options.format, table.options.expanded)) {
    printer(table, writer);
  } else {
    std::fputs("+ Oops, you shouldn't see this!\n", stderr);
  }
  writer.flush();
  return writer.error();
}

// The pager's end: 127 is the shell's "no such program", and the table is then
// written to the output itself; any other failure exit is only reported, as
// the user saw what the pager showed.
enum class PagerEnd { Shown, Failed, NotStarted };

PagerEnd pager_end(const char* command, int status) {
  const int code = exit_code_of(status);
  if (code == 0 || (code == -1 && status != -1)) return PagerEnd::Shown;  // quit by a signal
  char message[512];
  if (code == 127 || status == -1) {
    std::snprintf(message, sizeof message, "ページャ %s を起動できません。結果を直接出力します。\n",
                  command);
    report(message);
    return PagerEnd::NotStarted;
  }
  std::snprintf(message, sizeof message, "ページャ %s が終了コード %d で終わりました。\n", command,
                code);
  report(message);
  return PagerEnd::Failed;
}

}  // namespace

int print_table(const PrintedTable& table, const TableOutput& output) {
  if (!(output.may_page && table.options.pager)) return write_table(table, output.stream);
  // An empty PAGER names no program: it counts as unset.
  const char* command = std::getenv("PAGER");
  if (command == nullptr || *command == '\0') command = "more";
  return write_through_pager(command, output.stream,
                             [&table](FILE* stream) { return write_table(table, stream); });
}

int write_through_pager(const char* command, FILE* direct, const std::function<int(FILE*)>& write) {
  std::fflush(direct);
  FILE* pager = console_open_pager(command);
  if (pager == nullptr) {
    pager_end(command, -1);
    return write(direct);
  }
  int error = write(pager);
  if (std::fflush(pager) != 0 && error == 0) error = errno_or_eio();
  switch (pager_end(command, console_close_pager(pager))) {
    case PagerEnd::Shown: return error;
    case PagerEnd::Failed: return 0;  // reported already; the user quit or saw it fail
    case PagerEnd::NotStarted: return write(direct);
  }
  return error;
}

int render_table(const char* title, const char* const* headers, const char* const* cells,
                 const char* const* footers, const char* alignment,
                 const TableFormatOptions& options, const TableOutput& output) {
  if (options.format == OutputFormat::FormatNone) return 0;
  static const char* const no_footers[] = {nullptr};
  const TableCells table_cells = TableCells::of_list(cells);
  PrintedTable table{title,
                     headers,
                     table_cells,
                     footers ? footers : no_footers,
                     alignment ? alignment : "",
                     options,
                     drawn_border(options),
                     list_length(headers),
                     table_cells.count(),
                     alignment ? std::strlen(alignment) : 0,
                     output.encoding};
  return print_table(table, output);
}
