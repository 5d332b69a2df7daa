#include "terminal/catalog/catalog_list.h"

#include <cstdio>
#include <cstring>

#include "platform/console.h"
#include "platform/system_text.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/internal_query.h"
#include "terminal/core/query_output.h"
#include "terminal/core/server_limits.h"
#include "terminal/core/sql_literal.h"
#include "terminal/core/terminal_state.h"
#include "terminal/output/table_printer.h"
#include "terminal/text/shift_jis.h"

namespace {

// Only this much of a pattern reaches the query, at every place it goes in.
constexpr std::size_t kPatternLimit = 320;

}  // namespace

std::string pattern_literal(ServerSession& session, std::string_view pattern) {
  if (session.pattern_in_query.empty()) session.pattern_in_query = pattern;
  // Whole characters only: half a character is bytes the server rejects.
  const std::size_t length =
      boundary_cut(pattern.data(), pattern.size(), kPatternLimit, session.client_encoding);
  return sql_literal_body(session.connection.get(), pattern.substr(0, length));
}

namespace {

// Whether the pattern is a plain name holding a double-byte character: none of
// its single-byte characters means anything to a regular expression (a trail
// byte may look like one). Only such a name can have more bytes on the server
// than here.
bool is_plain_japanese_name(ServerSession& session, std::string_view pattern) {
  bool double_byte = false;
  for (std::size_t at = 0; at < pattern.size();) {
    const std::size_t length =
        character_length(pattern.data() + at, pattern.size() - at, session.client_encoding);
    if (length == 1 && std::strchr(".^$*+?()[]{}|\\", pattern[at]) != nullptr) return false;
    double_byte = double_byte || length > 1;
    at += length != 0 ? length : 1;
  }
  return double_byte;
}

}  // namespace

std::string name_pattern_literal(ServerSession& session, std::string_view pattern) {
  pattern = pattern.substr(
      0, boundary_cut(pattern.data(), pattern.size(), kPatternLimit, session.client_encoding));
  // A plain Japanese name is cut as the server cuts the names it stores, so that
  // a name longer than the server keeps still finds its relation.
  if (is_plain_japanese_name(session, pattern))
    return server_name_quoted(session.connection.get(), session.client_encoding, pattern,
                              identifier_limit(session), NameQuoting::LiteralBody);
  return sql_literal_body(session.connection.get(), pattern);
}

std::string schema_scope_filter(ServerSession& session, const NamePattern* pattern,
                                const char* visible) {
  // A refusal of the expressions made of it names the pattern as typed.
  if (pattern != nullptr) session.pattern_in_query = pattern->typed;
  if (pattern == nullptr || !pattern->schema) return std::string("  AND ") + visible + "\n";
  if (*pattern->schema == "pg_temp") return "  AND n.oid = pg_my_temp_schema()\n";
  return "  AND n.nspname ~ '^(" + pattern_literal(session, *pattern->schema_match) +
         ")$'\n"
         "  AND (n.nspname !~ '^pg_(toast_)?temp_' OR n.oid = pg_my_temp_schema())\n";
}

bool restricts_names(const NamePattern* pattern) {
  return pattern != nullptr && (!pattern->name.empty() || !pattern->schema);
}

bool print_catalog_list(const CatalogAccess& access, const PGresult* result,
                        const std::string& title) {
  QueryFormatOptions options = access.print_options;
  options.null_display.reset();
  // The names are content; the title, the program's own, is shown in their encoding.
  options.title = content_from_sjis(title);
  const ConsoleContentScope content;
  return query_output_written(
      access.link.reporter,
      render_result(result, options,
                    query_table_output(access.output, access.run, access.link.session)));
}

namespace {

// The pattern's columns of one SELECT: the row's own, or those its
// "{filter COLUMN VISIBLE}" names ("{filter= ...}": the whole name).
struct PatternColumns {
  const char* name_column;
  const char* other_name_column;
  const char* visible;
  bool exact_name;
};

// "  AND (a ~ '^p' OR b ~ '^p')\n": the name (or its start) in either column;
// name is the pattern's expression, or for an exact name its text.
std::string name_condition(ServerSession& session, const PatternColumns& columns,
                           const std::string& name) {
  const std::string literal = pattern_literal(session, name);
  const std::string match = columns.exact_name ? " = '" + literal + "'" : " ~ '^" + literal + "'";
  if (columns.other_name_column == nullptr)
    return std::string("  AND ") + columns.name_column + match + "\n";
  return std::string("  AND (") + columns.name_column + match + " OR " + columns.other_name_column +
         match + ")\n";
}

bool hides_system_objects(const CatalogList& list, const NamePattern* pattern, bool system) {
  switch (list.system_objects) {
    case SystemObjects::Listed: return false;
    case SystemObjects::HiddenWithoutS: return !system && (pattern == nullptr || !pattern->schema);
    case SystemObjects::HiddenWithoutPattern: return pattern == nullptr;
  }
  return false;
}

std::string filter_lines(ServerSession& session, const CatalogList& list,
                         const PatternColumns& columns, const NamePattern* pattern, bool system) {
  std::string lines;
  if (in_schemas(list)) lines += schema_scope_filter(session, pattern, columns.visible);
  if (hides_system_objects(list, pattern, system))
    lines += std::string("  AND NOT (") + list.system_condition + ")\n";
  // An operator's name is matched as written: * and ? are operators' letters.
  if (restricts_names(pattern))
    lines +=
        name_condition(session, columns, columns.exact_name ? pattern->name : pattern->name_match);
  return lines;
}

std::string version_text(int version) {
  // From 10 on a release is one number; before it, two.
  const int major = version / 10000;
  const int minor = version >= 100000 ? version % 100 : version / 100 % 100;
  return std::to_string(major) + "." + std::to_string(minor);
}

}  // namespace

std::string catalog_list_query(ServerSession& session, const CatalogList& list,
                               const NamePattern* pattern, bool verbose, bool system) {
  const PatternColumns own{list.name_column, list.other_name_column, list.visible, list.exact_name};
  const std::string_view text = list.query;
  std::string query;
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] != '{') {
      query += text[at++];
      continue;
    }
    const std::size_t close = text.find('}', at);
    const std::string inside(text.substr(at + 1, close - at - 1));
    at = close + 1;
    if (inside[0] == '+' || inside[0] == '-') {
      if ((inside[0] == '+') == verbose) query += inside.substr(1);
    } else if (inside == "filter") {
      query += filter_lines(session, list, own, pattern, system);
    } else {
      // "filter COLUMN VISIBLE" or "filter= COLUMN VISIBLE": this SELECT's own columns.
      const std::size_t column_at = inside.find(' ') + 1;
      const std::size_t visible_at = inside.find(' ', column_at) + 1;
      const std::string column = inside.substr(column_at, visible_at - column_at - 1);
      const std::string visible = inside.substr(visible_at);
      const PatternColumns columns{column.c_str(), nullptr, visible.c_str(), inside[6] == '='};
      query += filter_lines(session, list, columns, pattern, system);
    }
  }
  return query;
}

std::string unavailable_list_message(const CatalogList& list, int server_version) {
  if (server_version == 0 || server_version >= list.server_version) return "";
  return "このサーバ (バージョン " + version_text(server_version) + ") には" + list.objects +
         "がありません (" + version_text(list.server_version) + " 以降にあります)。\n";
}

bool run_catalog_list(const CatalogAccess& access, const CatalogList& list,
                      const NamePattern* pattern, bool verbose, bool system) {
  ServerSession& session = access.link.session;
  // Without a connection the version is 0, and the query reports what is wrong.
  const int version = session.connection ? PQserverVersion(session.connection.get()) : 0;
  if (const std::string message = unavailable_list_message(list, version); !message.empty()) {
    report_error(access.link.reporter, "%s", message.c_str());
    return false;
  }
  const std::string query = catalog_list_query(session, list, pattern, verbose, system);
  PgResult result = exec_internal_query(access.link, query.c_str());
  if (!result) return false;
  // The connection is known good only once the answer is there.
  std::string title = list.title;
  if (const std::size_t at = title.find("%s"); at != std::string::npos) {
    const char* database = PQdb(session.connection.get());
    title.replace(at, 2, database != nullptr ? database : "");
  }
  return print_catalog_list(access, result.get(), title);
}
