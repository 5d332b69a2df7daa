#pragma once
// The table printer: eight printers behind one entry point, and the result adapter.

#include <libpq-fe.h>

#include <cstdio>
#include <functional>

#include "terminal/output/print_format.h"

// Where a table goes, as the caller knows it.
struct TableOutput {
  FILE* stream;
  // The stream is the terminal's standard output, which the pager option may
  // hand to a pager; no other stream is ever paged.
  bool may_page;
  // The client encoding, for escapes that must step over whole characters.
  int encoding;
};

// headers, cells and footers are lists ended by a null entry; footers may be null.
// alignment holds one letter per column: 'r' right-aligns, anything else left-aligns.
// Both return 0 when every byte was written, else the C library's error number
// of the first write that failed (EPIPE when a pager or pipe was quit).
int render_table(const char* title, const char* const* headers, const char* const* cells,
                 const char* const* footers, const char* alignment,
                 const TableFormatOptions& options, const TableOutput& output);
// Prints the result's values in place: no list of the cells is built.
int render_result(const PGresult* result, const QueryFormatOptions& options,
                  const TableOutput& output);

// Writes through the pager `command`, write(stream) returning the error of
// its writes: when the pager cannot start (its shell finds no such program)
// the output goes to `direct` instead, after a message; any other failing end
// of the pager is reported and counts as shown. What was buffered for `direct`
// comes first. Returns the error of the writing that counted.
int write_through_pager(const char* command, FILE* direct, const std::function<int(FILE*)>& write);

// Reports a pager that could not be started or failed (a whole line); the
// terminal installs its report_error here. Unset, the line goes to standard error.
// Process-wide, as the printer sits floors below report_error and is installed
// for the one terminal of the process before anything prints.
extern void (*printer_report)(const char* message);

// Called when an allocation of the printer fails, with "calloc" or "malloc";
// it must not return. The terminal installs its out-of-memory handler here,
// which sits a floor above the printer; process-wide as operator new's is.
extern void (*printer_out_of_memory)(const char* allocation);
