#include "terminal/catalog/table_details.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/system_text.h"
#include "terminal/catalog/catalog_list.h"
#include "terminal/catalog/table_details_sql.h"
#include "terminal/core/internal_query.h"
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
  bool row_security = false;
  bool forced_row_security = false;
  bool is_partition = false;
  std::string access_method;  // empty for the default one
  std::string tablespace;     // empty for the database's own
  std::string partition_key;
  std::string partition_of;  // the parent and the bound
};

// One row of a footer group's answer as its line shows it.
using FooterValue = std::string (*)(const PGresult* answer, int row);

std::string first_column_text(const PGresult* answer, int row) {
  return PQgetvalue(answer, row, 0);
}

bool is_true(const char* text) { return std::strcmp(text, "t") == 0; }

// The name, what the index is and its definition: "p1_pkey (主キー) btree (id)".
std::string index_value(const PGresult* answer, int row) {
  std::string value = PQgetvalue(answer, row, 0);
  const char constraint = PQgetvalue(answer, row, 3)[0];
  if (is_true(PQgetvalue(answer, row, 1))) {
    value += content_from_sjis(" (主キー)");
  } else if (constraint == 'u') {
    value += content_from_sjis(" (一意制約)");
  } else if (constraint == 'x') {
    value += content_from_sjis(" (排他制約)");
  } else if (is_true(PQgetvalue(answer, row, 2))) {
    value += content_from_sjis(" (一意)");
  }
  if (!PQgetisnull(answer, row, 4)) value += std::string(" ") + PQgetvalue(answer, row, 4);
  if (!is_true(PQgetvalue(answer, row, 5))) value += content_from_sjis(" (無効)");
  return value;
}

// "c1 の c1_p_fkey FOREIGN KEY (p) REFERENCES p1(id) ON DELETE CASCADE".
std::string referring_key_value(const PGresult* answer, int row) {
  return std::string(PQgetvalue(answer, row, 0)) + content_from_sjis(" の ") +
         PQgetvalue(answer, row, 1) + " " + PQgetvalue(answer, row, 2);
}

// Which relations a group is looked up for, and when.
enum class FooterCondition {
  HasIndex,
  HasChecks,
  HasRules,
  HasTriggers,
  Always,
  Partitioned,     // a partitioned table
  NotAPartition,   // a table that is no partition (it may inherit)
  NotPartitioned,  // a table that is not partitioned (others may inherit from it)
  Foreign,         // a foreign table
};

// One footer group: its lookup and the labels that line its values up. The
// 2001 terminal's groups have a label for one line, one for the first of several and
// blanks for the later ones; the others one label, and blanks as wide.
struct FooterGroup {
  FooterCondition condition;
  const char* query;
  const char* single_label;
  const char* first_label;
  const char* later_label;  // null: blanks as wide as the label
  bool commas;
  FooterValue value = first_column_text;
};

// A table's groups, in the order they are printed.
constexpr FooterGroup kTableGroups[] = {
    {FooterCondition::HasIndex, sql::kIndexNames, "Index:", "Indices:", "        ", true,
     index_value},
    {FooterCondition::HasChecks, sql::kCheckConstraints,
     "Constraint:", "Constraints:", "            ", false},
    {FooterCondition::Always, sql::kForeignKeys, "外部キー制約:", "外部キー制約:", nullptr, false},
    {FooterCondition::Always, sql::kExclusionConstraints, "排他制約:", "排他制約:", nullptr, false},
    {FooterCondition::Always, sql::kReferencedBy, "被参照:", "被参照:", nullptr, false,
     referring_key_value},
    {FooterCondition::HasRules, sql::kRuleNames, "Rule:", "Rules:", "      ", true},
    {FooterCondition::HasTriggers, sql::kTriggerNames, "Trigger:", "Triggers:", "         ", true},
    {FooterCondition::Always, sql::kPolicies, "ポリシー:", "ポリシー:", nullptr, false},
    {FooterCondition::Partitioned, sql::kPartitions, "パーティション:", "パーティション:", nullptr,
     true},
    {FooterCondition::NotAPartition, sql::kInheritedFrom, "継承元:", "継承元:", nullptr, true},
    {FooterCondition::NotPartitioned, sql::kInheritedBy, "子テーブル:", "子テーブル:", nullptr,
     true},
    {FooterCondition::Foreign, sql::kForeignServer, "外部サーバ:", "外部サーバ:", nullptr, false},
};

// Row security's line follows the groups up to the policies.
constexpr std::size_t kRowSecurityAfter = 8;

constexpr FooterGroup kMaterializedViewGroups[] = {kTableGroups[0]};

constexpr FooterGroup kSequenceGroups[] = {
    {FooterCondition::Always, sql::kSequenceParameters,
     "シーケンスの設定:", "シーケンスの設定:", nullptr, false},
    {FooterCondition::Always, sql::kSequenceOwner, "所有者の列:", "所有者の列:", nullptr, false},
};

// The attribute lets the compiler check arguments against a literal format.
std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string format_text(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  va_list copy;
  // Measuring consumes an argument list, so the first pass works on a copy and the original stays
  // usable for the second.
  va_copy(copy, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // vsnprintf returns a negative length on an error; the result is then an empty string.
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  // The size includes the terminating null, which lands on the null the string already keeps
  // behind its last character.
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  va_end(arguments);
  return text;
}

PgResult query_for(const ServerLink& link, const char* format, const std::string& oid) {
  return exec_internal_query(link, format_text(format, oid.c_str()).c_str());
}

// Longer names are looked up, titled and reported by the first bytes the server
// keeps of a name, whole characters only.
std::string cut_to_identifier(ServerSession& session, const std::string& name) {
  return std::string(server_kept_name(session.connection.get(), session.client_encoding, name,
                                      identifier_limit(session)));
}

// The facts query for the relation the search path finds by the name, or the
// one of that name in the schema the pattern names.
std::string facts_query(const ServerSession& session, const NamePattern& relation) {
  std::string text = sql::kFacts + sql_literal_body(session.connection.get(), relation.name);
  if (!relation.schema) {
    text += sql::kVisibleScope;
  } else if (*relation.schema == "pg_temp") {
    text += sql::kOwnTemporaryScope;
  } else {
    text += sql::kSchemaScope + sql_literal_body(session.connection.get(), *relation.schema) +
            sql::kSchemaScopeEnd;
  }
  return text;
}

// Absent when the query failed or the relation does not exist (said on standard
// error); else the facts and the relation's oid.
std::optional<RelationFacts> read_facts(const ServerLink& link, const NamePattern& relation,
                                        const std::string& name, std::string& oid) {
  PgResult result = exec_internal_query(link, facts_query(link.session, relation).c_str());
  if (!result) return std::nullopt;
  if (PQntuples(result.get()) == 0) {
    if (!variable_get_bool(link.variables, Setting::Quiet))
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
  facts.row_security = is_true(PQgetvalue(row, 0, 6));
  facts.forced_row_security = is_true(PQgetvalue(row, 0, 7));
  facts.is_partition = is_true(PQgetvalue(row, 0, 8));
  facts.access_method = PQgetvalue(row, 0, 9);
  facts.tablespace = PQgetvalue(row, 0, 10);
  facts.partition_key = PQgetvalue(row, 0, 11);
  facts.partition_of = PQgetvalue(row, 0, 12);
  return facts;
}

// The comment follows the attribute query's eight columns.
constexpr int kCommentColumn = 8;

// Result columns are 0 name, 1 type, 2 not null, 3 has default, 4 column number and, only when
// verbose, 5 the comment. The oid is appended unescaped because it is the server's own output.
std::string attribute_query(const std::string& oid, bool verbose) {
  std::string text = sql::kAttributesHead;
  if (verbose) text += sql::kAttributesComment;
  text += sql::kAttributesFrom;
  text += oid;
  text += sql::kAttributesTail;
  return text;
}

// "(id * 2)" as "id * 2": the server writes an operator's expression in
// parentheses, and the clause has its own.
std::string without_outer_parentheses(const std::string& expression) {
  if (expression.size() < 2 || expression.front() != '(' || expression.back() != ')')
    return expression;
  int depth = 0;
  for (std::size_t at = 0; at + 1 < expression.size(); ++at) {
    if (expression[at] == '(') ++depth;
    if (expression[at] == ')' && --depth == 0) return expression;  // "(a) + (b)"
  }
  return expression.substr(1, expression.size() - 2);
}

// The column's collation when not its type's, "not null", and then its default,
// generated expression or identity; absent when the default query failed.
std::optional<std::string> column_modifier(const ServerLink& link, const PGresult* attributes,
                                           int row, const std::string& oid) {
  std::string modifier;
  const auto add = [&modifier](const std::string& part) {
    if (!modifier.empty()) modifier += ' ';
    modifier += part;
  };
  if (!PQgetisnull(attributes, row, 7))
    add(std::string("collate ") + PQgetvalue(attributes, row, 7));
  if (is_true(PQgetvalue(attributes, row, 2))) add("not null");
  const char identity = PQgetvalue(attributes, row, 5)[0];
  if (identity == 'a') add("generated always as identity");
  if (identity == 'd') add("generated by default as identity");
  if (is_true(PQgetvalue(attributes, row, 3))) {
    const std::string query =
        format_text(sql::kColumnDefault, oid.c_str(), PQgetvalue(attributes, row, 4));
    PgResult answer = exec_internal_query(link, query.c_str());
    if (!answer) return std::nullopt;
    // No row only when the default went away since the attribute query: nothing to show.
    if (PQntuples(answer.get()) > 0) {
      const std::string expression = PQgetvalue(answer.get(), 0, 0);
      if (PQgetvalue(attributes, row, 6)[0] == 's') {
        add("generated always as (" + without_outer_parentheses(expression) + ") stored");
      } else {
        add("default " + expression);
      }
    }
  }
  return modifier;
}

// Kinds whose columns may have defaults, constraints, collations.
bool has_modifier_column(char kind) {
  return kind == 'r' || kind == 'v' || kind == 'p' || kind == 'm' || kind == 'f';
}

// The access method line of an index; false when the query failed.
bool add_index_footer(const ServerLink& link, const std::string& oid,
                      std::vector<std::string>& lines) {
  PgResult answer = query_for(link, sql::kIndexMethod, oid);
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
  const std::string blanks(std::strlen(group.first_label), ' ');
  for (int row = 0; row < count; ++row) {
    const char* label = count == 1                     ? group.single_label
                        : row == 0                     ? group.first_label
                        : group.later_label != nullptr ? group.later_label
                                                       : blanks.c_str();
    // The labels are the program's; the values, content, in the client encoding.
    std::string line = content_from_sjis(label) + " " + group.value(answer, row);
    if (group.commas && row + 1 < count) line += ',';
    lines.push_back(std::move(line));
  }
}

bool group_wanted(FooterCondition condition, const RelationFacts& facts) {
  switch (condition) {
    case FooterCondition::HasIndex: return facts.has_index;
    case FooterCondition::HasChecks: return facts.checks != 0;
    case FooterCondition::HasRules: return facts.has_rules;
    case FooterCondition::HasTriggers: return facts.triggers != 0;
    case FooterCondition::Always: return true;
    case FooterCondition::Partitioned: return facts.kind == 'p';
    case FooterCondition::NotAPartition: return !facts.is_partition;
    case FooterCondition::NotPartitioned: return facts.kind != 'p';
    case FooterCondition::Foreign: return facts.kind == 'f';
  }
  return false;
}

// The groups of the relation, each looked up when wanted; false when a lookup failed.
bool add_footer_groups(const ServerLink& link, std::span<const FooterGroup> groups,
                       const RelationFacts& facts, const std::string& oid,
                       std::vector<std::string>& lines) {
  for (const FooterGroup& group : groups) {
    if (!group_wanted(group.condition, facts)) continue;
    PgResult answer = query_for(link, group.query, oid);
    if (!answer) return false;
    add_group_lines(answer.get(), group, lines);
  }
  return true;
}

void add_line(std::vector<std::string>& lines, const char* label, const std::string& value) {
  if (!value.empty()) lines.push_back(content_from_sjis(label) + " " + value);
}

void add_partition_lines(const RelationFacts& facts, std::vector<std::string>& lines) {
  add_line(lines, "パーティションの親:", facts.partition_of);
  add_line(lines, "パーティションキー:", facts.partition_key);
}

void add_row_security_line(const RelationFacts& facts, std::vector<std::string>& lines) {
  if (!facts.row_security && !facts.forced_row_security) return;
  add_line(lines, "行単位セキュリティ:",
           content_from_sjis(std::string(facts.row_security ? "有効" : "無効") +
                             (facts.forced_row_security ? " (テーブル所有者にも強制)" : "")));
}

void add_storage_lines(const RelationFacts& facts, std::vector<std::string>& lines) {
  add_line(lines, "アクセスメソッド:", facts.access_method);
  add_line(lines, "テーブルスペース:", facts.tablespace);
}

// A table's footers: what it is part of, its groups, row security right after
// the policies, then where it is kept.
bool add_table_footers(const ServerLink& link, const RelationFacts& facts, const std::string& oid,
                       std::vector<std::string>& lines) {
  const std::span<const FooterGroup> groups = kTableGroups;
  add_partition_lines(facts, lines);
  if (!add_footer_groups(link, groups.first(kRowSecurityAfter), facts, oid, lines)) return false;
  add_row_security_line(facts, lines);
  if (!add_footer_groups(link, groups.subspan(kRowSecurityAfter), facts, oid, lines)) return false;
  add_storage_lines(facts, lines);
  return true;
}

// The footers of each kind: the index's method, a view's definition, a
// sequence's parameters, or the groups of a table; false when a lookup failed.
bool add_footers(const ServerLink& link, const RelationFacts& facts, const std::string& oid,
                 const std::optional<std::string>& view_definition,
                 std::vector<std::string>& lines) {
  if (facts.kind == 'i' || facts.kind == 'I') return add_index_footer(link, oid, lines);
  if (view_definition) lines.push_back(content_from_sjis("ビューの定義：") + *view_definition);
  if (facts.kind == 'v') return true;
  if (facts.kind == 'm') {
    if (!add_footer_groups(link, kMaterializedViewGroups, facts, oid, lines)) return false;
    add_storage_lines(facts, lines);
    return true;
  }
  if (facts.kind == 'S') return add_footer_groups(link, kSequenceGroups, facts, oid, lines);
  if (facts.kind != 'r' && facts.kind != 'p' && facts.kind != 'f') return true;
  return add_table_footers(link, facts, oid, lines);
}

}  // namespace

namespace {

// What the title calls a relation of the kind.
std::string kind_words(char kind) {
  switch (kind) {
    case 'r': return "テーブル";
    case 'v': return "ビュー";
    case 'S': return "シーケンス";
    case 'i': return "インデックス";
    case 's': return "特殊なリレーション";
    case 'p': return "パーティションテーブル";
    case 'I': return "パーティションインデックス";
    case 'm': return "マテリアライズドビュー";
    case 'f': return "外部テーブル";
    case 'c': return "複合型";
    case 't': return "TOAST テーブル";
    // A kind of a later server: named by its catalog letter.
    default: return format_text("リレーション (種類 '%c')", kind);
  }
}

}  // namespace

// The name is content; the words around it are shown in its encoding.
std::string relation_title(char kind, const std::string& name) {
  return content_from_sjis(kind_words(kind)) + " \"" + name + "\"";
}

bool describe_relation(const CatalogAccess& access, const NamePattern& name, bool verbose) {
  NamePattern relation;
  relation.name = cut_to_identifier(access.link.session, name.name);
  if (name.schema) relation.schema = cut_to_identifier(access.link.session, *name.schema);
  // Titled and reported as it was looked up.
  const std::string shown =
      relation.schema ? *relation.schema + "." + relation.name : relation.name;

  std::string oid;
  const std::optional<RelationFacts> facts = read_facts(access.link, relation, shown, oid);
  if (!facts) return false;
  const bool with_modifier = has_modifier_column(facts->kind);

  std::vector<const char*> headers{"Attribute", "Type"};
  if (with_modifier) headers.push_back("Modifier");
  if (verbose) headers.push_back("Description");
  headers.push_back(nullptr);
  const std::size_t column_count = headers.size() - 1;

  // The Attribute, Type and Description cells point into this result until printed.
  PgResult attributes = exec_internal_query(access.link, attribute_query(oid, verbose).c_str());
  if (!attributes) return false;

  std::optional<std::string> view_definition;
  if (facts->has_rules) {
    PgResult view = query_for(access.link, sql::kViewDefinition, oid);
    if (!view) return false;
    if (PQntuples(view.get()) > 0) view_definition = PQgetvalue(view.get(), 0, 0);
  }

  const int rows = PQntuples(attributes.get());
  std::vector<std::string> modifiers;
  if (with_modifier) {
    modifiers.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
      std::optional<std::string> modifier =
          column_modifier(access.link, attributes.get(), row, oid);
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
    if (verbose) cells.push_back(PQgetvalue(attributes.get(), row, kCommentColumn));
  }
  cells.push_back(nullptr);

  std::vector<std::string> footer_lines;
  if (!add_footers(access.link, *facts, oid, view_definition, footer_lines)) return false;
  std::vector<const char*> footers;
  for (const std::string& line : footer_lines) footers.push_back(line.c_str());
  footers.push_back(nullptr);

  QueryFormatOptions options = access.print_options;
  options.title = relation_title(facts->kind, shown);
  const ConsoleContentScope content;
  return query_output_written(
      access.link.reporter,
      render_table(options.title->c_str(), headers.data(), cells.data(),
                   footer_lines.empty() ? nullptr : footers.data(), "llll", options.table,
                   query_table_output(access.output, access.run, access.link.session)));
}

bool describe_matching_relations(const CatalogAccess& access, const NamePattern& pattern,
                                 bool verbose) {
  std::string query =
      "SELECT n.nspname, c.relname FROM pg_catalog.pg_class c\n"
      "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace\n"
      "WHERE true\n" +
      schema_scope_filter(access.link.session, &pattern, "pg_catalog.pg_table_is_visible(c.oid)");
  if (restricts_names(&pattern))
    query += "  AND c.relname ~ '^" +
             name_pattern_literal(access.link.session, pattern.name_match) + "'\n";
  query += "ORDER BY 1, 2";
  PgResult matches = exec_internal_query(access.link, query.c_str());
  if (!matches) return false;
  const int rows = PQntuples(matches.get());
  if (rows == 0) {
    if (!variable_get_bool(access.link.variables, Setting::Quiet))
      std::fprintf(stderr, "\"%s\" に当てはまるリレーションはありません。\n",
                   pattern.typed.c_str());
    return false;
  }
  bool all_described = true;
  for (int row = 0; row < rows; ++row) {
    // Each by its own name, schema-qualified when the pattern named schemas.
    NamePattern relation;
    if (pattern.schema) relation.schema = PQgetvalue(matches.get(), row, 0);
    relation.name = PQgetvalue(matches.get(), row, 1);
    all_described = describe_relation(access, relation, verbose) && all_described;
  }
  return all_described;
}
