// \lo_import, \lo_export, \lo_unlink and \lo_list: libpq's client-side large-object
// calls wrapped in a transaction block of their own, and the large-object list.

#include "terminal/commands/large_objects.h"

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/system_text.h"
#include "terminal/core/connection.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/internal_query.h"
#include "terminal/core/query_output.h"
#include "terminal/core/sql_literal.h"
#include "terminal/core/terminal_state.h"
#include "terminal/output/table_printer.h"
#include "terminal/text/shift_jis.h"

namespace {

// Bytes of a notice that capture_notice keeps.
constexpr std::size_t kCapturedNoticeLimit = 79;

// PostgreSQL 15 words the notice about a missing transaction block the same for
// COMMIT and ROLLBACK, as a warning.
constexpr const char* kNoTransactionNotice = "WARNING:  there is no transaction in progress\n";

// PostgreSQL 15 keeps large objects in pg_largeobject_metadata (an empty object
// has no pg_largeobject rows, and pg_largeobject is for superusers only), and a
// comment belongs to an OID within one catalog.
constexpr const char* kLargeObjectListQuery =
    "SELECT loid as \"ID\", obj_description(loid, 'pg_largeobject') as \"Description\"\n"
    "FROM (SELECT oid AS loid FROM pg_largeobject_metadata) x\n"
    "ORDER BY \"ID\"";

bool transaction_mode_is(Terminal& terminal, const char* mode) {
  const char* value = terminal_variable(terminal, "LO_TRANSACTION");
  return value != nullptr && std::strcmp(value, mode) == 0;
}

// Written straight to the error stream, after what the user has been shown so far.
void flush_shown_output(Terminal& terminal) {
  fflush(stdout);
  if (terminal.output.stream != stdout) fflush(terminal.output.stream);
}

bool report_not_connected(Terminal& terminal, const char* command_name) {
  flush_shown_output(terminal);
  if (!terminal.input.interactive) fprintf(stderr, "%s: ", terminal.run.program_name.c_str());
  fprintf(stderr, "\\%s: データベースに接続されていません\n", command_name);
  return false;
}

// Quiet on purpose: the failure that led here has been reported already.
void roll_back_quietly(Terminal& terminal) {
  const PgResult ignored(PQexec(terminal.session.connection.get(), "ROLLBACK"));
}

bool abandon_work(Terminal& terminal, bool own_transaction) {
  if (own_transaction && terminal.session.connection) roll_back_quietly(terminal);
  return false;
}

// A failed libpq large-object call leaves its text in the connection; one
// about a file names it as the system does, and the message shows the name
// the user typed instead. The connection may be what failed.
bool report_large_object_failure(Terminal& terminal, const std::string& system_name = {},
                                 const char* file_name = nullptr) {
  std::string message = PQerrorMessage(terminal.session.connection.get());
  if (const std::size_t at = message.find(system_name);
      file_name != nullptr && !system_name.empty() && at != std::string::npos)
    message.replace(at, system_name.size(), file_name);
  flush_shown_output(terminal);
  fputs(message.c_str(), stderr);
  connection_survived(terminal.link, kInternalResetMessage);
  return false;
}

// The frame the three writing commands share: connection check, own
// transaction block around work(), rolled back when anything fails.
bool run_large_object_work(Terminal& terminal, const char* command_name, auto&& work) {
  if (!terminal.session.connection) return report_not_connected(terminal, command_name);
  const bool own_transaction = !transaction_mode_is(terminal, "nothing");
  if (own_transaction &&
      (!close_open_transaction(terminal) || !exec_internal_query(terminal.link, "BEGIN")))
    return false;
  if (!work()) return abandon_work(terminal, own_transaction);
  if (own_transaction && !exec_internal_query(terminal.link, "COMMIT"))
    return abandon_work(terminal, own_transaction);
  return true;
}

// As C's atol: leading blanks and a sign allowed, anything else gives 0.
Oid parse_object_id(const char* text) { return static_cast<Oid>(std::strtol(text, nullptr, 10)); }

bool store_comment(Terminal& terminal, Oid object_id, const char* comment) {
  PGconn* connection = terminal.session.connection.get();
  bool invalid = false;
  const std::string literal =
      sql_literal_body(terminal.session.connection.get(), comment, &invalid);
  if (invalid) {
    report_error(terminal, "%s", libpq_error_shown(connection).c_str());
    return false;
  }
  // The comment catalog is open to superusers only now; COMMENT ON files the
  // comment for the object's owner as well.
  const std::string statement =
      "COMMENT ON LARGE OBJECT " + std::to_string(object_id) + " IS '" + literal + "'";
  return exec_internal_query(terminal.link, statement.c_str()) != nullptr;
}

void confirm(Terminal& terminal, const char* line) {
  fputs(line, terminal.output.stream);
  fflush(terminal.output.stream);
}

}  // namespace

bool lo_import_command(Terminal& terminal, const char* file_name, const char* comment) {
  Oid object_id = InvalidOid;
  const bool done = run_large_object_work(terminal, "lo_import", [&] {
    const std::string system_name = system_text_or_bytes(file_name);
    object_id = lo_import(terminal.session.connection.get(), system_name.c_str());
    if (object_id == InvalidOid)
      return report_large_object_failure(terminal, system_name, file_name);
    return comment == nullptr || store_comment(terminal, object_id, comment);
  });
  if (!done) return false;

  char line[32];
  snprintf(line, sizeof line, "lo_import %d\n", static_cast<int>(object_id));
  confirm(terminal, line);
  char oid_text[16];
  snprintf(oid_text, sizeof oid_text, "%u", object_id);
  variable_set(terminal.variables.get(), Setting::LastOid, oid_text);
  return true;
}

bool lo_export_command(Terminal& terminal, const char* object_id, const char* file_name) {
  const bool done = run_large_object_work(terminal, "lo_export", [&] {
    const std::string system_name = system_text_or_bytes(file_name);
    if (lo_export(terminal.session.connection.get(), parse_object_id(object_id),
                  system_name.c_str()) != 1)
      return report_large_object_failure(terminal, system_name, file_name);
    return true;
  });
  if (!done) return false;
  confirm(terminal, "lo_export\n");
  return true;
}

bool lo_unlink_command(Terminal& terminal, const char* object_id) {
  const Oid id = parse_object_id(object_id);
  const bool done = run_large_object_work(terminal, "lo_unlink", [&] {
    // The server drops the object's comment with the object; the comment
    // catalog itself is open to superusers only.
    if (lo_unlink(terminal.session.connection.get(), id) < 0)
      return report_large_object_failure(terminal);
    return true;
  });
  if (!done) return false;

  char line[32];
  snprintf(line, sizeof line, "lo_unlink %d\n", static_cast<int>(id));
  confirm(terminal, line);
  return true;
}

bool lo_list_command(Terminal& terminal) {
  PgResult result = exec_internal_query(terminal.link, kLargeObjectListQuery);
  if (!result) return false;

  QueryFormatOptions options = terminal.print_options;
  options.table.tuples_only = false;
  options.null_display.reset();
  // The descriptions are content; the title is shown in their encoding.
  options.title = content_from_sjis("ラージオブジェクト");
  const ConsoleContentScope content;
  return query_output_written(
      terminal.reporter,
      render_result(result.get(), options,
                    query_table_output(terminal.output, terminal.run, terminal.session)));
}

bool close_open_transaction(Terminal& terminal) {
  if (transaction_mode_is(terminal, "nothing")) return true;
  const bool commit = transaction_mode_is(terminal, "commit");

  NoticeCapture capture{terminal.session.client_encoding, {}};
  PQsetNoticeProcessor(terminal.session.connection.get(), capture_notice, &capture);
  const bool ended = exec_internal_query(terminal.link, commit ? "COMMIT" : "ROLLBACK") != nullptr;
  const std::string& captured = capture.text;
  if (ended) {
    if (!captured.empty()) {
      // A notice means there was no block to end; only the expected one is dropped.
      // Passed on as the server sent it, without the script position in front.
      if (captured != kNoTransactionNotice) {
        flush_shown_output(terminal);
        fputs(captured.c_str(), stderr);
      }
    } else if (!terminal_flag(terminal, Setting::Quiet)) {
      puts(commit ? "警告: 実行中のトランザクションはコミットされました."
                  : "警告: 実行中のトランザクションはロールバックされました.");
    }
  }
  // Looked up again: a lost connection may have been dropped meanwhile.
  forward_notices(terminal.link);
  return ended;
}

void capture_notice(void* capture, const char* message) {
  NoticeCapture& kept = *static_cast<NoticeCapture*>(capture);
  const std::size_t length =
      boundary_cut(message, std::strlen(message), kCapturedNoticeLimit, kept.encoding);
  kept.text.assign(message, length);
}
