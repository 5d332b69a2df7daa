#pragma once
// Where results go: standard output, or the file or pipe of -o, \o and \g.

#include <cstdio>

#include "terminal/output/table_printer.h"

struct QueryOutput;
struct Reporter;
struct RunSettings;
struct ServerSession;

// A file or pipe opened for query output.
struct OutputTarget {
  FILE* stream = nullptr;
  bool is_pipe = false;
};

// The terminal's query output becomes the target: none or "" for standard
// output, "|command" for a pipe, else a file name.
// False when the target cannot be opened or the old one failed to close (reported).
bool set_query_output(QueryOutput& output, const Reporter& reporter, const char* target);
// The query output as the printer takes it, in the session's client encoding:
// only standard output may be paged, and only in front of a terminal.
TableOutput query_table_output(const QueryOutput& output, const RunSettings& run,
                               const ServerSession& session);
// Whether what a command wrote to the query output got there (error: the
// printer's, or 0); a failed write is reported with the system's text, a
// pager or pipe the user quit is no failure.
bool query_output_written(const Reporter& reporter, int error);
// Whether what a command wrote to standard output got there (error: the
// writer's, or 0), as query_output_written judges the query output.
bool standard_output_written(const Reporter& reporter, int error = 0);
// A target ("|command" or a file name); none, after a message naming it, when
// it cannot be opened.
OutputTarget open_output_target(const Reporter& reporter, const char* target);
// 0, or the error number of the last write that failed as the stream was closed.
int close_output_target(const OutputTarget& target);
