#pragma once
// The table printer: eight printers behind one entry point, and the result adapter.

#include <cstdio>

#include <libpq-fe.h>

#include "terminal/output/print_format.h"

// headers, cells and footers are lists ended by a null entry; footers may be null.
// alignment holds one letter per column: 'r' right-aligns, anything else left-aligns.
void render_table(const char* title, const char* const* headers, const char* const* cells,
                  const char* const* footers, const char* alignment,
                  const TableFormatOptions& options, FILE* output);
void render_result(const PGresult* result, const QueryFormatOptions& options, FILE* output);

// Called when an allocation of the printer fails, with "calloc" or "malloc";
// it must not return. The terminal installs its out-of-memory handler here,
// which sits a floor above the printer.
extern void (*printer_out_of_memory)(const char* allocation);
