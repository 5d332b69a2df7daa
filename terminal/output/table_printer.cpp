// render_table: picks the printer for the format and sends standard output
// through the pager.

#include "terminal/output/table_printer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/runtime.h"
#include "platform/terminal_size.h"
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

void report_printer_failure(const char* message) {
  if (printer_report != nullptr) {
    printer_report(message);
  } else {
    std::fputs(message, stderr);
  }
}

int run_printer(const PrintedTable& table, TableWriter& writer) {
  if (Printer printer = choose_printer(table.options.format, table.expanded)) {
    printer(table, writer);
  } else {
    std::fputs("+ Oops, you shouldn't see this!\n", stderr);
  }
  writer.flush();
  return writer.error();
}

int write_table(const PrintedTable& table, FILE* stream) {
  TableWriter writer(stream);
  return run_printer(table, writer);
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
    report_printer_failure(message);
    return PagerEnd::NotStarted;
  }
  std::snprintf(message, sizeof message, "ページャ %s が終了コード %d で終わりました。\n", command,
                code);
  report_printer_failure(message);
  return PagerEnd::Failed;
}

int write_bytes(FILE* stream, const char* bytes, std::size_t length) {
  errno = 0;
  return std::fwrite(bytes, 1, length, stream) == length ? 0 : errno_or_eio();
}

// Holds what the printer writes until it is known whether the table fits the
// terminal. One line taller than the terminal less the prompt's line, or one
// wider than it, starts the pager, which gets what was held and all that
// follows; a table that ends first goes to the stream. So no more than a
// screen (and a block of the writer) is ever held, whatever the table's size.
// Widths are columns in the client encoding, as the aligned format's are.
class FittingSink final : public BlockSink {
 public:
  FittingSink(FILE* direct, const char* command, TerminalSize size, const DisplayWidth& width)
      : direct_(direct), command_(command), size_(size), width_(width), columns_(width) {}

  int write(const char* bytes, std::size_t length) override {
    switch (state_) {
      case State::Held:
        if (fits(bytes, length)) {
          held_.append(bytes, length);
          return 0;
        }
        return start_pager(bytes, length);
      case State::Paging: return write_bytes(pager_, bytes, length);
      case State::Direct: return write_bytes(direct_, bytes, length);
    }
    return 0;
  }

  // After the printer: `error` is the writer's; a pager whose shell found no
  // program has the table written to the stream by `rewrite`.
  int finish(int error, const std::function<int(FILE*)>& rewrite) {
    switch (state_) {
      case State::Held:
        return error != 0 ? error : write_bytes(direct_, held_.data(), held_.size());
      case State::Direct: return error;
      case State::Paging: break;
    }
    if (std::fflush(pager_) != 0 && error == 0) error = errno_or_eio();
    switch (pager_end(command_, console_close_pager(pager_))) {
      case PagerEnd::Shown: return error;
      case PagerEnd::Failed: return 0;  // reported already; the user quit or saw it fail
      case PagerEnd::NotStarted: return rewrite(direct_);
    }
    return error;
  }

 private:
  enum class State { Held, Paging, Direct };

  bool fits(const char* bytes, std::size_t length) {
    if (width_.counts_bytes()) {
      return fits_lines(bytes, length,
                        [](const char*, std::size_t bytes_of_line, bool) { return bytes_of_line; });
    }
    return fits_lines(bytes, length,
                      [this](const char* line, std::size_t bytes_of_line, bool ends) {
                        return columns_.add(line, bytes_of_line, ends);
                      });
  }

  // `columns` measures a piece of a line: (text, its bytes, whether a line break follows).
  template <typename Columns>
  bool fits_lines(const char* bytes, std::size_t length, const Columns& columns) {
    const char* end = bytes + length;
    for (const char* line = bytes; line < end;) {
      const char* newline =
          static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
      const auto line_bytes = static_cast<std::size_t>((newline != nullptr ? newline : end) - line);
      line_width_ += columns(line, line_bytes, newline != nullptr);
      if (line_width_ > size_.columns) return false;
      if (newline == nullptr) break;
      line_width_ = 0;
      if (++lines_ >= size_.rows) return false;
      line = newline + 1;
    }
    return true;
  }

  int start_pager(const char* bytes, std::size_t length) {
    std::fflush(direct_);
    pager_ = console_open_pager(command_);
    state_ = pager_ != nullptr ? State::Paging : State::Direct;
    if (pager_ == nullptr) pager_end(command_, -1);
    FILE* to = pager_ != nullptr ? pager_ : direct_;
    int error = write_bytes(to, held_.data(), held_.size());
    std::string().swap(held_);
    if (error == 0) error = write_bytes(to, bytes, length);
    return error;
  }

  FILE* direct_;
  const char* command_;
  TerminalSize size_;
  const DisplayWidth& width_;
  PieceColumns columns_;  // the line's characters split between two blocks
  State state_ = State::Held;
  std::string held_;
  std::size_t lines_ = 0;
  std::size_t line_width_ = 0;
  FILE* pager_ = nullptr;
};

int write_fitting(const PrintedTable& table, FILE* direct, const char* command) {
  FittingSink sink(direct, command, terminal_size(direct), table.width);
  int error = 0;
  {
    TableWriter writer(sink);
    error = run_printer(table, writer);
  }
  return sink.finish(error, [&table](FILE* stream) { return write_table(table, stream); });
}

}  // namespace

bool prints_expanded(const PrintedTable& table, const TableOutput& output) {
  const TableFormatOptions& options = table.options;
  if (options.expanded) return true;
  // Wider than what? Only a terminal has a width.
  if (!options.expanded_auto || options.format != OutputFormat::FormatAligned || !output.may_page)
    return false;
  return aligned_table_width(table) > terminal_size(output.stream).columns;
}

int print_table(const PrintedTable& table, const TableOutput& output) {
  if (!(output.may_page && table.options.pager)) return write_table(table, output.stream);
  // An empty PAGER names no program: it counts as unset.
  const char* command = std::getenv("PAGER");
  if (command == nullptr || *command == '\0') command = "more";
  if (!table.options.pager_always) return write_fitting(table, output.stream, command);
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
  table.expanded = prints_expanded(table, output);
  return print_table(table, output);
}
