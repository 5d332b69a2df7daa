// \lo_import, \lo_export, \lo_unlink and \lo_list: libpq's client-side large-object
// calls wrapped in a transaction block of their own, and the large-object list.

#include "terminal/commands/large_objects.h"

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/system_text.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/query_output.h"
#include "terminal/core/query_execution.h"
#include "terminal/core/terminal_state.h"
#include "terminal/output/table_printer.h"
#include "terminal/core/sql_literal.h"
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

bool transaction_mode_is(const char* mode) {
  const char* value = terminal_variable("LO_TRANSACTION");
  return value != nullptr && std::strcmp(value, mode) == 0;
}

// Written straight to the error stream, after what the user has been shown so far.
void flush_shown_output() {
  fflush(stdout);
  if (terminal.query_output != stdout) fflush(terminal.query_output);
}

bool report_not_connected(const char* command_name) {
  flush_shown_output();
  if (!terminal.input_is_interactive) fprintf(stderr, "%s: ", terminal.program_name.c_str());
  fprintf(stderr, "\\%s: データベースに接続されていません\n", command_name);
  return false;
}

// Quiet on purpose: the failure that led here has been reported already.
void roll_back_quietly() {
  const PgResult ignored(PQexec(terminal.connection.get(), "ROLLBACK"));
}

bool abandon_work(bool own_transaction) {
  if (own_transaction && terminal.connection) roll_back_quietly();
  return false;
}

// A failed libpq large-object call leaves its text in the connection.
bool report_large_object_failure() {
  flush_shown_output();
  fputs(PQerrorMessage(terminal.connection.get()), stderr);
  connection_survived(kInternalResetMessage);
  return false;
}

// The same for a failure about the file: libpq names it as the system does,
// the message shows the name the user typed.
bool report_file_failure(const std::string& system_name, const char* file_name) {
  std::string message = PQerrorMessage(terminal.connection.get());
  if (const std::size_t at = message.find(system_name); !system_name.empty() && at != std::string::npos)
    message.replace(at, system_name.size(), file_name);
  flush_shown_output();
  fputs(message.c_str(), stderr);
  return false;
}

// The frame the three writing commands share: connection check, own
// transaction block around work(), rolled back when anything fails.
bool run_large_object_work(const char* command_name, auto&& work) {
  if (!terminal.connection) return report_not_connected(command_name);
  const bool own_transaction = !transaction_mode_is("nothing");
  if (own_transaction && (!close_open_transaction() || !exec_internal_query("BEGIN")))
    return false;
  if (!work()) return abandon_work(own_transaction);
  if (own_transaction && !exec_internal_query("COMMIT")) return abandon_work(own_transaction);
  return true;
}

// As C's atol: leading blanks and a sign allowed, anything else gives 0.
Oid parse_object_id(const char* text) {
  return static_cast<Oid>(std::strtol(text, nullptr, 10));
}

bool store_comment(Oid object_id, const char* comment) {
  PGconn* connection = terminal.connection.get();
  bool invalid = false;
  const std::string literal = sql_literal_body(comment, &invalid);
  if (invalid) {
    report_error("%s", PQerrorMessage(connection));
    return false;
  }
  // The comment catalog is open to superusers only now; COMMENT ON files the
  // comment for the object's owner as well.
  const std::string statement =
      "COMMENT ON LARGE OBJECT " + std::to_string(object_id) + " IS '" + literal + "'";
  return exec_internal_query(statement.c_str()) != nullptr;
}

void confirm(const char* line) {
  fputs(line, terminal.query_output);
  fflush(terminal.query_output);
}

}  // namespace

bool lo_import_command(const char* file_name, const char* comment) {
  Oid object_id = InvalidOid;
  const bool done = run_large_object_work("lo_import", [&] {
    const std::string system_name = system_text_or_bytes(file_name);
    object_id = lo_import(terminal.connection.get(), system_name.c_str());
    if (object_id == InvalidOid) return report_file_failure(system_name, file_name);
    return comment == nullptr || store_comment(object_id, comment);
  });
  if (!done) return false;

  char line[32];
  snprintf(line, sizeof line, "lo_import %d\n", static_cast<int>(object_id));
  confirm(line);
  char oid_text[16];
  snprintf(oid_text, sizeof oid_text, "%u", object_id);
  variable_set(terminal.variables.get(), "LASTOID", oid_text);
  return true;
}

bool lo_export_command(const char* object_id, const char* file_name) {
  const bool done = run_large_object_work("lo_export", [&] {
    const std::string system_name = system_text_or_bytes(file_name);
    if (lo_export(terminal.connection.get(), parse_object_id(object_id), system_name.c_str()) != 1)
      return report_file_failure(system_name, file_name);
    return true;
  });
  if (!done) return false;
  confirm("lo_export\n");
  return true;
}

bool lo_unlink_command(const char* object_id) {
  const Oid id = parse_object_id(object_id);
  const bool done = run_large_object_work("lo_unlink", [&] {
    // The server drops the object's comment with the object; the comment
    // catalog itself is open to superusers only.
    if (lo_unlink(terminal.connection.get(), id) < 0) return report_large_object_failure();
    return true;
  });
  if (!done) return false;

  char line[32];
  snprintf(line, sizeof line, "lo_unlink %d\n", static_cast<int>(id));
  confirm(line);
  return true;
}

bool lo_list_command() {
  PgResult result = exec_internal_query(kLargeObjectListQuery);
  if (!result) return false;

  QueryFormatOptions options = terminal.print_options;
  options.table.tuples_only = false;
  options.null_display.reset();
  options.title = "ラージオブジェクト";
  return query_output_written(render_result(result.get(), options, query_table_output()));
}

bool close_open_transaction() {
  if (transaction_mode_is("nothing")) return true;
  const bool commit = transaction_mode_is("commit");

  std::string captured;
  const PQnoticeProcessor previous =
      PQsetNoticeProcessor(terminal.connection.get(), capture_notice, &captured);
  const bool ended = exec_internal_query(commit ? "COMMIT" : "ROLLBACK") != nullptr;
  if (ended) {
    if (!captured.empty()) {
      // A notice means there was no block to end; only the expected one is dropped.
      // Passed on as the server sent it, without the script position in front.
      if (captured != kNoTransactionNotice) {
        flush_shown_output();
        fputs(captured.c_str(), stderr);
      }
    } else if (!terminal_flag("QUIET")) {
      puts(commit ? "警告: 実行中のトランザクションはコミットされました."
                  : "警告: 実行中のトランザクションはロールバックされました.");
    }
  }
  // Looked up again: a lost connection may have been dropped meanwhile.
  PQsetNoticeProcessor(terminal.connection.get(), previous, nullptr);
  return ended;
}

void capture_notice(void* capture, const char* message) {
  const std::size_t length =
      boundary_cut(message, std::strlen(message), kCapturedNoticeLimit, terminal.client_encoding);
  static_cast<std::string*>(capture)->assign(message, length);
}
