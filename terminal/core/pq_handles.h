#pragma once
// Owners for libpq handles: a result, connection or cancel request is released
// on every path.

#include <libpq-fe.h>

#include <memory>

struct PgResultDeleter {
  void operator()(PGresult* result) const { PQclear(result); }
};
struct PgConnectionDeleter {
  void operator()(PGconn* connection) const { PQfinish(connection); }
};
struct PgCancelDeleter {
  void operator()(PGcancel* cancel) const { PQfreeCancel(cancel); }
};

using PgResult = std::unique_ptr<PGresult, PgResultDeleter>;
using PgConnection = std::unique_ptr<PGconn, PgConnectionDeleter>;
using PgCancel = std::unique_ptr<PGcancel, PgCancelDeleter>;
