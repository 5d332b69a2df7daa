#pragma once
// The one way diagnostics reach standard error.

// With the script position in front while a script is read.
void report_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Notice processor installed on every connection.
void forward_notice(void* argument, const char* message);
