#include "terminal/catalog/catalog_list.h"

#include <cstring>

#include "platform/console.h"
#include "platform/system_text.h"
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
    pattern = pattern.substr(
        0, identifier_cut(session.connection.get(), session.client_encoding, pattern.data(),
                          pattern.size(), identifier_limit(session)));
  return sql_literal_body(session.connection.get(), pattern);
}

std::string schema_scope_filter(ServerSession& session, const NamePattern* pattern,
                                const char* visible) {
  if (pattern == nullptr || !pattern->schema) return std::string("  AND ") + visible + "\n";
  if (*pattern->schema == "pg_temp") return "  AND n.oid = pg_my_temp_schema()\n";
  return "  AND n.nspname ~ '^(" + pattern_literal(session, *pattern->schema) +
         ")$'\n"
         "  AND (n.nspname !~ '^pg_(toast_)?temp_' OR n.oid = pg_my_temp_schema())\n";
}

bool restricts_names(const NamePattern* pattern) {
  return pattern != nullptr && (!pattern->name.empty() || !pattern->schema);
}

bool print_catalog_list(Terminal& terminal, const PGresult* result, const std::string& title) {
  QueryFormatOptions options = terminal.print_options;
  options.null_display.reset();
  // The names are content; the title, the program's own, is shown in their encoding.
  options.title = content_from_sjis(title);
  const ConsoleContentScope content;
  return query_output_written(terminal,
                              render_result(result, options, query_table_output(terminal)));
}
