#pragma once
// Talking to the server and to the user: statements, internal queries,
// diagnostics, the query output and console questions.

#include <optional>
#include <string>

#include "terminal/core/pq_handles.h"
#include "terminal/output/table_printer.h"

// Sends a statement typed or read by the user and prints what comes back.
bool execute_statement(const char* text);
// Sends a query the terminal built; null when not connected, not sent or failed.
PgResult exec_internal_query(const char* text);
// The one way diagnostics reach standard error (with the script position in front).
void report_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Notice processor installed on every connection.
void forward_notice(void* argument, const char* message);
// None or "" for standard output, "|command" for a pipe, else a file name.
// False when the target cannot be opened or the old one failed to close (reported).
bool set_query_output(const char* target);
// The query output as the printer takes it: only standard output may be paged.
TableOutput query_table_output();
// Whether what a command wrote to the query output got there (error: the
// printer's, or 0); a failed write is reported with the system's text, a
// pager or pipe the user quit is no failure.
bool query_output_written(int error);
// One answer line from standard input, prompted on standard error.
std::optional<std::string> prompt_for_input(const char* prompt, int max_length, bool echo);
