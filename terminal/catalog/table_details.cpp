#include "terminal/catalog/table_details.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/system_text.h"
#include "terminal/catalog/table_details_sql.h"
#include "terminal/core/query_execution.h"
#include "terminal/core/query_output.h"
#include "terminal/core/server_limits.h"
#include "terminal/core/sql_literal.h"
#include "terminal/core/terminal_state.h"
#include "terminal/output/table_printer.h"

namespace sql = table_details_sql;

namespace {

struct RelationFacts {
  bool has_index = false;
  char kind = '\0';
  long checks = 0;
  long triggers = 0;
  bool has_rules = false;
};

// One footer group of a table: its lookup and the labels that line its values up.
struct FooterGroup {
  const char* query;
  const char* single_label;
  const char* first_label;
  const char* later_label;
  bool commas;
};

constexpr FooterGroup kIndexGroup{sql::kIndexNames, "Index:", "Indices:", "        ", true};
constexpr FooterGroup kConstraintGroup{sql::kCheckConstraints,
                                       "Constraint:", "Constraints:", "            ", false};
constexpr FooterGroup kRuleGroup{sql::kRuleNames, "Rule:", "Rules:", "      ", true};
constexpr FooterGroup kTriggerGroup{sql::kTriggerNames, "Trigger:", "Triggers:", "         ", true};

std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string format_text(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  va_list copy;
  va_copy(copy, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  va_end(arguments);
  return text;
}

bool is_true(const char* text) { return std::strcmp(text, "t") == 0; }

PgResult query_for(Terminal& terminal, const char* format, const std::string& oid) {
  return exec_internal_query(terminal, format_text(format, oid.c_str()).c_str());
}

// Longer names are looked up, titled and reported by the first bytes the server
// keeps of a name, whole characters only.
std::string cut_to_identifier(Terminal& terminal, const std::string& name) {
  return name.substr(
      0, identifier_cut(terminal.session.connection.get(), terminal.session.client_encoding,
                        name.c_str(), name.size(), identifier_limit(terminal.session)));
}

// The facts query for the relation the search path finds by the name, or the
// one of that name in the schema the pattern names.
std::string facts_query(Terminal& terminal, const NamePattern& relation) {
  std::string text =
      sql::kFacts + sql_literal_body(terminal.session.connection.get(), relation.name);
  if (!relation.schema) {
    text += sql::kVisibleScope;
  } else if (*relation.schema == "pg_temp") {
    text += sql::kOwnTemporaryScope;
  } else {
    text += sql::kSchemaScope +
            sql_literal_body(terminal.session.connection.get(), *relation.schema) +
            sql::kSchemaScopeEnd;
  }
  return text;
}

// Absent when the query failed or the relation does not exist (said on standard
// error); else the facts and the relation's oid.
std::optional<RelationFacts> read_facts(Terminal& terminal, const NamePattern& relation,
                                        const std::string& name, std::string& oid) {
  PgResult result = exec_internal_query(terminal, facts_query(terminal, relation).c_str());
  if (!result) return std::nullopt;
  if (PQntuples(result.get()) == 0) {
    if (!terminal_flag(terminal, Setting::Quiet))
      std::fprintf(stderr, "\"%s\" という名前のリレーションはありません。\n", name.c_str());
    return std::nullopt;
  }
  const PGresult* row = result.get();
  RelationFacts facts;
  facts.has_index = is_true(PQgetvalue(row, 0, 0));
  facts.kind = PQgetvalue(row, 0, 1)[0];
  facts.checks = std::strtol(PQgetvalue(row, 0, 2), nullptr, 10);
  facts.triggers = std::strtol(PQgetvalue(row, 0, 3), nullptr, 10);
  facts.has_rules = is_true(PQgetvalue(row, 0, 4));
  oid = PQgetvalue(row, 0, 5);
  return facts;
}

std::string attribute_query(const std::string& oid, bool verbose) {
  std::string text = sql::kAttributesHead;
  if (verbose) text += sql::kAttributesComment;
  text += sql::kAttributesFrom;
  text += oid;
  text += sql::kAttributesTail;
  return text;
}

// "not null" and/or "default " and the expression; absent when the default query failed.
std::optional<std::string> column_modifier(Terminal& terminal, const PGresult* attributes, int row,
                                           const std::string& oid) {
  std::string modifier;
  if (is_true(PQgetvalue(attributes, row, 2))) modifier = "not null";
  if (is_true(PQgetvalue(attributes, row, 3))) {
    const std::string query =
        format_text(sql::kColumnDefault, oid.c_str(), PQgetvalue(attributes, row, 4));
    PgResult answer = exec_internal_query(terminal, query.c_str());
    if (!answer) return std::nullopt;
    // No row only when the default went away since the attribute query: nothing to show.
    if (PQntuples(answer.get()) > 0) {
      if (!modifier.empty()) modifier += ' ';
      modifier += "default ";
      modifier += PQgetvalue(answer.get(), 0, 0);
    }
  }
  return modifier;
}

std::string relation_title(char kind, const std::string& name) {
  std::string kind_text;
  switch (kind) {
    case 'r': kind_text = "テーブル"; break;
    case 'v': kind_text = "ビュー"; break;
    case 'S': kind_text = "シーケンス"; break;
    case 'i': kind_text = "インデックス"; break;
    case 's': kind_text = "特殊なリレーション"; break;
    default: kind_text = format_text("?%c?", kind); break;
  }
  // The name is content; the words around it are shown in its encoding.
  return content_from_sjis(kind_text) + " \"" + name + "\"";
}

// The access method line of an index; false when the query failed.
bool add_index_footer(Terminal& terminal, const std::string& oid, std::vector<std::string>& lines) {
  PgResult answer = query_for(terminal, sql::kIndexMethod, oid);
  if (!answer) return false;
  // No row only when the index went away since the facts query: no line then.
  if (PQntuples(answer.get()) == 0) return true;
  const PGresult* row = answer.get();
  std::string line =
      format_text("%s%s", is_true(PQgetvalue(row, 0, 0)) ? "unique " : "", PQgetvalue(row, 0, 2));
  if (is_true(PQgetvalue(row, 0, 1))) line += " (primary key)";
  lines.push_back(std::move(line));
  return true;
}

void add_group_lines(const PGresult* answer, const FooterGroup& group,
                     std::vector<std::string>& lines) {
  const int count = PQntuples(answer);
  for (int row = 0; row < count; ++row) {
    const char* label =
        count == 1 ? group.single_label : (row == 0 ? group.first_label : group.later_label);
    std::string line = content_from_sjis(label) + " " + PQgetvalue(answer, row, 0);
    if (group.commas && row + 1 < count) line += ',';
    lines.push_back(std::move(line));
  }
}

// Indexes, check constraints, rules and triggers of a table; false when a lookup failed.
bool add_table_footers(Terminal& terminal, const RelationFacts& facts, const std::string& oid,
                       std::vector<std::string>& lines) {
  const struct {
    bool wanted;
    const FooterGroup& group;
  } lookups[] = {
      {facts.has_index, kIndexGroup},
      {facts.checks != 0, kConstraintGroup},
      {facts.has_rules, kRuleGroup},
      {facts.triggers != 0, kTriggerGroup},
  };
  for (const auto& lookup : lookups) {
    if (!lookup.wanted) continue;
    PgResult answer = query_for(terminal, lookup.group.query, oid);
    if (!answer) return false;
    add_group_lines(answer.get(), lookup.group, lines);
  }
  return true;
}

}  // namespace

bool describe_relation(Terminal& terminal, const NamePattern& name, bool verbose) {
  NamePattern relation;
  relation.name = cut_to_identifier(terminal, name.name);
  if (name.schema) relation.schema = cut_to_identifier(terminal, *name.schema);
  // Titled and reported as it was looked up.
  const std::string shown =
      relation.schema ? *relation.schema + "." + relation.name : relation.name;

  std::string oid;
  const std::optional<RelationFacts> facts = read_facts(terminal, relation, shown, oid);
  if (!facts) return false;
  const bool with_modifier = facts->kind == 'r' || facts->kind == 'v';

  std::vector<const char*> headers{"Attribute", "Type"};
  if (with_modifier) headers.push_back("Modifier");
  if (verbose) headers.push_back("Description");
  headers.push_back(nullptr);
  const std::size_t column_count = headers.size() - 1;

  // The Attribute, Type and Description cells point into this result until printed.
  PgResult attributes = exec_internal_query(terminal, attribute_query(oid, verbose).c_str());
  if (!attributes) return false;

  std::optional<std::string> view_definition;
  if (facts->has_rules) {
    PgResult view = query_for(terminal, sql::kViewDefinition, oid);
    if (!view) return false;
    if (PQntuples(view.get()) > 0) view_definition = PQgetvalue(view.get(), 0, 0);
  }

  const int rows = PQntuples(attributes.get());
  std::vector<std::string> modifiers;
  if (with_modifier) {
    modifiers.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
      std::optional<std::string> modifier = column_modifier(terminal, attributes.get(), row, oid);
      if (!modifier) return false;
      modifiers.push_back(std::move(*modifier));
    }
  }

  const std::size_t cell_count = static_cast<std::size_t>(rows) * column_count;
  std::vector<const char*> cells;
  cells.reserve(cell_count + 1);
  for (int row = 0; row < rows; ++row) {
    cells.push_back(PQgetvalue(attributes.get(), row, 0));
    cells.push_back(PQgetvalue(attributes.get(), row, 1));
    if (with_modifier) cells.push_back(modifiers[static_cast<std::size_t>(row)].c_str());
    if (verbose) cells.push_back(PQgetvalue(attributes.get(), row, 5));
  }
  cells.push_back(nullptr);

  std::vector<std::string> footer_lines;
  if (facts->kind == 'i') {
    if (!add_index_footer(terminal, oid, footer_lines)) return false;
  } else if (view_definition) {
    footer_lines.push_back(content_from_sjis("ビューの定義：") + *view_definition);
  } else if (facts->kind == 'r') {
    if (!add_table_footers(terminal, *facts, oid, footer_lines)) return false;
  }
  std::vector<const char*> footers;
  for (const std::string& line : footer_lines) footers.push_back(line.c_str());
  footers.push_back(nullptr);

  QueryFormatOptions options = terminal.print_options;
  options.title = relation_title(facts->kind, shown);
  const ConsoleContentScope content;
  return query_output_written(
      terminal, render_table(options.title->c_str(), headers.data(), cells.data(),
                             footer_lines.empty() ? nullptr : footers.data(), "llll", options.table,
                             query_table_output(terminal)));
}
