#pragma once
// The catalog queries of \d name. The facts query finds the relation by its
// name; every later one takes its oid for "%s" unless said otherwise.
//
// The server has schemas: a bare name may belong to several relations (a user
// table "views" beside information_schema.views), so a lookup by a bare name
// keeps to the relation the search path finds, with pg_table_is_visible; a
// name with a schema part keeps to that schema.

namespace table_details_sql {

// reltriggers is gone; relhastriggers says whether any trigger may exist, which
// is all the count was used for.
// The name as an escaped literal follows, then one of the scopes below.
inline constexpr const char kFacts[] =
    "SELECT relhasindex, relkind, relchecks, relhastriggers::integer AS reltriggers, relhasrules,"
    " oid\n"
    "FROM pg_class WHERE relname='";
inline constexpr const char kVisibleScope[] = "' AND pg_table_is_visible(oid)";
// The schema name as an escaped literal follows, then kSchemaScopeEnd.
inline constexpr const char kSchemaScope[] =
    "' AND relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = '";
inline constexpr const char kSchemaScopeEnd[] = "')";
// pg_temp stands for this session's own temporary schema, as in the server's names.
inline constexpr const char kOwnTemporaryScope[] = "' AND relnamespace = pg_my_temp_schema()";

// pg_attribute has no oid, column comments come from col_description; dropped
// columns stay in pg_attribute and are left out.
inline constexpr const char kAttributesHead[] =
    "SELECT a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, a.atthasdef, a.attnum";
inline constexpr const char kAttributesComment[] = ", col_description(a.attrelid, a.attnum)";
inline constexpr const char kAttributesFrom[] = "\nFROM pg_attribute a\nWHERE a.attrelid = ";
inline constexpr const char kAttributesTail[] =
    "\n  AND a.attnum > 0 AND NOT a.attisdropped\nORDER BY a.attnum";

// pg_views carries a schema name, not an oid; the definition is what pg_views
// itself shows, taken for the relation found.
inline constexpr const char kViewDefinition[] =
    "SELECT pg_get_viewdef(c.oid) AS definition FROM pg_class c\n"
    "WHERE c.oid = %s AND c.relkind = 'v'";

// pg_attrdef.adsrc is gone: the source text is rebuilt with pg_get_expr. The
// second "%s" takes the column number.
inline constexpr const char kColumnDefault[] =
    "SELECT substring(pg_get_expr(d.adbin, d.adrelid) for 128) FROM pg_attrdef d\n"
    "WHERE d.adrelid = %s AND d.adnum = %s";

inline constexpr const char kIndexMethod[] =
    "SELECT i.indisunique, i.indisprimary, a.amname\n"
    "FROM pg_index i, pg_class c, pg_am a\n"
    "WHERE i.indexrelid = c.oid AND c.oid = %s AND c.relam = a.oid";

inline constexpr const char kIndexNames[] =
    "SELECT c2.relname\n"
    "FROM pg_class c, pg_class c2, pg_index i\n"
    "WHERE c.oid = %s AND c.oid = i.indrelid AND i.indexrelid = c2.oid\n"
    "ORDER BY c2.relname";

// pg_relcheck is gone: check constraints are the 'c' rows of pg_constraint,
// their source text rebuilt with pg_get_expr.
inline constexpr const char kCheckConstraints[] =
    "SELECT pg_get_expr(r.conbin, r.conrelid) AS rcsrc\n"
    "FROM pg_constraint r, pg_class c\n"
    "WHERE c.oid = %s AND c.oid = r.conrelid AND r.contype = 'c'";

inline constexpr const char kRuleNames[] =
    "SELECT r.rulename\n"
    "FROM pg_rewrite r, pg_class c\n"
    "WHERE c.oid = %s AND c.oid = r.ev_class";

inline constexpr const char kTriggerNames[] =
    "SELECT t.tgname\n"
    "FROM pg_trigger t, pg_class c\n"
    "WHERE c.oid = %s AND c.oid = t.tgrelid";

}  // namespace table_details_sql
