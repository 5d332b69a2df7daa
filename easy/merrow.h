#ifndef MERROW_H
#define MERROW_H
/* libmerrow, the easy-access library: connect with one connection string, run
 * queries under a process-wide error policy and fetch rows straight into the
 * caller's variables. The library also exports the libpq entries a program
 * needs, so the program links with -lmerrow alone; they are declared by
 * libpq's own <libpq-fe.h> (the expandable string buffer by <pqexpbuffer.h>
 * of libpq's internal headers). Calls must not overlap: the state is
 * process-wide and has no locks. */

#include <libpq-fe.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define MERROW_NORETURN __attribute__((noreturn))
#define MERROW_PRINTF(format_index, first_argument) \
  __attribute__((format(printf, format_index, first_argument)))
#else
#define MERROW_NORETURN
#define MERROW_PRINTF(format_index, first_argument)
#endif

/* Opens the library's one connection; ends the process when it fails. */
PGconn *connectdb(const char *options);
void disconnectdb(void);

/* Runs the query and makes its result the one fetch reads. In stop mode (the
 * start value) a failed query ends the process; in continue mode the result is
 * returned whatever it is. */
PGresult *doquery(const char *query);
void on_error_stop(void);
void on_error_continue(void);

/* Copies the next row into one pointer per column (a null pointer skips the
 * column): a variable-length value with a zero byte after it, a fixed-size
 * value as exactly its size. Returns the row index, or -1 when no row is left. */
int fetch(void *param, ...);
/* As fetch, with a value pointer and an int null flag pointer per column. */
int fetchwithnulls(void *param, ...);
/* The next fetch reads the first row again. */
void reset_fetch(void);

/* Hands the current result to the caller, who then clears it; the fetch
 * position travels inside the result. */
PGresult *get_result(void);
/* Makes a result from get_result or unset_result current again, continuing at
 * its saved row. Until unset_result the library clears no result: those that
 * doquery returns meanwhile belong to the caller, and one that a later
 * set_result replaces keeps its row for a set_result of its own. */
void set_result(PGresult *newres);
/* Ends what set_result began; the result belongs to the caller again. */
void unset_result(PGresult *oldres);

/* Writes the message to the error stream, runs the program's SIGTERM (else
 * SIGINT) handler and exits with status 1. A format starting with "PERROR"
 * also writes the error text of errno. */
void halt(const char *format, ...) MERROW_NORETURN MERROW_PRINTF(1, 2);

/* Names of the result statuses, indexed by ExecStatusType. */
extern char *const pgresStatus[];

#ifdef __cplusplus
}
#endif

#endif
