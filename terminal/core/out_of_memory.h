#pragma once
struct Reporter;

// Running out of memory ends the terminal with exit code 1. This is the one
// handler, and the one place below main that ends the process.

// "メモリ不足です。\n" through report_error, so a script position comes first.
[[noreturn]] void out_of_memory();
// The printer's form: the C library's text after the name of the allocation
// that failed ("calloc" or "malloc").
[[noreturn]] void out_of_memory_in(const char* allocation);
// Makes out_of_memory the handler of operator new, and out_of_memory_in the
// printer's (the printer sits a floor below and cannot call it itself).
// The reporter: whose script position the message carries.
void install_out_of_memory_handler(const Reporter& reporter);
