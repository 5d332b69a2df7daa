#pragma once
// The terminal's run-time records, and `Terminal`, the one aggregate of them
// that the program's top layer owns and hands down. A function takes the
// record it uses; a command handler takes the aggregate.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "terminal/core/conditional_stack.h"
#include "terminal/core/pq_handles.h"
#include "terminal/core/variable_store.h"
#include "terminal/output/print_format.h"

struct Terminal;

// The server connection and what the terminal knows about it.
struct ServerSession {
  PgConnection connection;
  // The connection a reset could not bring back, kept only for the parameters
  // it was made with (PQconninfo): the next \connect starts from them, as it
  // would from a working one. Gone once a connection is adopted.
  PgConnection lost_connection;
  // The client encoding in force before "\encoding SQL_ASCII" (which pg_dump
  // writes before a \connect), or -1: SQL_ASCII tells nothing of the bytes,
  // so the names of a script are still read in the encoding it set before.
  int encoding_before_sql_ascii = -1;
  int client_encoding = 0;
  bool user_is_superuser = false;
  // The server's name limit, and the connection it was asked of.
  std::size_t identifier_limit = 32;
  const PGconn* identifier_limit_of = nullptr;
  // The connection told what a SQL_ASCII database keeps (once is enough).
  const PGconn* sql_ascii_hint_given_to = nullptr;
  // The connection's cancel request, made at its first statement and kept
  // until a connection is adopted (made or reset).
  PgCancel cancel_request;
  // The last error the server reported, with every field it sent (\errverbose).
  std::optional<std::string> last_error_verbose;
  // The pattern the catalog query being built matches names with, as typed;
  // a refusal of its regular expressions names it. Each internal query takes it.
  std::string pattern_in_query;
};

// How a stream's lines end, once its first line has told.
enum class LineEnds { Undecided, CrLf, Lf };
// A stream being read as one input (a script, \i, standard input) and what
// its first line decided.
struct StreamLineEnds {
  FILE* stream;
  LineEnds ends;
};

// The input being read: standard input or the script of -f or \i.
struct InputSource {
  FILE* stream = stdin;
  bool interactive = false;
  // The script's name while one is read; messages name their place in it.
  std::optional<std::string> file_name;
  std::uint32_t line_number = 0;
  // Scripts open at once (-f, \i, the start-up file), nested.
  int scripts_open = 0;
  // Set by \restrict: until \unrestrict with this key, backslash commands are refused.
  std::optional<std::string> restrict_key;
  // The \if blocks of the input being read; a nested input starts with none.
  ConditionalStack conditionals;
  // The streams being read (nested scripts, standard input; a handful at most)
  // with their line-end decisions, each kept while its StreamLineEndsScope lasts.
  std::vector<StreamLineEnds> line_ends;
};

// The history of what is typed at the console in this run; kept only while
// the line editor serves the console.
struct InputHistory {
  bool kept = false;
  // The lines of a statement not yet complete.
  std::string pending_entry;
  // The entries typed in this session that go to the file at the end (not
  // those that carry a password), as Shift_JIS; and the last entry recalled,
  // for HISTCONTROL's ignoredups.
  std::vector<std::string> session_entries;
  std::optional<std::string> last_recalled;
  // The history file as found at start: usable (read), missing (made at the
  // end) or refused (never read nor written, after one warning).
  enum class FileUse { Usable, Missing, Refused };
  FileUse file_use = FileUse::Missing;
};

// Where query results go: standard output, or the file or pipe of -o and \o.
struct QueryOutput {
  FILE* stream = stdout;
  bool is_pipe = false;
  // A file name, or "|" and a command, for the next tuple result only.
  std::optional<std::string> once_target;
};

// Settings of the whole run: fixed at start-up, all but \timing's switch.
struct RunSettings {
  std::string program_name;
  bool stdio_not_terminal = false;
  // Asked once: a pager may start only in front of a terminal, and asking the
  // system for each result cost a call per statement.
  bool stdout_is_terminal = false;
  bool ask_password = false;
  // \timing: each statement's round-trip time is shown after its result.
  bool timing = false;
  // Runs a script through the input loop for \i; the program's top layer sets it.
  int (*script_runner)(Terminal& terminal, const char* file_name) = nullptr;
};

// What a report (report_error) needs: the program name, the script's name and
// line, and the query output, flushed before it. A function that only may
// report takes this instead of the whole terminal.
struct Reporter {
  const RunSettings& run;
  const InputSource& input;
  const QueryOutput& output;
};

// Where a connection's notices go: reported as the reporter reports, in the
// encoding the session's connection names. Every connection's notice
// processor holds it, so it lives as long as the terminal.
struct NoticeRecipient {
  const Reporter& reporter;
  const ServerSession& session;
};

// What the connection's adopt and reset and the terminal's own queries use:
// the session, the variables (ECHO_HIDDEN, and the five that describe the
// connection), the input (a lost connection ends a script, is reset at the
// console), the reporter, and where the connection's notices go.
struct ServerLink {
  ServerSession& session;
  VariableStore* variables;
  const InputSource& input;
  const Reporter& reporter;
  NoticeRecipient& notices;
};

// What a list or description from the catalog uses (the \d family, \l, the
// column types of \gdesc): the link its queries go through, and the print
// settings, query output and run (whether a pager may start) its answer is
// printed with.
struct CatalogAccess {
  const ServerLink& link;
  const QueryFormatOptions& print_options;
  const QueryOutput& output;
  const RunSettings& run;
};

// How the next statement sent goes, as a variant of \g asked for it; taken
// (and so forgotten) by the statement it applies to.
struct NextSend {
  bool expanded = false;                                // \gx: printed in the expanded format
  std::optional<std::string> gset_prefix;               // \gset: the one row into variables
  bool gexec = false;                                   // \gexec: each cell run as a statement
  bool describe_only = false;                           // \gdesc: the columns, not run
  std::optional<double> watch_seconds;                  // \watch: again and again, this far apart
  std::optional<std::vector<std::string>> bind_values;  // \bind: the values of $1, $2 ...
};

struct Terminal {
  ServerSession session;
  InputSource input;
  InputHistory history;
  QueryOutput output;
  NextSend next_send;
  QueryFormatOptions print_options;
  // Made once with the terminal: the link below keeps its address.
  const std::unique_ptr<VariableStore> variables = variable_store_create();
  RunSettings run;
  // Refers to the run, input and output above.
  Reporter reporter{run, input, output};
  // Refers to the reporter and the session above.
  NoticeRecipient notices{reporter, session};
  // Refers to the session, variables, input, reporter and notices above.
  ServerLink link{session, variables.get(), input, reporter, notices};
  // Refers to the link, print options, output and run above.
  CatalogAccess catalog{link, print_options, output, run};

  Terminal() = default;
  // The reporter, the notices, the link and the catalog access refer to this
  // terminal's own records: a copy's would not.
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
};

// Shorthands for the variable store of a terminal.
inline const char* terminal_variable(const Terminal& terminal, const char* name) {
  return variable_get(terminal.variables.get(), name);
}
inline bool terminal_flag(const Terminal& terminal, const char* name) {
  return variable_get_bool(terminal.variables.get(), name);
}
inline const char* terminal_variable(const Terminal& terminal, Setting setting) {
  return variable_get(terminal.variables.get(), setting);
}
inline bool terminal_flag(const Terminal& terminal, Setting setting) {
  return variable_get_bool(terminal.variables.get(), setting);
}
