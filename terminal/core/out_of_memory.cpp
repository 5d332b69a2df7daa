#include "terminal/core/out_of_memory.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "terminal/core/diagnostics.h"
#include "terminal/output/table_printer.h"

void out_of_memory() {
  report_error("メモリ不足です。\n");
  std::exit(1);
}

void out_of_memory_in(const char* allocation) {
  std::perror(allocation);
  std::exit(1);
}

void install_out_of_memory_handler() {
  std::set_new_handler(out_of_memory);
  printer_out_of_memory = out_of_memory_in;
}
