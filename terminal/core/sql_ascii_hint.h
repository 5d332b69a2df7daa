#pragma once
// What to say when a SQL_ASCII database refuses the terminal's Shift_JIS.

#include <libpq-fe.h>

// After the server's message for a refused statement: when the database's
// encoding is SQL_ASCII and a byte beyond ASCII was the reason, says once per
// connection what such a database keeps and how to send the bytes unchanged.
struct Terminal;

// The terminal: its connection, the hint's record and its diagnostics.
void explain_sql_ascii_refusal(Terminal& terminal, const PGresult* result);
