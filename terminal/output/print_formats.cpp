#include "terminal/output/print_formats.h"

#include "terminal/output/printer_internal.h"

namespace {

#define KELM_FORMAT_ROW(enumerator, name, table_printer, expanded_printer) \
  {OutputFormat::enumerator, name, table_printer, expanded_printer},
constexpr PrintFormatRow kPrintFormatRows[] = {KELM_PRINT_FORMATS(KELM_FORMAT_ROW)};
#undef KELM_FORMAT_ROW

}  // namespace

std::span<const PrintFormatRow> print_format_rows() { return kPrintFormatRows; }
