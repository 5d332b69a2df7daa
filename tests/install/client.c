/* A user's first program of libmerrow, built against an installed kit: one
 * query through the library's own calls, one libpq call through its exports.
 * Prints "<database> <sum> <text>" and exits with 0. */
#include <merrow.h>
#include <stdio.h>

int main(void) {
  char sum[16];
  char text[32];
  PGconn *connection = connectdb("");
  doquery("SELECT 40 + 2, 'installed'");
  if (fetch(sum, text) != 0) halt("no row\n");
  printf("%s %s %s\n", PQdb(connection), sum, text);
  disconnectdb();
  return 0;
}
