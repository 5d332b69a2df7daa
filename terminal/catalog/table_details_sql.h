#pragma once
// The catalog queries of \d name. "%s" takes the relation name as an escaped
// literal unless said otherwise.
//
// The server has schemas: a bare name may belong to several relations (a user
// table "views" beside information_schema.views), so every lookup by name keeps
// to the relation the search path finds, with pg_table_is_visible.

namespace table_details_sql {

// reltriggers is gone; relhastriggers says whether any trigger may exist, which
// is all the count was used for.
inline constexpr const char kFacts[] =
    "SELECT relhasindex, relkind, relchecks, relhastriggers::integer AS reltriggers, relhasrules\n"
    "FROM pg_class WHERE relname='%s' AND pg_table_is_visible(oid)";

// pg_attribute has no oid, column comments come from col_description; dropped
// columns stay in pg_attribute and are left out.
inline constexpr const char kAttributesHead[] =
    "SELECT a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, a.atthasdef, a.attnum";
inline constexpr const char kAttributesComment[] = ", col_description(a.attrelid, a.attnum)";
inline constexpr const char kAttributesFrom[] =
    "\nFROM pg_class c, pg_attribute a\nWHERE c.relname = '";
inline constexpr const char kAttributesTail[] =
    "'\n  AND a.attnum > 0 AND a.attrelid = c.oid AND NOT a.attisdropped"
    " AND pg_table_is_visible(c.oid)\nORDER BY a.attnum";

// pg_views carries a schema name, not an oid; the definition is what pg_views
// itself shows, taken for the visible view.
inline constexpr const char kViewDefinition[] =
    "SELECT pg_get_viewdef(c.oid) AS definition FROM pg_class c\n"
    "WHERE c.relname = '%s' AND c.relkind = 'v' AND pg_table_is_visible(c.oid)";

// pg_attrdef.adsrc is gone: the source text is rebuilt with pg_get_expr. The
// second "%s" takes the column number.
inline constexpr const char kColumnDefault[] =
    "SELECT substring(pg_get_expr(d.adbin, d.adrelid) for 128) FROM pg_attrdef d, pg_class c\n"
    "WHERE c.relname = '%s' AND c.oid = d.adrelid AND d.adnum = %s"
    " AND pg_table_is_visible(c.oid)";

inline constexpr const char kIndexMethod[] =
    "SELECT i.indisunique, i.indisprimary, a.amname\n"
    "FROM pg_index i, pg_class c, pg_am a\n"
    "WHERE i.indexrelid = c.oid AND c.relname = '%s' AND c.relam = a.oid"
    " AND pg_table_is_visible(c.oid)";

inline constexpr const char kIndexNames[] =
    "SELECT c2.relname\n"
    "FROM pg_class c, pg_class c2, pg_index i\n"
    "WHERE c.relname = '%s' AND c.oid = i.indrelid AND i.indexrelid = c2.oid"
    " AND pg_table_is_visible(c.oid)\n"
    "ORDER BY c2.relname";

// pg_relcheck is gone: check constraints are the 'c' rows of pg_constraint,
// their source text rebuilt with pg_get_expr.
inline constexpr const char kCheckConstraints[] =
    "SELECT pg_get_expr(r.conbin, r.conrelid) AS rcsrc\n"
    "FROM pg_constraint r, pg_class c\n"
    "WHERE c.relname='%s' AND c.oid = r.conrelid AND r.contype = 'c'"
    " AND pg_table_is_visible(c.oid)";

inline constexpr const char kRuleNames[] =
    "SELECT r.rulename\n"
    "FROM pg_rewrite r, pg_class c\n"
    "WHERE c.relname='%s' AND c.oid = r.ev_class AND pg_table_is_visible(c.oid)";

inline constexpr const char kTriggerNames[] =
    "SELECT t.tgname\n"
    "FROM pg_trigger t, pg_class c\n"
    "WHERE c.relname='%s' AND c.oid = t.tgrelid AND pg_table_is_visible(c.oid)";

}  // namespace table_details_sql
