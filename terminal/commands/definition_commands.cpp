// Definitions of functions and views, shown or put into the query buffer for
// editing: \sf[+] \ef \sv[+] \ev.

#include <libpq-fe.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/commands/command_table.h"
#include "terminal/commands/shell_escape.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/internal_query.h"
#include "terminal/core/query_output.h"
#include "terminal/core/sql_literal.h"
#include "terminal/core/terminal_state.h"

namespace {

// What \ef and \ev start from when no object is named.
constexpr const char* kFunctionTemplate =
    "CREATE FUNCTION ( )\n"
    " RETURNS \n"
    " LANGUAGE \n"
    " -- common options:  IMMUTABLE  STABLE  STRICT  SECURITY DEFINER\n"
    "AS $function$\n"
    "\n"
    "$function$\n";
constexpr const char* kViewTemplate =
    "CREATE VIEW  AS\n"
    " SELECT \n"
    "  -- something...\n";

enum class ObjectKind { Function, View };

// The object's name as typed, so that an argument list may hold blanks
// (f(integer, text)).
std::string typed_object(const CommandCall& call) { return std::string(trimmed_arguments(call)); }

// One text value of a query of the terminal's own; none after its message.
std::optional<std::string> single_value(Terminal& terminal, const std::string& query) {
  const PgResult result = exec_internal_query(terminal.link, query.c_str());
  if (!result) return std::nullopt;
  if (PQntuples(result.get()) != 1 || PQnfields(result.get()) < 1 ||
      PQgetisnull(result.get(), 0, 0)) {
    return std::nullopt;
  }
  return std::string(PQgetvalue(result.get(), 0, 0));
}

// The server reads the name: regprocedure takes an argument list and tells an
// overload, regproc takes a name that must be unique; regclass a relation.
std::optional<std::string> object_oid(Terminal& terminal, ObjectKind kind,
                                      const std::string& name) {
  const char* type = kind == ObjectKind::View              ? "regclass"
                     : name.find('(') != std::string::npos ? "regprocedure"
                                                           : "regproc";
  return single_value(terminal, "SELECT '" +
                                    sql_literal_body(terminal.session.connection.get(), name) +
                                    "'::pg_catalog." + type + "::pg_catalog.oid");
}

std::optional<std::string> function_definition(Terminal& terminal, const std::string& oid) {
  return single_value(terminal, "SELECT pg_catalog.pg_get_functiondef(" + oid + ")");
}

// CREATE OR REPLACE VIEW with the view's options and its check option, as the
// catalog keeps them; none, after a message, for a relation that is no view.
std::optional<std::string> view_definition(Terminal& terminal, const std::string& oid,
                                           const std::string& name) {
  const std::string query =
      "SELECT c.relkind, pg_catalog.quote_ident(n.nspname) || '.' || "
      "pg_catalog.quote_ident(c.relname), pg_catalog.pg_get_viewdef(c.oid, true), "
      "pg_catalog.array_to_string(ARRAY(SELECT o FROM pg_catalog.unnest(c.reloptions) o "
      "WHERE o NOT LIKE 'check\\_option=%'), ', '), "
      "(SELECT pg_catalog.upper(pg_catalog.substr(o, 14)) FROM pg_catalog.unnest(c.reloptions) o "
      "WHERE o LIKE 'check\\_option=%') "
      "FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
      "WHERE c.oid = " +
      oid;
  const PgResult result = exec_internal_query(terminal.link, query.c_str());
  if (!result || PQntuples(result.get()) != 1) return std::nullopt;
  const PGresult* row = result.get();
  if (std::strcmp(PQgetvalue(row, 0, 0), "v") != 0) {
    report_error(terminal, "\"%s\" はビューではありません。\n", name.c_str());
    return std::nullopt;
  }
  std::string text = std::string("CREATE OR REPLACE VIEW ") + PQgetvalue(row, 0, 1);
  if (*PQgetvalue(row, 0, 3) != '\0') text += std::string(" WITH (") + PQgetvalue(row, 0, 3) + ")";
  std::string body = PQgetvalue(row, 0, 2);
  while (!body.empty() && (body.back() == ';' || body.back() == '\n' || body.back() == ' '))
    body.pop_back();
  text += " AS\n" + body;
  if (!PQgetisnull(row, 0, 4))
    text += std::string("\n  WITH ") + PQgetvalue(row, 0, 4) + " CHECK OPTION";
  return text + "\n";
}

std::optional<std::string> definition_of(Terminal& terminal, ObjectKind kind,
                                         const std::string& name) {
  const std::optional<std::string> oid = object_oid(terminal, kind, name);
  if (!oid) return std::nullopt;
  return kind == ObjectKind::Function ? function_definition(terminal, *oid)
                                      : view_definition(terminal, *oid, name);
}

// A function's body lines are numbered from the line where its body begins, as
// the server counts them in its messages; a view's lines all are.
bool body_begins(ObjectKind kind, std::string_view line) {
  return kind == ObjectKind::View || line.starts_with("AS ") || line.starts_with("BEGIN ") ||
         line.starts_with("RETURN ");
}

void write_definition(FILE* out, ObjectKind kind, const std::string& text, bool numbered) {
  if (!numbered) {
    std::fputs(text.c_str(), out);
    if (!text.empty() && text.back() != '\n') std::fputc('\n', out);
    return;
  }
  bool in_body = false;
  int number = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line(text.data() + at, end - at);
    in_body = in_body || body_begins(kind, line);
    if (in_body) {
      std::fprintf(out, "%-7d %.*s\n", ++number, static_cast<int>(line.size()), line.data());
    } else {
      std::fprintf(out, "        %.*s\n", static_cast<int>(line.size()), line.data());
    }
    at = end + 1;
  }
}

CommandStatus show_definition(CommandCall& call, ObjectKind kind) {
  Terminal& terminal = call.terminal;
  const std::string name = typed_object(call);
  if (name.empty()) return report_missing_argument(call);
  const std::optional<std::string> text = definition_of(terminal, kind, name);
  if (!text) return CommandStatus::CommandFailed;
  write_definition(terminal.output.stream, kind, *text, std::strchr(call.name, '+') != nullptr);
  return status_of(query_output_written(terminal.reporter, 0));
}

CommandStatus edit_definition(CommandCall& call, ObjectKind kind) {
  Terminal& terminal = call.terminal;
  if (call.query_buffer == nullptr) {
    report_error(terminal, "クエリーバッファがありません。\n");
    return CommandStatus::CommandFailed;
  }
  const std::string name = typed_object(call);
  std::string text;
  if (name.empty()) {
    text = kind == ObjectKind::Function ? kFunctionTemplate : kViewTemplate;
  } else {
    const std::optional<std::string> definition = definition_of(terminal, kind, name);
    if (!definition) return CommandStatus::CommandFailed;
    text = *definition;
  }
  // The buffer changes only when the edit succeeds.
  if (!edit_query_buffer(terminal, nullptr, &text)) return CommandStatus::CommandFailed;
  *call.query_buffer = std::move(text);
  return CommandStatus::BufferEdited;
}

}  // namespace

CommandStatus show_function_command(CommandCall& call) {
  return show_definition(call, ObjectKind::Function);
}
CommandStatus edit_function_command(CommandCall& call) {
  return edit_definition(call, ObjectKind::Function);
}
CommandStatus show_view_command(CommandCall& call) {
  return show_definition(call, ObjectKind::View);
}
CommandStatus edit_view_command(CommandCall& call) {
  return edit_definition(call, ObjectKind::View);
}
