#pragma once
// Talking to the server: statements typed by the user and queries the
// terminal builds, with their results, notices and a lost connection.

#include "terminal/core/pq_handles.h"

struct Terminal;

// What the reset attempt after a lost connection says, for a statement and
// for a query of the terminal's own.
inline constexpr const char* kStatementResetMessage =
    "The connection to the server was lost. Attempting reset: ";
inline constexpr const char* kInternalResetMessage =
    "サーバへの接続が失われました。リセットを試みます：";

struct NextSend;

// Sends a statement typed or read by the user and prints what comes back, in
// the way the terminal's next send asks (\gx, \gset, \watch ...), which it takes.
bool execute_statement(Terminal& terminal, const char* text);
// Sends it once in the way `send` asks, its watch and its description aside.
bool execute_statement_as(Terminal& terminal, const char* text, const NextSend& send);
// Sends a query the terminal built; null when not connected, not sent or failed.
PgResult exec_internal_query(Terminal& terminal, const char* text);
// After any libpq call that may have found the connection gone (a COPY, \copy,
// a large-object call): a lost connection ends a script with exit 2 and is
// reset once interactively. False when the terminal is left without one.
bool connection_survived(Terminal& terminal, const char* reset_message = kStatementResetMessage);
