#include "terminal/catalog/catalog_list.h"

#include "terminal/core/query_output.h"
#include "terminal/core/sql_literal.h"
#include "terminal/core/terminal_state.h"
#include "terminal/output/table_printer.h"
#include "terminal/text/shift_jis.h"

namespace {

// Only this much of a pattern reaches the query, at every place it goes in.
constexpr std::size_t kPatternLimit = 320;

}  // namespace

std::string pattern_literal(std::string_view pattern) {
  // Whole characters only: half a character is bytes the server rejects.
  const std::size_t length =
      boundary_cut(pattern.data(), pattern.size(), kPatternLimit, terminal.client_encoding);
  return sql_literal_body(pattern.substr(0, length));
}

std::string schema_scope_filter(const NamePattern* pattern, const char* visible) {
  if (pattern == nullptr || !pattern->schema) return std::string("  AND ") + visible + "\n";
  if (*pattern->schema == "pg_temp") return "  AND n.oid = pg_my_temp_schema()\n";
  return "  AND n.nspname ~ '^(" + pattern_literal(*pattern->schema) +
         ")$'\n"
         "  AND (n.nspname !~ '^pg_(toast_)?temp_' OR n.oid = pg_my_temp_schema())\n";
}

bool restricts_names(const NamePattern* pattern) {
  return pattern != nullptr && (!pattern->name.empty() || !pattern->schema);
}

bool print_catalog_list(const PGresult* result, const std::string& title) {
  QueryFormatOptions options = terminal.print_options;
  options.null_display.reset();
  options.title = title;
  return query_output_written(render_result(result, options, query_table_output()));
}
