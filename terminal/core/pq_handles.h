#pragma once
// Owners for libpq handles: a result or connection is released on every path.

#include <libpq-fe.h>

#include <memory>

struct PgResultDeleter {
  void operator()(PGresult* result) const { PQclear(result); }
};
struct PgConnectionDeleter {
  void operator()(PGconn* connection) const { PQfinish(connection); }
};

using PgResult = std::unique_ptr<PGresult, PgResultDeleter>;
using PgConnection = std::unique_ptr<PGconn, PgConnectionDeleter>;
