#pragma once
// Queries beside the user's work (completion's catalog lookups). They never
// disturb the user's transaction: none runs while it has failed or while the
// connection is busy, none leaves a transaction open, and inside the user's
// transaction a savepoint takes any failure of theirs back. A query the server
// has not answered within the time limit is cancelled and abandoned.

#include <libpq-fe.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// The values of the first column, with text parameters $1, $2...; none when
// the query was not run, failed or was abandoned. Nothing is reported.
std::optional<std::vector<std::string>> side_query_column(
    PGconn* connection, const char* sql, const std::vector<std::string>& parameters,
    std::chrono::milliseconds time_limit);
