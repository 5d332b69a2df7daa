// Print settings as \pset and -P apply them: a list of name, value pairs
// (each NUL-terminated; a first byte picks a missing value or quiet mode),
// then a small table printed with the options they leave.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "terminal/core/terminal_state.h"
#include "terminal/output/print_settings.h"
#include "terminal/output/table_printer.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Terminal& terminal = reset_fuzz_terminal();
  QueryFormatOptions options;
  options.table.field_separator = "|";
  options.table.record_separator = "\n";
  FuzzInput input(data, size);
  while (!input.empty()) {
    const std::uint8_t choice = input.take_byte();
    const std::string name = input.take_text();
    const std::string value = input.take_text();
    apply_print_setting(name.c_str(), (choice & 1) ? nullptr : value.c_str(), options,
                        (choice & 2) != 0);
  }
  (void)format_name(options.table.format);
  // Memory, never paged.
  char* printed = nullptr;
  std::size_t printed_size = 0;
  FILE* output = open_memstream(&printed, &printed_size);
  if (output == nullptr) std::abort();
  const char* const headers[] = {"名前", "ソ\\", nullptr};
  const char* const cells[] = {"表", "a|b", "", "\\end", nullptr};
  const char* const footers[] = {"(2 行)", nullptr};
  render_table(options.title ? options.title->c_str() : nullptr, headers, cells, footers, "lr",
               options.table, TableOutput{output, false, terminal.session.client_encoding});
  std::fclose(output);
  std::free(printed);
  return 0;
}
