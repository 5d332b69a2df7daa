/*
 * Compares the SQL text that catalog_list_query makes from a CatalogList with the text expected,
 * using a default session, so nothing is sent to a server. A made-up row shows how the pattern and
 * the verbose and system flags shape the query, and two real rows show how names are matched. The
 * version message is tested on its own. The last test walks the rows reached from the command
 * table and checks the shape that filling them relies on.
 */
#include "terminal/catalog/catalog_list.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "terminal/catalog/list_rows.h"
#include "terminal/commands/command_table.h"
#include "terminal/core/terminal_state.h"

namespace {

// Without a connection the literals are escaped by doubling quotes alone.
ServerSession no_connection() { return {}; }

// "{+, b}" is kept only when verbose and "{-, c}" only when not. {filter} stands in both halves of
// the UNION, so the tests can see that each half gets the conditions.
constexpr CatalogList kSample{
    "一覧",
    "もの",
    "SELECT a{+, b}{-, c} FROM t x, pg_namespace n WHERE x.ns = n.oid\n{filter}UNION\n"
    "SELECT a FROM u WHERE true\n{filter}ORDER BY 1",
    "x.name",
    nullptr,
    "seen(x.oid)",
    SystemObjects::HiddenWithoutS,
    "x.own",
    100000};

// A pattern without wildcards: its expressions are its text.
NamePattern pattern(std::optional<std::string> schema, std::string name) {
  NamePattern parsed;
  parsed.schema = schema;
  parsed.schema_match = schema;
  parsed.name = name;
  parsed.name_match = name;
  parsed.typed = (schema ? *schema + "." : "") + name;
  return parsed;
}

TEST(CatalogList, FillsItsPlaceholders) {
  ServerSession session = no_connection();
  const NamePattern named = pattern(std::nullopt, "ab'c");
  const NamePattern in_schema = pattern("s", "");
  struct Case {
    const char* what;
    const NamePattern* pattern;
    bool verbose;
    bool system;
    const char* filter;
    const char* columns;
  };
  // A name adds its condition to the usual two. A schema replaces them: in_schema has an empty
  // name, so neither seen(...) nor NOT (x.own) is left, only the schema match and the rule that
  // leaves out other sessions' temporary schemas.
  const Case cases[] = {
      {"plain, no pattern", nullptr, false, false, "  AND seen(x.oid)\n  AND NOT (x.own)\n",
       "SELECT a, c"},
      {"verbose", nullptr, true, false, "  AND seen(x.oid)\n  AND NOT (x.own)\n", "SELECT a, b"},
      {"S keeps the server's own", nullptr, false, true, "  AND seen(x.oid)\n", "SELECT a, c"},
      {"a name", &named, false, false,
       "  AND seen(x.oid)\n  AND NOT (x.own)\n  AND x.name ~ '^ab''c'\n", "SELECT a, c"},
      {"a schema alone", &in_schema, false, false,
       "  AND n.nspname ~ '^(s)$'\n"
       "  AND (n.nspname !~ '^pg_(toast_)?temp_' OR n.oid = pg_my_temp_schema())\n",
       "SELECT a, c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string filter = c.filter;
    EXPECT_EQ(catalog_list_query(session, kSample, c.pattern, c.verbose, c.system),
              std::string(c.columns) + " FROM t x, pg_namespace n WHERE x.ns = n.oid\n" + filter +
                  "UNION\nSELECT a FROM u WHERE true\n" + filter + "ORDER BY 1");
  }
}

TEST(CatalogList, MatchesEitherNameColumnOrTheWholeName) {
  ServerSession session = no_connection();
  const NamePattern typed = pattern(std::nullopt, "in");
  // A type is found by either of its two name expressions, so the pair needs its own parentheses
  // beside the other AND conditions. An operator's name is compared whole with =.
  EXPECT_NE(catalog_list_query(session, list_rows::kTypes, &typed, false, false)
                .find("  AND (format_type(t.oid, NULL) ~ '^in' OR t.typname ~ '^in')\n"),
            std::string::npos);
  EXPECT_NE(catalog_list_query(session, list_rows::kOperators, &typed, false, false)
                .find("  AND o.oprname = 'in'\n"),
            std::string::npos);
}

TEST(CatalogList, SaysWhenTheServerHasNoSuchObjects) {
  EXPECT_EQ(unavailable_list_message(kSample, 90600),
            "このサーバ (バージョン 9.6) にはものがありません (10.0 以降にあります)。\n");
  EXPECT_EQ(unavailable_list_message(list_rows::kExtendedStatistics, 130004),
            "このサーバ (バージョン 13.4) には拡張統計情報がありません (14.0 以降にあります)。\n");
  // The bound is inclusive: 100000 is the row's own minimum version, so there is no message.
  EXPECT_EQ(unavailable_list_message(kSample, 100000), "");
  EXPECT_EQ(unavailable_list_message(kSample, 150002), "");
  // Not connected: the query says what is wrong.
  EXPECT_EQ(unavailable_list_message(kSample, 0), "");
}

// Every list row of the command table: its placeholders close, each {filter}
// follows a WHERE, and a list in schemas has the namespace row n.
TEST(CatalogList, EveryRowIsWellFormed) {
  ServerSession session = no_connection();
  // The set holds pointers, so a list shared by several commands is checked once.
  std::set<const CatalogList*> lists{&list_rows::kDatabases};
  for (const CommandEntry& entry : command_table_rows())
    if (entry.list != nullptr) lists.insert(entry.list);
  // Guards against a loop that passes because it found next to nothing to check.
  EXPECT_GE(lists.size(), 30u);
  for (const CatalogList* list : lists) {
    SCOPED_TRACE(list->title);
    const std::string text = list->query;
    for (std::size_t at = text.find("{filter"); at != std::string::npos;
         at = text.find("{filter", at + 1)) {
      const std::size_t where = text.rfind("WHERE", at);
      ASSERT_NE(where, std::string::npos);
      // The next SELECT is the same seen from the WHERE and from the {filter} only if no SELECT
      // lies between them, so both belong to one query. In the last half both searches give npos,
      // which is equal too.
      EXPECT_EQ(text.find("SELECT", where), text.find("SELECT", at)) << "no WHERE before {filter}";
    }
    for (const bool verbose : {false, true}) {
      const std::string query = catalog_list_query(session, *list, nullptr, verbose, true);
      EXPECT_EQ(query.find('{'), std::string::npos) << query;
      EXPECT_EQ(query.find('}'), std::string::npos) << query;
    }
    if (in_schemas(*list)) {
      EXPECT_NE(text.find("pg_namespace n"), std::string::npos);
    }
    // A list that does not simply show system objects needs a condition to tell them apart, and
    // one that does must not carry any.
    EXPECT_EQ(list->system_condition == nullptr, list->system_objects == SystemObjects::Listed);
  }
}

}  // namespace
