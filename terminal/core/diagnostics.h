#pragma once
// The one way diagnostics reach standard error.

struct Reporter;
struct Terminal;

// With the script position in front while a script is read (the input and
// program name); the query output is flushed first.
void report_error(const Reporter& reporter, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// The same through the terminal's reporter, for the command handlers.
void report_error(const Terminal& terminal, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
