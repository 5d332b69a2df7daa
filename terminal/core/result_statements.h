#pragma once
// \gexec: the cells of a result run as statements.

#include <libpq-fe.h>

struct Terminal;

// Each non-NULL cell, row by row and left to right, as a statement of its own
// (echoed under ECHO); ON_ERROR_STOP stops at the first that fails. True when
// none failed.
bool run_result_cells(Terminal& terminal, const PGresult* result);
