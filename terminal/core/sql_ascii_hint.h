#pragma once
// What to say when a SQL_ASCII database refuses the terminal's Shift_JIS.

#include <libpq-fe.h>

// After the server's message for a refused statement: when the database's
// encoding is SQL_ASCII and a byte beyond ASCII was the reason, says once per
// connection what such a database keeps and how to send the bytes unchanged.
struct Reporter;
struct ServerSession;

// The session: its connection and the hint's record.
void explain_sql_ascii_refusal(ServerSession& session, const Reporter& reporter,
                               const PGresult* result);
