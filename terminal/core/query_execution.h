#pragma once
// Talking to the server: statements typed by the user and queries the
// terminal builds, with their results, notices and a lost connection.

#include "terminal/core/pq_handles.h"

// Sends a statement typed or read by the user and prints what comes back.
bool execute_statement(const char* text);
// Sends a query the terminal built; null when not connected, not sent or failed.
PgResult exec_internal_query(const char* text);
