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
// is all the count was used for. After the five facts of old and the oid:
// row security, whether it is a partition, the access method and tablespace
// when not the default ones, the partition key, and a partition's parent and bound.
// The name as an escaped literal follows, then one of the scopes below.
inline constexpr const char kFacts[] =
    R"sql(SELECT relhasindex, relkind, relchecks, relhastriggers::integer AS reltriggers, relhasrules,
 oid, relrowsecurity, relforcerowsecurity, relispartition,
 (SELECT amname FROM pg_am WHERE oid = relam AND amname <> 'heap' AND relkind IN ('r', 'm')),
 (SELECT spcname FROM pg_tablespace WHERE oid = reltablespace),
 CASE WHEN relkind = 'p' THEN pg_get_partkeydef(oid) END,
 CASE WHEN relispartition THEN (SELECT inhparent::regclass::text FROM pg_inherits
   WHERE inhrelid = pg_class.oid) || ' ' || pg_get_expr(relpartbound, oid, true) END
FROM pg_class WHERE relname=')sql";
inline constexpr const char kVisibleScope[] = "' AND pg_table_is_visible(oid)";
// The schema name as an escaped literal follows, then kSchemaScopeEnd.
inline constexpr const char kSchemaScope[] =
    "' AND relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = '";
inline constexpr const char kSchemaScopeEnd[] = "')";
// pg_temp stands for this session's own temporary schema, as in the server's names.
inline constexpr const char kOwnTemporaryScope[] = "' AND relnamespace = pg_my_temp_schema()";

// pg_attribute has no oid, column comments come from col_description; dropped
// columns stay in pg_attribute and are left out. After the five of old
// columns: identity, generated, and the collation when it is not the type's.
inline constexpr const char kAttributesHead[] =
    "SELECT a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, a.atthasdef, a.attnum,"
    " a.attidentity, a.attgenerated,\n"
    " (SELECT quote_ident(l.collname) FROM pg_collation l, pg_type t WHERE l.oid = a.attcollation"
    " AND t.oid = a.atttypid AND a.attcollation <> t.typcollation)";
inline constexpr const char kAttributesComment[] = ", col_description(a.attrelid, a.attnum)";
inline constexpr const char kAttributesFrom[] = "\nFROM pg_attribute a\nWHERE a.attrelid = ";
inline constexpr const char kAttributesTail[] =
    "\n  AND a.attnum > 0 AND NOT a.attisdropped\nORDER BY a.attnum";

// pg_views carries a schema name, not an oid; the definition is what pg_views
// itself shows, taken for the relation found (a materialized view has one too).
inline constexpr const char kViewDefinition[] =
    "SELECT pg_get_viewdef(c.oid) AS definition FROM pg_class c\n"
    "WHERE c.oid = %s AND c.relkind IN ('v', 'm')";

// pg_attrdef.adsrc is gone: the source text is rebuilt with pg_get_expr. The
// second "%s" takes the column number. A generated column's expression is its default.
inline constexpr const char kColumnDefault[] =
    "SELECT substring(pg_get_expr(d.adbin, d.adrelid) for 128) FROM pg_attrdef d\n"
    "WHERE d.adrelid = %s AND d.adnum = %s";

inline constexpr const char kIndexMethod[] =
    "SELECT i.indisunique, i.indisprimary, a.amname\n"
    "FROM pg_index i, pg_class c, pg_am a\n"
    "WHERE i.indexrelid = c.oid AND c.oid = %s AND c.relam = a.oid";

// The name, what the index is (primary key, unique or exclusion constraint, a
// unique index), its method and columns or expressions and a partial index's
// WHERE (what pg_get_indexdef writes after USING), and whether it is usable.
inline constexpr const char kIndexNames[] =
    R"sql(SELECT c2.relname, i.indisprimary, i.indisunique, con.contype,
  substring(pg_get_indexdef(i.indexrelid, 0, true) from ' USING (.*)$'), i.indisvalid
FROM pg_class c, pg_class c2, pg_index i
  LEFT JOIN pg_constraint con ON con.conindid = i.indexrelid AND con.conrelid = i.indrelid
    AND con.contype IN ('p', 'u', 'x')
WHERE c.oid = %s AND c.oid = i.indrelid AND i.indexrelid = c2.oid
ORDER BY c2.relname)sql";

// pg_relcheck is gone: check constraints are the 'c' rows of pg_constraint.
inline constexpr const char kCheckConstraints[] =
    R"sql(SELECT r.conname || ' ' || pg_get_constraintdef(r.oid, true)
FROM pg_constraint r
WHERE r.conrelid = %s AND r.contype = 'c'
ORDER BY r.conname)sql";

inline constexpr const char kForeignKeys[] =
    R"sql(SELECT r.conname || ' ' || pg_get_constraintdef(r.oid, true)
FROM pg_constraint r
WHERE r.conrelid = %s AND r.contype = 'f'
ORDER BY r.conname)sql";

inline constexpr const char kExclusionConstraints[] =
    R"sql(SELECT r.conname || ' ' || pg_get_constraintdef(r.oid, true)
FROM pg_constraint r
WHERE r.conrelid = %s AND r.contype = 'x'
ORDER BY r.conname)sql";

// The foreign keys of other tables that point here: the referring table, the
// key's name, its definition. A partitioned table's key is listed once, not
// once more for each partition it was copied to.
inline constexpr const char kReferencedBy[] =
    R"sql(SELECT r.conrelid::regclass::text, r.conname, pg_get_constraintdef(r.oid, true)
FROM pg_constraint r
WHERE r.confrelid = %s AND r.contype = 'f' AND r.conparentid = 0
ORDER BY 1, 2)sql";

inline constexpr const char kRuleNames[] =
    "SELECT r.rulename\n"
    "FROM pg_rewrite r, pg_class c\n"
    "WHERE c.oid = %s AND c.oid = r.ev_class";

// The server makes triggers of its own for foreign keys; only the user's are listed.
inline constexpr const char kTriggerNames[] =
    "SELECT t.tgname\n"
    "FROM pg_trigger t, pg_class c\n"
    "WHERE c.oid = %s AND c.oid = t.tgrelid AND NOT t.tgisinternal\n"
    "ORDER BY t.tgname";

// In the words of CREATE POLICY.
inline constexpr const char kPolicies[] =
    R"sql(SELECT p.polname
  || CASE WHEN p.polpermissive THEN ' AS PERMISSIVE' ELSE ' AS RESTRICTIVE' END
  || ' FOR ' || CASE p.polcmd WHEN 'r' THEN 'SELECT' WHEN 'a' THEN 'INSERT'
       WHEN 'w' THEN 'UPDATE' WHEN 'd' THEN 'DELETE' ELSE 'ALL' END
  || ' TO ' || array_to_string(ARRAY(SELECT CASE WHEN r = 0 THEN 'public'
       ELSE quote_ident(pg_get_userbyid(r)) END FROM unnest(p.polroles) r), ', ')
  || COALESCE(' USING (' || pg_get_expr(p.polqual, p.polrelid, true) || ')', '')
  || COALESCE(' WITH CHECK (' || pg_get_expr(p.polwithcheck, p.polrelid, true) || ')', '')
FROM pg_policy p
WHERE p.polrelid = %s
ORDER BY p.polname)sql";

// The default partition last, as the server tries it last.
inline constexpr const char kPartitions[] =
    R"sql(SELECT c.oid::regclass::text || ' ' || pg_get_expr(c.relpartbound, c.oid, true)
FROM pg_inherits i JOIN pg_class c ON c.oid = i.inhrelid
WHERE i.inhparent = %s
ORDER BY pg_get_expr(c.relpartbound, c.oid, true) = 'DEFAULT', c.oid::regclass::text)sql";

inline constexpr const char kInheritedFrom[] =
    R"sql(SELECT i.inhparent::regclass::text
FROM pg_inherits i
WHERE i.inhrelid = %s
ORDER BY i.inhseqno)sql";

inline constexpr const char kInheritedBy[] =
    R"sql(SELECT i.inhrelid::regclass::text
FROM pg_inherits i
WHERE i.inhparent = %s
ORDER BY 1)sql";

inline constexpr const char kForeignServer[] =
    R"sql(SELECT s.srvname || COALESCE(' OPTIONS (' || array_to_string(f.ftoptions, ', ') || ')', '')
FROM pg_foreign_table f JOIN pg_foreign_server s ON s.oid = f.ftserver
WHERE f.ftrelid = %s)sql";

// In the words of CREATE SEQUENCE.
inline constexpr const char kSequenceParameters[] =
    R"sql(SELECT 'AS ' || format_type(s.seqtypid, NULL) || ' START ' || s.seqstart
  || ' MINVALUE ' || s.seqmin || ' MAXVALUE ' || s.seqmax || ' INCREMENT ' || s.seqincrement
  || ' CACHE ' || s.seqcache || CASE WHEN s.seqcycle THEN ' CYCLE' ELSE ' NO CYCLE' END
FROM pg_sequence s
WHERE s.seqrelid = %s)sql";

// The column an owned sequence (OWNED BY, serial) or an identity belongs to.
inline constexpr const char kSequenceOwner[] =
    R"sql(SELECT d.refobjid::regclass::text || '.' || quote_ident(a.attname)
  || CASE WHEN d.deptype = 'i' THEN ' (identity)' ELSE '' END
FROM pg_depend d
  JOIN pg_attribute a ON a.attrelid = d.refobjid AND a.attnum = d.refobjsubid
WHERE d.classid = 'pg_class'::regclass AND d.refclassid = 'pg_class'::regclass
  AND d.objid = %s AND d.deptype IN ('a', 'i'))sql";

}  // namespace table_details_sql
