#include "terminal/core/out_of_memory.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "terminal/core/diagnostics.h"
#include "terminal/output/table_printer.h"

namespace {

// The handler of operator new takes no parameters: the reporter whose script
// position its message carries is the one the top layer installed it for.
const Reporter* installed_for = nullptr;

}  // namespace

void out_of_memory() {
  if (installed_for == nullptr) {
    std::fputs("メモリ不足です。\n", stderr);
    std::exit(1);
  }
  report_error(*installed_for, "メモリ不足です。\n");
  std::exit(1);
}

void out_of_memory_in(const char* allocation) {
  std::perror(allocation);
  std::exit(1);
}

void install_out_of_memory_handler(const Reporter& reporter) {
  installed_for = &reporter;
  std::set_new_handler(out_of_memory);
  printer_out_of_memory = out_of_memory_in;
}
