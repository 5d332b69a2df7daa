#pragma once
// The one way diagnostics reach standard error.

struct Terminal;

// With the script position in front while a script is read (the terminal's
// input and program name); the query output is flushed first.
void report_error(const Terminal& terminal, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// Notice processor installed on every connection; argument: the Terminal.
void forward_notice(void* argument, const char* message);
