// Sending the user's statements and printing what comes back.

#include "terminal/core/query_execution.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/runtime.h"
#include "terminal/core/connection.h"
#include "terminal/core/copy_options.h"
#include "terminal/core/copy_pumps.h"
#include "terminal/core/copy_statements.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/held_output.h"
#include "terminal/core/line_input.h"
#include "terminal/core/query_failure.h"
#include "terminal/core/query_output.h"
#include "terminal/core/result_statements.h"
#include "terminal/core/result_variables.h"
#include "terminal/core/sql_ascii_hint.h"
#include "terminal/core/statement_description.h"
#include "terminal/core/terminal_exit.h"
#include "terminal/core/terminal_state.h"
#include "terminal/core/watch_loop.h"
#include "terminal/output/block_writer.h"
#include "terminal/output/table_printer.h"

namespace {

// The single-step question; false when the user cancels with "x". The
// results before it are seen first.
bool confirm_single_step(const Terminal& terminal, const char* text) {
  write_held_output(terminal.reporter);
  printf(
      "***(シングルステップモード: クエリーの検査)*********************************************\n"
      "%s\n"
      "***([Enter] を押すと進みます。x と [Enter] でキャンセルします)********************\n",
      text);
  fflush(stdout);
  char answer[3];
  return !(fgets(answer, sizeof answer, stdin) != nullptr && answer[0] == 'x');
}

bool echo_wanted_for_queries(const Terminal& terminal) {
  const char* echo = terminal_variable(terminal, Setting::Echo);
  return echo != nullptr && std::strncmp(echo, "queries", std::strlen(echo)) == 0;
}

// The first write of one statement's output that failed, reported once.
class OutputErrors {
 public:
  void note(int error) {
    if (first_ == 0) first_ = error;
  }
  // For a C library call that failed or not; its errno tells why.
  void note_failure(bool failed) {
    if (failed) note(errno_or_eio());
  }
  // A pager or pipe that the user quit is not a failure. False after reporting any other.
  bool report(const Terminal& terminal) const {
    if (first_ == 0 || first_ == EPIPE) return true;
    report_error(terminal, "%s\n", std::strerror(first_));
    return false;
  }

 private:
  int first_ = 0;
};

// The print options, in the expanded format for \gx.
QueryFormatOptions options_for(const Terminal& terminal, const NextSend& send) {
  QueryFormatOptions options = terminal.print_options;
  if (send.expanded) options.table.expanded = true;
  return options;
}

// The once-only target of \g gets the result through a stream of its own;
// the query output stays as it is.
bool print_to_once_target(Terminal& terminal, const PGresult* result, OutputErrors& errors,
                          const NextSend& send) {
  const std::string target = std::move(*terminal.output.once_target);
  terminal.output.once_target.reset();
  const OutputTarget opened = open_output_target(terminal.reporter, target.c_str());
  if (opened.stream == nullptr) return false;
  errors.note(render_result(result, options_for(terminal, send),
                            {opened.stream, false, client_encoding_in_force(terminal.session)}));
  errors.note(close_output_target(opened));
  return true;
}

// The oid of the row an INSERT reports ("INSERT oid rows"), read as
// PQoidValue reads it but without the C library's number reading under the
// locale, which alone costs more than the rest of a command status.
Oid inserted_oid(PGresult* result) {
  constexpr std::string_view kInsert = "INSERT ";
  const std::string_view status = PQcmdStatus(result);
  if (!status.starts_with(kInsert)) return InvalidOid;
  const char* const end = status.data() + status.size();
  Oid oid = InvalidOid;
  const auto [stop, error] = std::from_chars(status.data() + kInsert.size(), end, oid);
  if (error != std::errc{} || (stop != end && *stop != ' ')) return InvalidOid;
  return oid;
}

// The COPY statements of the query being run, read when a copy or a failure
// needs them, and how many copy results have been served.
class QueryCopies {
 public:
  QueryCopies(const Terminal& terminal, const char* text) : terminal_(terminal), text_(text) {}

  const std::vector<CopyStatement>& statements() {
    if (!statements_) {
      const char* standard =
          PQparameterStatus(terminal_.session.connection.get(), "standard_conforming_strings");
      statements_ = copy_statements(text_, PQclientEncoding(terminal_.session.connection.get()),
                                    standard != nullptr && std::strcmp(standard, "on") == 0);
    }
    return *statements_;
  }
  // How the data of the copy result being served is read.
  CopyDataRule next_rule() {
    const std::vector<CopyStatement>& all = statements();
    return served_ < all.size() ? all[served_++].rule : CopyDataRule{};
  }
  void note_served() { ++served_; }
  std::size_t served() const { return served_; }

 private:
  const Terminal& terminal_;
  const char* text_;
  std::optional<std::vector<CopyStatement>> statements_;
  std::size_t served_ = 0;
};

// A query of several COPY that failed before some of them ran: their data
// blocks, which follow in the script, are read and dropped rather than run as
// statements. At the console the user has typed none of them yet.
void skip_data_of_copies_not_run(Terminal& terminal, QueryCopies& copies) {
  if (terminal.input.interactive || stream_is_terminal(terminal.input.stream)) return;
  const std::vector<CopyStatement>& statements = copies.statements();
  if (statements.size() < 2) return;
  const std::uint32_t first = terminal.input.line_number + 1;
  std::uint32_t skipped = 0;
  for (std::size_t at = copies.served(); at < statements.size(); ++at) {
    if (statements[at].from_stdin)
      skipped += skip_copy_data(terminal.session, terminal.input, terminal.reporter,
                                terminal.input.stream, statements[at].rule);
  }
  if (skipped == 0) return;
  report_error(terminal,
               "実行されなかった COPY のデータとして %u 行目から %u 行目までの %u 行を"
               "読み飛ばしました。\n",
               first, first + skipped - 1, skipped);
}

bool handle_result(Terminal& terminal, PGresult* result, OutputErrors& errors, const NextSend& send,
                   QueryCopies& copies) {
  // A SET client_encoding earlier in the same statement text has changed the
  // encoding the rest of its results are in: the console converts them, and
  // the printer measures them, from that one.
  follow_client_encoding(terminal.session, terminal.variables.get());
  switch (PQresultStatus(result)) {
    case PGRES_EMPTY_QUERY: return true;
    case PGRES_COMMAND_OK: {
      // Once per statement: a plain conversion, not a format.
      char oid_text[16];
      *std::to_chars(oid_text, oid_text + sizeof oid_text - 1, inserted_oid(result)).ptr = '\0';
      if (!terminal_flag(terminal, Setting::Quiet))
        errors.note_failure(fputs(PQcmdStatus(result), terminal.output.stream) < 0 ||
                            putc('\n', terminal.output.stream) == EOF);
      variable_set(terminal.variables.get(), Setting::LastOid, oid_text);
      return true;
    }
    case PGRES_TUPLES_OK: {
      if (send.gset_prefix)
        return store_row_in_variables(terminal.variables.get(), terminal.reporter, result,
                                      *send.gset_prefix);
      if (send.gexec) return true;  // its cells run once the result is in
      if (terminal.output.once_target) return print_to_once_target(terminal, result, errors, send);
      // The rows are content, in the client encoding, also on the console.
      const ConsoleContentScope content;
      errors.note(
          render_result(result, options_for(terminal, send),
                        query_table_output(terminal.output, terminal.run, terminal.session)));
      return true;
    }
    case PGRES_COPY_OUT: {
      // The copy's data may take its time; what came before it is seen first.
      write_held_output(terminal.reporter);
      copies.note_served();
      int write_error = 0;
      if (PQbinaryTuples(result)) {
        const bool copied = copy_binary_out_to_stream(terminal.session, terminal.reporter,
                                                      terminal.output.stream, &write_error);
        errors.note(write_error);
        return copied;
      }
      // Text rows are content: a terminal shows them from the client encoding.
      const ConsoleContentScope content;
      const bool copied = copy_out_to_stream(terminal.session, terminal.reporter,
                                             terminal.output.stream, &write_error);
      errors.note(write_error);
      return copied;
    }
    case PGRES_COPY_IN: {
      // Its data is read from the input, which may wait.
      write_held_output(terminal.reporter);
      const char* prompt = nullptr;
      if (terminal.input.interactive) {
        if (!terminal_flag(terminal, Setting::Quiet))
          puts(
              "Enter data to be copied followed by a newline.\n"
              "End with a backslash and a period on a line by itself.");
        prompt = expand_prompt(terminal.session, terminal.variables.get(), terminal.input,
                               PromptKind::CopyDataLine);
      }
      return copy_in_from_stream(terminal.session, terminal.input, terminal.reporter,
                                 terminal.input.stream, prompt, CopySource::SharedStream, nullptr,
                                 copies.next_rule());
    }
    case PGRES_BAD_RESPONSE:
    case PGRES_NONFATAL_ERROR:
    case PGRES_FATAL_ERROR:
      report_error(terminal, "%s", libpq_error_shown(terminal.session.connection.get()).c_str());
      explain_sql_ascii_refusal(terminal.session, terminal.reporter, result);
      remember_error(terminal.session, result);
      return false;
    case PGRES_COPY_BOTH:  // the terminal asks for none of these
    case PGRES_SINGLE_TUPLE:
    case PGRES_PIPELINE_SYNC:
    case PGRES_PIPELINE_ABORTED: return false;
  }
  return false;
}

// A copy the terminal serves. A COPY_BOTH (replication) is none: libpq gives it
// again at every call while the connection stays in it.
bool is_copy(const PGresult* result) {
  const ExecStatusType status = PQresultStatus(result);
  return status == PGRES_COPY_IN || status == PGRES_COPY_OUT;
}

// What PQexec returns for the rest of a query: its last result, or the next
// copy, which ends it early again. None when the query has no more results.
PgResult results_after_copy(PGconn* connection) {
  PgResult last;
  while (PGresult* next = PQgetResult(connection)) {
    last.reset(next);
    if (is_copy(next) || PQstatus(connection) == CONNECTION_BAD) break;
  }
  return last;
}

void print_notifications(Terminal& terminal, OutputErrors& errors) {
  while (PGnotify* notification = PQnotifies(terminal.session.connection.get())) {
    errors.note_failure(
        fprintf(terminal.output.stream,
                "pid '%d' を持つバックエンドからの非同期通知 '%s' を受け取りました。\n",
                notification->be_pid, notification->relname) < 0);
    PQfreemem(notification);
    errors.note_failure(fflush(terminal.output.stream) != 0);
  }
}

void print_round_trip(std::chrono::steady_clock::duration elapsed) {
  const double milliseconds = std::chrono::duration<double, std::milli>(elapsed).count();
  printf("時間: %.3f ミリ秒\n", milliseconds);
  fflush(stdout);
}

// PQexec, or PQexecParams with the values \bind gave for $1, $2 ... While the
// output of earlier statements is held, the wait for the answer is the
// terminal's own, which writes that output when the answer takes its time.
PGresult* send_statement(Terminal& terminal, const char* text, const NextSend& send) {
  PGconn* connection = terminal.session.connection.get();
  if (!send.bind_values)
    return output_is_held() ? exec_holding_output(connection, terminal.reporter, text, nullptr)
                            : PQexec(connection, text);
  std::vector<const char*> values;
  for (const std::string& value : *send.bind_values) values.push_back(value.c_str());
  const int count = static_cast<int>(values.size());
  if (output_is_held()) return exec_holding_output(connection, terminal.reporter, text, &values);
  return PQexecParams(connection, text, count, nullptr, values.data(), nullptr, nullptr, 0);
}

}  // namespace

bool execute_statement(Terminal& terminal, const char* text) {
  const NextSend send = std::exchange(terminal.next_send, {});
  if (send.watch_seconds) return watch_statement(terminal, text, send);
  if (send.describe_only) return describe_statement(terminal.catalog, text);
  return execute_statement_as(terminal, text, send);
}

bool execute_statement_as(Terminal& terminal, const char* text, const NextSend& send) {
  if (!terminal.session.connection) {
    report_error(terminal, "%s", kNotConnectedMessage);
    return false;
  }
  if (terminal_flag(terminal, Setting::SingleStep)) {
    if (!confirm_single_step(terminal, text)) return false;
  } else if (echo_wanted_for_queries(terminal)) {
    const ConsoleContentScope content;  // the statement is content
    printf("%s\n", text);
  }

  PgResult result;
  OutputErrors errors;
  QueryCopies copies(terminal, text);
  bool success = false;
  // The clock is read only when \timing shows it.
  const bool timed = terminal.run.timing;
  const auto sent =
      timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
  auto answered = sent;
  {
    // An interrupt now must not leave the statement running on the server.
    const CancelOnInterrupt cancel(terminal.session);
    result.reset(send_statement(terminal, text, send));
    if (timed) answered = std::chrono::steady_clock::now();
    if (result) {
      success = handle_result(terminal, result.get(), errors, send, copies);
      // A copy ends a PQexec early: the results after it are served in turn, each
      // later copy as its own, the rest as PQexec would have given them.
      const bool copied = is_copy(result.get());
      while (is_copy(result.get()) && !connection_is_bad(terminal.session)) {
        PgResult next = results_after_copy(terminal.session.connection.get());
        if (!next) break;
        result = std::move(next);
        success = handle_result(terminal, result.get(), errors, send, copies) && success;
      }
      // Written now, or held while the next statements answer at once.
      errors.note(
          end_statement_output(terminal.reporter, terminal_flag(terminal, Setting::OnErrorStop)));
      // A COPY's round trip ends with its data.
      if (copied && timed) answered = std::chrono::steady_clock::now();
    }
  }
  if (!result) {
    // No result at all: the connection was gone before the statement could be sent.
    report_error(terminal, "%s", libpq_error_shown(terminal.session.connection.get()).c_str());
    connection_survived(terminal.link);
    return false;
  }
  if (timed) print_round_trip(answered - sent);
  follow_client_encoding(terminal.session, terminal.variables.get());
  if (!success) probe_after_failure(terminal.session);
  if (!connection_survived(terminal.link)) {
    errors.report(terminal);
    return false;
  }
  if (!success) skip_data_of_copies_not_run(terminal, copies);
  print_notifications(terminal, errors);
  // The next statement's writes are judged on their own.
  if (std::ferror(terminal.output.stream)) std::clearerr(terminal.output.stream);
  success = errors.report(terminal) && success;
  if (success && send.gexec && PQresultStatus(result.get()) == PGRES_TUPLES_OK)
    success = run_result_cells(terminal, result.get());
  return success;
}
