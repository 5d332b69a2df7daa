// pq_probe CONNINFO [QUERY]: connects with libpq and prints the server's start
// time, so that a test can tell a restarted server from the one before (or the
// first value of the query given). Exit code 0 when connected, 1 (with libpq's
// message on standard error) otherwise.

#include <libpq-fe.h>

#include <cstdio>
#include <memory>

namespace {

struct ConnectionCloser {
  void operator()(PGconn* connection) const { PQfinish(connection); }
};
struct ResultClearer {
  void operator()(PGresult* result) const { PQclear(result); }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: pq_probe CONNINFO [QUERY]\n");
    return 2;
  }
  std::unique_ptr<PGconn, ConnectionCloser> connection(PQconnectdb(argv[1]));
  if (PQstatus(connection.get()) != CONNECTION_OK) {
    std::fprintf(stderr, "%s", PQerrorMessage(connection.get()));
    return 1;
  }
  std::unique_ptr<PGresult, ResultClearer> result(
      PQexec(connection.get(), argc == 3 ? argv[2] : "SELECT pg_postmaster_start_time()"));
  if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
    std::fprintf(stderr, "%s", PQerrorMessage(connection.get()));
    return 1;
  }
  std::printf("%s\n", PQgetvalue(result.get(), 0, 0));
  return 0;
}
