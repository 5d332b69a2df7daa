#pragma once
// Queries beside the user's work (completion's catalog lookups). They never
// touch the user's transaction: they go through a second connection of their
// own, opened on the first lookup with the user's connection's parameters,
// search_path pg_catalog first and then the user's own (read while the user's
// connection is outside a transaction block), closed with the session and at every
// \connect. When none can be opened, a lookup runs on the user's connection
// only outside a transaction block (never while it is busy or has failed), so
// no lock, snapshot or error of the user's comes from it. A query the server
// has not answered within the time limit is cancelled and abandoned.

#include <libpq-fe.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// How the server plans a lookup.
enum class LookupPlan {
  // Planned anew for the values given each time (the planner turns a LIKE
  // prefix among them into a range of an index).
  ForItsValues,
  // Prepared on the lookups' own connection when first run there, with one
  // plan for every value (a query whose index range is its parameters as they
  // come), and run from then on without being parsed or planned again.
  OnceForAll,
};

// The values of the first column, with text parameters $1, $2...; none when
// the query was not run, failed or was abandoned. Nothing is reported.
std::optional<std::vector<std::string>> side_query_column(
    PGconn* connection, const char* sql, const std::vector<std::string>& parameters,
    LookupPlan plan, std::chrono::milliseconds time_limit);

// The user's connection may have run statements since the last lookup (a new
// line is about to be read at the console): the next lookup reads the user's
// search_path again. Lookups in between (the Tabs on one line, when nothing
// else runs on the user's connection) follow the path read by the first.
void side_query_search_path_may_change();

// Closes the lookups' own connection (a new user connection, the session's end).
void side_connection_close();
