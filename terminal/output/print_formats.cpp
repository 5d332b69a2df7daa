#include "terminal/output/print_formats.h"

#include <cstddef>
#include <iterator>

#include "terminal/output/printer_internal.h"

namespace {

#define KELM_FORMAT_ROW(enumerator, name, table_printer, expanded_printer) \
  {OutputFormat::enumerator, name, table_printer, expanded_printer},
constexpr PrintFormatRow kPrintFormatRows[] = {KELM_PRINT_FORMATS(KELM_FORMAT_ROW)};
#undef KELM_FORMAT_ROW

// Every enumerator but FormatNone comes from the list: one added to the
// enumeration by hand would stand out of step with the rows.
constexpr bool rows_follow_the_enumeration() {
  for (std::size_t row = 0; row < std::size(kPrintFormatRows); ++row) {
    if (static_cast<std::size_t>(kPrintFormatRows[row].format) != row + 1) return false;
  }
  return true;
}
static_assert(rows_follow_the_enumeration());

}  // namespace

std::span<const PrintFormatRow> print_format_rows() { return kPrintFormatRows; }
