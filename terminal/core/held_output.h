#pragma once
// Results held back: a statement's output may stay in the query output's
// buffer while the statements after it answer at once, so that a script's
// many small results (a \gexec of thousands of cells) go out a block at a
// time instead of one write each; it is written before anything that may
// wait, so nothing printed is seen later than before.

#include <libpq-fe.h>

#include <cstdio>
#include <vector>

struct Reporter;

// At the end of a statement's output: written now, or held (not in front of
// a terminal, not in an interactive run, not under ON_ERROR_STOP, only once a
// write to the stream has succeeded, and never for longer than a few tens of
// milliseconds). 0, or the error number of the write that failed.
int end_statement_output(const Reporter& reporter, bool stops_on_error);
// Writes what is held, before anything that may wait: a line that is not read
// yet, a command, a question, a copy, the end of the run. A failed write is
// reported with the system's text (false); a pipe the user quit is no failure.
bool write_held_output(const Reporter& reporter);
// Whether the held output may stay while the next line is read: it is in the
// stream's block already, so the read does not wait.
bool held_output_may_stay_for_line(FILE* input);
// PQexec (no values) or PQexecParams (the values of $1, $2 ..., maybe none)
// with the terminal's own wait: while output is held the answer is awaited a
// few milliseconds, then the held output is written and libpq waits.
PGresult* exec_holding_output(PGconn* connection, const Reporter& reporter, const char* text,
                              const std::vector<const char*>* values);
// Whether output is held now.
bool output_is_held();
// The query output went to another target, which is judged afresh.
void query_output_target_changed();
