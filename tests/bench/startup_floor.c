/* The floor of the start-up benchmark: a C program on libpq alone doing what
   "kelmj -X -c 'select 1'" does. Connects with the host, port, user and
   database of its arguments, asks for Shift_JIS, runs the query and prints the
   result as an aligned table. */

#include <libpq-fe.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc != 6) {
    fprintf(stderr, "usage: %s HOST PORT USER DATABASE QUERY\n", argv[0]);
    return 2;
  }
  setenv("PGCLIENTENCODING", "SJIS", 1);
  PGconn* connection = PQsetdbLogin(argv[1], argv[2], NULL, NULL, argv[4], argv[3], NULL);
  if (PQstatus(connection) != CONNECTION_OK) {
    fputs(PQerrorMessage(connection), stderr);
    return 2;
  }
  PGresult* result = PQexec(connection, argv[5]);
  int ok = PQresultStatus(result) == PGRES_TUPLES_OK && PQnfields(result) == 1;
  if (ok) {
    printf(" %s \n----------\n", PQfname(result, 0));
    for (int row = 0; row < PQntuples(result); ++row) printf(" %8s\n", PQgetvalue(result, row, 0));
    printf("(%d row%s)\n\n", PQntuples(result), PQntuples(result) == 1 ? "" : "s");
  }
  PQclear(result);
  PQfinish(connection);
  return ok ? 0 : 3;
}
