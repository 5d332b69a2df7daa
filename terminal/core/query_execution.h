#pragma once
// Talking to the server: statements typed by the user and queries the
// terminal builds, with their results and notices (a lost connection is
// reset by connection.h).

#include "terminal/core/pq_handles.h"

struct NextSend;
struct ServerLink;
struct Terminal;

// What a statement, a query of the terminal's own and a command that needs a
// connection say without one.
inline constexpr const char* kNotConnectedMessage = "現在どのデータベースにも接続していません。\n";

// Sends a statement typed or read by the user and prints what comes back, in
// the way the terminal's next send asks (\gx, \gset, \watch ...), which it takes.
bool execute_statement(Terminal& terminal, const char* text);
// Sends it once in the way `send` asks, its watch and its description aside.
bool execute_statement_as(Terminal& terminal, const char* text, const NextSend& send);
// Sends a query the terminal built; null when not connected, not sent or failed.
PgResult exec_internal_query(const ServerLink& link, const char* text);
