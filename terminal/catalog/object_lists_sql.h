#pragma once
// The catalog queries of \da \df \dT \do \l \z \dd, in the order they are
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

// aggname and aggbasetype are gone: the name comes from pg_proc, and the
// argument types stand for the base type, none meaning any input at all.
inline constexpr const char kAggregatesTyped[] =
    "SELECT n.nspname AS \"Schema\", p.proname AS \"Name\","
    " oidvectortypes(p.proargtypes) AS \"Type\",\n"
    "  obj_description(p.oid) as \"Description\"\n"
    "FROM pg_aggregate a, pg_proc p, pg_namespace n\n"
    "WHERE a.aggfnoid = p.oid AND p.pronamespace = n.oid AND p.pronargs <> 0\n";
inline constexpr const char kAggregatesFilter[] = "  AND p.proname ~ '^";
inline constexpr const char kAggregatesUntyped[] =
    "UNION\n"
    "SELECT n.nspname AS \"Schema\", p.proname AS \"Name\", '(all types)' as \"Type\",\n"
    "  obj_description(p.oid) as \"Description\"\n"
    "FROM pg_aggregate a, pg_proc p, pg_namespace n\n"
    "WHERE a.aggfnoid = p.oid AND p.pronamespace = n.oid AND p.pronargs = 0\n";
inline constexpr const char kAggregatesOrder[] = "ORDER BY \"Schema\", \"Name\", \"Type\"";

// Aggregates also sit in pg_proc; they belong to \da, not here.
inline constexpr const char kFunctionsHead[] =
    "SELECT n.nspname as \"Schema\", format_type(p.prorettype, NULL) as \"Result\","
    " p.proname as \"Function\",\n"
    "       oidvectortypes(p.proargtypes) as \"Arguments\"";
inline constexpr const char kFunctionsVerbose[] =
    ",\n       u.usename as \"Owner\", l.lanname as \"Language\", p.prosrc as \"Source\",\n"
    "       obj_description(p.oid) as \"Description\""
    "\nFROM pg_proc p,  pg_language l, pg_user u, pg_namespace n\n"
    "WHERE p.prolang = l.oid AND p.proowner = u.usesysid AND p.pronamespace = n.oid\n"
    "  AND p.prorettype <> 0 and (pronargs = 0 or oidvectortypes(p.proargtypes) <> '')\n"
    "  AND p.prokind <> 'a'\n";
inline constexpr const char kFunctionsPlain[] =
    "\nFROM pg_proc p, pg_namespace n\n"
    "WHERE p.pronamespace = n.oid AND p.prorettype <> 0 and (pronargs = 0 or "
    "oidvectortypes(p.proargtypes) <> '')\n"
    "  AND p.prokind <> 'a'\n";
inline constexpr const char kFunctionsFilter[] = "  AND p.proname ~ '^";
inline constexpr const char kFunctionsOrder[] =
    "ORDER BY \"Schema\", \"Function\", \"Result\", \"Arguments\"";

inline constexpr const char kTypesHead[] =
    "SELECT n.nspname AS \"Schema\", format_type(t.oid, NULL) AS \"Type\"";
inline constexpr const char kTypesVerbose[] =
    ",\n  t.typname AS \"Internal name\""
    ",\n  (CASE WHEN t.typlen = -1 THEN 'var'::text ELSE t.typlen::text END) as \"Size\"";
inline constexpr const char kTypesDescription[] = ",\n  obj_description(t.oid) as \"Description\"";
inline constexpr const char kTypesFrom[] =
    "\nFROM pg_type t, pg_namespace n\n"
    "WHERE t.typnamespace = n.oid AND t.typrelid = 0 AND t.typname !~ '^_.*'\n";
// The pattern goes in twice: it may start either the SQL name or the internal name.
inline constexpr const char kTypesFilter[] = "  AND (format_type(t.oid, NULL) ~ '^";
inline constexpr const char kTypesFilterMiddle[] = "' OR t.typname ~ '^";
inline constexpr const char kTypesFilterEnd[] = "')";
inline constexpr const char kTypesOrder[] = "\nORDER BY \"Schema\", \"Type\";";

// RegprocToOid is gone: oprcode casts to oid.
inline constexpr const char kOperatorsBinary[] =
    "SELECT n.nspname AS \"Schema\", o.oprname AS \"Op\",\n"
    "       format_type(o.oprleft, NULL) AS \"Left arg\",\n"
    "       format_type(o.oprright, NULL) AS \"Right arg\",\n"
    "       format_type(p.prorettype, NULL) AS \"Result\",\n"
    "       obj_description(p.oid) as \"Description\"\n"
    "FROM   pg_proc p, pg_operator o, pg_namespace n\n"
    "WHERE  o.oprcode::oid = p.oid AND o.oprnamespace = n.oid AND\n"
    "       p.pronargs = 2\n";
inline constexpr const char kOperatorsBinaryFilter[] = "  AND o.oprname = '";
inline constexpr const char kOperatorsPrefix[] =
    "\nUNION\n\n"
    "SELECT n.nspname AS \"Schema\", o.oprname as \"Op\",\n"
    "       ''::name AS \"Left arg\",\n"
    "       format_type(o.oprright, NULL) AS \"Right arg\",\n"
    "       format_type(o.oprresult, NULL) AS \"Result\",\n"
    "       obj_description(p.oid) as \"Description\"\n"
    "FROM   pg_operator o, pg_proc p, pg_namespace n\n"
    "WHERE  o.oprcode::oid = p.oid AND o.oprnamespace = n.oid AND\n"
    "       o.oprkind = 'l'\n";
inline constexpr const char kOperatorsUnaryFilter[] = "AND o.oprname = '";
inline constexpr const char kOperatorsPostfix[] =
    "\nUNION\n\n"
    "SELECT n.nspname AS \"Schema\", o.oprname  as \"Op\",\n"
    "       format_type(o.oprleft, NULL) AS \"Left arg\",\n"
    "       ''::name AS \"Right arg\",\n"
    "       format_type(o.oprresult, NULL) AS \"Result\",\n"
    "       obj_description(p.oid) as \"Description\"\n"
    "FROM   pg_operator o, pg_proc p, pg_namespace n\n"
    "WHERE  o.oprcode::oid = p.oid AND o.oprnamespace = n.oid AND\n"
    "       o.oprkind = 'r'\n";
inline constexpr const char kOperatorsOrder[] =
    "\nORDER BY \"Schema\", \"Op\", \"Left arg\", \"Right arg\", \"Result\"";

inline constexpr const char kDatabasesOwnedHead[] =
    "SELECT pg_database.datname as \"Database\",\n"
    "       pg_user.usename as \"Owner\"";
inline constexpr const char kDatabasesEncoding[] =
    ",\n       pg_encoding_to_char(pg_database.encoding) as \"Encoding\"";
// Database comments are shared objects: obj_description does not see them.
inline constexpr const char kDatabasesDescription[] =
    ",\n       shobj_description(pg_database.oid, 'pg_database') as \"Description\"\n";
inline constexpr const char kDatabasesOwnedFrom[] =
    "FROM pg_database, pg_user\n"
    "WHERE pg_database.datdba = pg_user.usesysid\n"
    "\nUNION\n\n";
inline constexpr const char kDatabasesOrphanHead[] =
    "SELECT pg_database.datname as \"Database\",\n"
    "       NULL as \"Owner\"";
inline constexpr const char kDatabasesOrphanFrom[] =
    "FROM pg_database\n"
    "WHERE pg_database.datdba NOT IN (SELECT usesysid FROM pg_user)\n"
    "ORDER BY \"Database\"";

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

// Schemas: temporary ones of other connections are theirs alone; without a
// pattern the server's own (pg_*, information_schema) stay out, as \d keeps
// to the user's relations.
inline constexpr const char kSchemasHead[] = "SELECT n.nspname AS \"Name\", r.rolname AS \"Owner\"";
inline constexpr const char kSchemasDescription[] =
    ",\n  obj_description(n.oid, 'pg_namespace') AS \"Description\"";
inline constexpr const char kSchemasFrom[] =
    "\nFROM pg_namespace n LEFT JOIN pg_roles r ON r.oid = n.nspowner\n"
    "WHERE (n.nspname !~ '^pg_(toast_)?temp_' OR n.oid = pg_my_temp_schema())\n";
inline constexpr const char kSchemasUserOnly[] =
    "  AND n.nspname !~ '^pg_' AND n.nspname <> 'information_schema'\n";
inline constexpr const char kSchemasFilter[] = "  AND n.nspname ~ '^";
inline constexpr const char kSchemasOrder[] = "ORDER BY \"Name\"";

// Roles with their attributes in the words of CREATE ROLE (only those that
// differ from its defaults) and the roles they are members of. Role comments
// are shared objects, as database comments are.
inline constexpr const char kRolesHead[] =
    "SELECT r.rolname AS \"Role\",\n"
    "  concat_ws(', ',\n"
    "    CASE WHEN r.rolsuper THEN 'SUPERUSER' END,\n"
    "    CASE WHEN r.rolcreaterole THEN 'CREATEROLE' END,\n"
    "    CASE WHEN r.rolcreatedb THEN 'CREATEDB' END,\n"
    "    CASE WHEN NOT r.rolcanlogin THEN 'NOLOGIN' END,\n"
    "    CASE WHEN NOT r.rolinherit THEN 'NOINHERIT' END,\n"
    "    CASE WHEN r.rolreplication THEN 'REPLICATION' END,\n"
    "    CASE WHEN r.rolbypassrls THEN 'BYPASSRLS' END,\n"
    "    CASE WHEN r.rolconnlimit >= 0 THEN 'CONNECTION LIMIT ' || r.rolconnlimit END,\n"
    "    CASE WHEN r.rolvaliduntil IS NOT NULL THEN 'VALID UNTIL ' || r.rolvaliduntil END)"
    " AS \"Attributes\",\n"
    "  array_to_string(ARRAY(SELECT b.rolname FROM pg_auth_members m"
    " JOIN pg_roles b ON b.oid = m.roleid\n"
    "    WHERE m.member = r.oid ORDER BY b.rolname), ', ') AS \"Member of\"";
inline constexpr const char kRolesDescription[] =
    ",\n  shobj_description(r.oid, 'pg_authid') AS \"Description\"";
inline constexpr const char kRolesFrom[] = "\nFROM pg_roles r\n";
// The server's predefined roles (pg_*) only when a pattern asks for them.
inline constexpr const char kRolesUserOnly[] = "WHERE r.rolname !~ '^pg_'\n";
inline constexpr const char kRolesFilter[] = "WHERE r.rolname ~ '^";
inline constexpr const char kRolesOrder[] = "ORDER BY \"Role\"";

}  // namespace object_lists_sql
