#pragma once
// The catalog queries of \z and \dd, in the order they are
// assembled. A filter is an opening text followed by the pattern as an escaped
// literal and `filter_end`.
//
// The server keeps aggregates in pg_proc (prokind 'a'), with pg_aggregate only
// pointing at them (aggfnoid); regproc values cast to oid directly; column
// comments share the table's objoid and differ by objsubid; database comments
// live in pg_shdescription.

namespace object_lists_sql {

inline constexpr const char kFilterEnd[] = "'\n";

// What the search path shows of each kind, when the pattern names no schema;
// the namespace row of every SELECT that has one is n.
inline constexpr const char kFunctionVisible[] = "pg_function_is_visible(p.oid)";
inline constexpr const char kTypeVisible[] = "pg_type_is_visible(t.oid)";
inline constexpr const char kOperatorVisible[] = "pg_operator_is_visible(o.oid)";
inline constexpr const char kRelationVisible[] = "pg_table_is_visible(c.oid)";

inline constexpr const char kPermissionsHead[] =
    "SELECT n.nspname as \"Schema\", relname as \"Relation\",\n"
    "       relacl as \"Access permissions\"\n"
    "FROM   pg_class c, pg_namespace n\n"
    "WHERE  c.relnamespace = n.oid AND relkind in ('r', 'v', 'S')\n";
// As \d does: the server's own relations carry names that begin with pg_, and
// its information_schema ones plain names; a pattern that names a schema lists
// what it names.
inline constexpr const char kPermissionsUserOnly[] =
    "  AND relname !~ '^pg_'\n"
    "  AND relnamespace not in (select oid from pg_namespace where nspname = "
    "'information_schema')\n";
inline constexpr const char kPermissionsFilter[] = "  AND relname ~ '^";
inline constexpr const char kPermissionsOrder[] = "ORDER BY n.nspname, relname";

struct CommentSource {
  const char* select;
  const char* visible;  // what the search path shows of the kind
  const char* filter;
};

// The relation's kind is a "char", which || only takes as text; a column
// comment carries its column number in objsubid and is not the table's. Rules
// and triggers are in the schema of their relation.
inline constexpr CommentSource kCommentSources[] = {
    {"SELECT DISTINCT n.nspname as \"Schema\", p.proname::text as \"Name\","
     " 'aggregate'::text as \"Object\", d.description as \"Description\"\n"
     "FROM pg_aggregate a, pg_proc p, pg_description d, pg_namespace n\n"
     "WHERE a.aggfnoid = p.oid AND p.oid = d.objoid AND p.pronamespace = n.oid\n",
     kFunctionVisible, "  AND p.proname ~ '^"},
    {"SELECT DISTINCT n.nspname as \"Schema\", p.proname::text as \"Name\","
     " 'function'::text as \"Object\", d.description as \"Description\"\n"
     "FROM pg_proc p, pg_description d, pg_namespace n\n"
     "WHERE p.oid = d.objoid AND (p.pronargs = 0 or oidvectortypes(p.proargtypes) != '')"
     " AND p.prokind <> 'a' AND p.pronamespace = n.oid\n",
     kFunctionVisible, "  AND p.proname ~ '^"},
    {"SELECT DISTINCT n.nspname as \"Schema\", o.oprname::text as \"Name\","
     " 'operator'::text as \"Object\", d.description as \"Description\"\n"
     "FROM pg_operator o, pg_description d, pg_namespace n\n"
     "WHERE o.oprcode::oid = d.objoid AND o.oprnamespace = n.oid\n",
     kOperatorVisible, "  AND o.oprname = '"},
    {"SELECT DISTINCT n.nspname as \"Schema\", format_type(t.oid, NULL) as \"Name\","
     " 'type'::text as \"Object\", d.description as \"Description\"\n"
     "FROM pg_type t, pg_description d, pg_namespace n\n"
     "WHERE t.oid = d.objoid AND t.typnamespace = n.oid\n",
     kTypeVisible, "  AND t.typname ~ '^"},
    {"SELECT DISTINCT n.nspname as \"Schema\", c.relname::text as \"Name\","
     " 'relation'::text||'('||c.relkind::text||')' as \"Object\","
     " d.description as \"Description\"\n"
     "FROM pg_class c, pg_description d, pg_namespace n\n"
     "WHERE c.oid = d.objoid AND d.objsubid = 0 AND c.relnamespace = n.oid\n",
     kRelationVisible, "  AND c.relname ~ '^"},
    {"SELECT DISTINCT n.nspname as \"Schema\", r.rulename::text as \"Name\","
     " 'rule'::text as \"Object\", d.description as \"Description\"\n"
     "FROM pg_rewrite r, pg_description d, pg_class c, pg_namespace n\n"
     "WHERE r.oid = d.objoid AND r.rulename !~ '^_RET' AND r.ev_class = c.oid"
     " AND c.relnamespace = n.oid\n",
     kRelationVisible, "  AND r.rulename ~ '^"},
    {"SELECT DISTINCT n.nspname as \"Schema\", t.tgname::text as \"Name\","
     " 'trigger'::text as \"Object\", d.description as \"Description\"\n"
     "FROM pg_trigger t, pg_description d, pg_class c, pg_namespace n\n"
     "WHERE t.oid = d.objoid AND t.tgrelid = c.oid AND c.relnamespace = n.oid\n",
     kRelationVisible, "  AND t.tgname ~ '^"},
};
inline constexpr const char kCommentSourcesJoint[] = "\nUNION ALL\n\n";
inline constexpr const char kCommentsOrder[] = "\nORDER BY \"Schema\", \"Name\"";

}  // namespace object_lists_sql
