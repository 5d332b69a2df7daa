/* A user's program of libmerrow: plain C, linked with the library alone.
 * "easy_client CASE [ARGUMENT]" runs one case in its own process, since the
 * library's state is process-wide and some cases end the process; the driver
 * easy_cases.py checks the exit status and both streams. A case that returns
 * reports every failed check on the error stream and exits with 2. */
#include <errno.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "merrow.h"

static int failures;

#define CHECK(condition) check((condition), #condition, __LINE__)

static void check(int ok, const char *text, int line) {
  if (!ok) {
    fprintf(stderr, "easy_client.c:%d: check failed: %s\n", line, text);
    ++failures;
  }
}

static void connect_to_test_database(void) { connectdb(""); }

static void fetch_rows(const char *unused) {
  (void)unused;
  char value[16];
  connect_to_test_database();
  doquery("SELECT v FROM (VALUES ('first'), ('second')) AS t(v)");
  CHECK(fetch(value) == 0 && strcmp(value, "first") == 0);
  CHECK(fetch(value) == 1 && strcmp(value, "second") == 0);
  memset(value, 'x', sizeof value);
  CHECK(fetch(value) == -1);
  CHECK(fetch(value) == -1);
  CHECK(value[0] == 'x');
  reset_fetch();
  CHECK(fetch(value) == 0 && strcmp(value, "first") == 0);
  disconnectdb();
}

/* Each buffer starts filled with 0x7f, so a byte written past the value shows. */
#define UNTOUCHED '\x7f'

static void column_copies(const char *unused) {
  (void)unused;
  char text[8], seven[8], wide[8], missing[8];
  memset(text, UNTOUCHED, sizeof text);
  memset(seven, UNTOUCHED, sizeof seven);
  memset(wide, UNTOUCHED, sizeof wide);
  memset(missing, UNTOUCHED, sizeof missing);
  connect_to_test_database();
  doquery("SELECT 'abc'::text, 7::int4, 123456::int4, NULL::int4");
  CHECK(fetch(text, seven, wide, missing) == 0);
  CHECK(memcmp(text, "abc\0\x7f", 5) == 0);
  /* Values as text: a short one is padded with zeros to the type's size, a
   * long one cut at it. */
  CHECK(memcmp(seven, "7\0\0\0\x7f", 5) == 0);
  CHECK(memcmp(wide, "1234\x7f", 5) == 0);
  CHECK(memcmp(missing, "\0\0\0\0\x7f", 5) == 0);

  memset(text, UNTOUCHED, sizeof text);
  memset(seven, UNTOUCHED, sizeof seven);
  doquery("BEGIN");
  doquery("DECLARE easy_binary BINARY CURSOR FOR SELECT 7::int4, 'abc'::text");
  PGresult *binary = doquery("FETCH ALL IN easy_binary");
  CHECK(PQbinaryTuples(binary) == 1);
  CHECK(fetch(seven, text) == 0);
  /* A binary number arrives in the machine's byte order, exactly its size. */
  int32_t seven_read;
  memcpy(&seven_read, seven, sizeof seven_read);
  CHECK(seven_read == 7 && seven[4] == UNTOUCHED);
  CHECK(memcmp(text, "abc\0\x7f", 5) == 0);
  doquery("COMMIT");
  disconnectdb();
}

/* Through a binary cursor every fixed-size number reads as the C type it is;
 * other fixed-size types keep the server's bytes (a date's day count, sent
 * big-endian). */
static void binary_numbers(const char *unused) {
  (void)unused;
  int16_t small;
  int32_t medium;
  int64_t large;
  Oid oid;
  float single;
  double dual;
  unsigned char day[4];
  connect_to_test_database();
  doquery("BEGIN");
  doquery(
      "DECLARE easy_numbers BINARY CURSOR FOR SELECT (-1234)::int2, 1234567::int4, "
      "(-9876543210123)::int8, 4000000000::oid, 1.5::float4, (-2.25e300)::float8, "
      "'2000-01-03'::date");
  doquery("FETCH ALL IN easy_numbers");
  CHECK(fetch(&small, &medium, &large, &oid, &single, &dual, day) == 0);
  CHECK(small == -1234);
  CHECK(medium == 1234567);
  CHECK(large == -9876543210123LL);
  CHECK(oid == 4000000000u);
  CHECK(single == 1.5f);
  CHECK(dual == -2.25e300);
  CHECK(memcmp(day, "\0\0\0\x02", 4) == 0);
  doquery("COMMIT");
  disconnectdb();
}

static void null_columns(const char *unused) {
  (void)unused;
  char first[4] = "zz", second[4], third[4];
  int first_null = 7, second_null = 7, third_null = 7;
  connect_to_test_database();
  doquery("SELECT 'a'::text, 'b'::text, NULL::text");
  CHECK(fetch(NULL, second, third) == 0);
  CHECK(strcmp(first, "zz") == 0);
  CHECK(strcmp(second, "b") == 0 && strcmp(third, "") == 0);
  reset_fetch();
  strcpy(second, "zz");
  CHECK(fetchwithnulls(NULL, &first_null, NULL, &second_null, third, &third_null) == 0);
  CHECK(strcmp(first, "zz") == 0 && strcmp(second, "zz") == 0);
  CHECK(first_null == 0 && second_null == 0 && third_null == 1);
  CHECK(fetchwithnulls(NULL, &first_null, NULL, &second_null, third, &third_null) == -1);
  disconnectdb();
}

static void continue_mode(const char *unused) {
  (void)unused;
  char value[16];
  connect_to_test_database();
  on_error_continue();
  PGresult *failed = doquery("SELEC 1");
  CHECK(failed != NULL && PQresultStatus(failed) == PGRES_FATAL_ERROR);
  CHECK(fetch(value) == -1);
  doquery("SELECT 'after'::text");
  CHECK(fetch(value) == 0 && strcmp(value, "after") == 0);
  disconnectdb();
}

/* The exported table serves libpq's PQresStatus as well: it must name every
 * status of this libpq. */
static void status_names(const char *unused) {
  (void)unused;
  CHECK(strcmp(pgresStatus[PGRES_EMPTY_QUERY], "PGRES_EMPTY_QUERY") == 0);
  CHECK(strcmp(pgresStatus[PGRES_FATAL_ERROR], "PGRES_FATAL_ERROR") == 0);
  for (int status = PGRES_EMPTY_QUERY; status <= PGRES_PIPELINE_ABORTED; ++status) {
    CHECK(strcmp(pgresStatus[status], PQresStatus((ExecStatusType)status)) == 0);
  }
}

static void query_failure(const char *query) {
  connect_to_test_database();
  doquery(query);
  puts("not reached");
}

static void query_without_connection(const char *unused) {
  (void)unused;
  connect_to_test_database();
  disconnectdb();
  doquery("SELECT 1");
  puts("not reached");
}

static int saved_position_bytes_are(PGresult *result, unsigned position) {
  const unsigned char *status = (const unsigned char *)PQcmdStatus(result);
  return status[0] == 0 && status[1] == (position & 0xff) && status[2] == 0 && status[3] == 0 &&
         status[4] == 0;
}

static void saved_positions(const char *unused) {
  (void)unused;
  char value[16];
  connect_to_test_database();
  doquery("SELECT n::text FROM generate_series(1, 3) AS s(n)");
  CHECK(fetch(value) == 0);
  PGresult *numbers = get_result();
  CHECK(saved_position_bytes_are(numbers, 1));
  doquery("SELECT v FROM (VALUES ('b1'), ('b2')) AS t(v)");
  /* The handed-out result outlives the next query. */
  CHECK(PQntuples(numbers) == 3 && strcmp(PQgetvalue(numbers, 2, 0), "3") == 0);
  PGresult *letters = get_result();
  CHECK(saved_position_bytes_are(letters, 0));

  set_result(numbers);
  CHECK(fetch(value) == 1 && strcmp(value, "2") == 0);
  /* Replacing a result in force keeps its position in it. */
  set_result(letters);
  CHECK(saved_position_bytes_are(numbers, 2));
  CHECK(fetch(value) == 0 && strcmp(value, "b1") == 0);
  set_result(numbers);
  CHECK(fetch(value) == 2 && strcmp(value, "3") == 0);
  CHECK(fetch(value) == -1);
  set_result(letters);
  CHECK(fetch(value) == 1 && strcmp(value, "b2") == 0);

  unset_result(letters);
  doquery("SELECT 'after'::text");
  CHECK(PQntuples(letters) == 2);
  CHECK(fetch(value) == 0 && strcmp(value, "after") == 0);
  PQclear(numbers);
  PQclear(letters);
  disconnectdb();
}

static void unset_without_set(const char *unused) {
  (void)unused;
  connect_to_test_database();
  doquery("SELECT 1");
  unset_result(get_result());
  puts("not reached");
}

static void set_null(const char *unused) {
  (void)unused;
  set_result(NULL);
}

static void unset_null(const char *unused) {
  (void)unused;
  unset_result(NULL);
}

static void failed_connection(const char *conninfo) {
  connectdb(conninfo);
  puts("not reached");
}

/* Run with PGCLIENTENCODING set to something else. */
static void client_encoding(const char *unused) {
  (void)unused;
  char value[16];
  const char *encoding = getenv("PGCLIENTENCODING");
  CHECK(encoding != NULL && strcmp(encoding, "SJIS") == 0);
  connect_to_test_database();
  doquery("SHOW client_encoding");
  CHECK(fetch(value) == 0 && strcmp(value, "SJIS") == 0);
  disconnectdb();
}

static void on_terminate(int argument) {
  printf("SIGTERM handler %d\n", argument);
  fflush(stdout);
}

static void on_interrupt(int argument) {
  printf("SIGINT handler %d\n", argument);
  fflush(stdout);
}

/* The SIGTERM handler is the one clean-up handler, SIGINT's only without it. */
static void halt_with_handlers(const char *terminate) {
  if (strcmp(terminate, "handler") == 0) signal(SIGTERM, on_terminate);
  if (strcmp(terminate, "ignore") == 0) signal(SIGTERM, SIG_IGN);
  signal(SIGINT, on_interrupt);
  errno = ENOENT;
  halt("PERROR :  cannot open %s: ", "easy.dat");
}

static void halt_plain(const char *unused) {
  (void)unused;
  halt("plain %d%s\n", 5, "!");
}

/* No connection string at all is libpq's defaults, as an empty one; a null
 * pointer for a null flag is skipped as one for a value is. */
static void null_arguments(const char *unused) {
  (void)unused;
  char value[16];
  connectdb(NULL);
  doquery("SELECT 'one', NULL::text");
  CHECK(fetchwithnulls(value, NULL, NULL, NULL) == 0 && strcmp(value, "one") == 0);
  disconnectdb();
}

struct ClientCase {
  const char *name;
  void (*run)(const char *argument);
};

static const struct ClientCase cases[] = {
    {"fetch_rows", fetch_rows},
    {"column_copies", column_copies},
    {"binary_numbers", binary_numbers},
    {"null_columns", null_columns},
    {"continue_mode", continue_mode},
    {"status_names", status_names},
    {"query_failure", query_failure},
    {"query_without_connection", query_without_connection},
    {"saved_positions", saved_positions},
    {"unset_without_set", unset_without_set},
    {"set_null", set_null},
    {"unset_null", unset_null},
    {"failed_connection", failed_connection},
    {"client_encoding", client_encoding},
    {"halt_with_handlers", halt_with_handlers},
    {"halt_plain", halt_plain},
    {"null_arguments", null_arguments},
};

int main(int argc, char **argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: easy_client CASE [ARGUMENT]\n");
    return 2;
  }
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    if (strcmp(argv[1], cases[i].name) == 0) {
      cases[i].run(argc > 2 ? argv[2] : "");
      return failures == 0 ? 0 : 2;
    }
  }
  fprintf(stderr, "easy_client: no case %s\n", argv[1]);
  return 2;
}
