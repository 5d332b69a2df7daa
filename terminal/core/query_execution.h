#pragma once
// Talking to the server: statements typed or read by the user, with their
// results and notices (a lost connection is reset by connection.h; the
// queries the terminal builds go through internal_query.h).

struct NextSend;
struct Terminal;

// Sends a statement typed or read by the user and prints what comes back, in
// the way the terminal's next send asks (\gx, \gset, \watch ...), which it takes.
bool execute_statement(Terminal& terminal, const char* text);
// Sends it once in the way `send` asks, its watch and its description aside.
bool execute_statement_as(Terminal& terminal, const char* text, const NextSend& send);
