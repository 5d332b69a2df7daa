/*
 * Constant data that turns catalog listings into table rows: nothing here runs, and the SQL takes
 * its final shape only once its placeholders are replaced. The initialisers are positional, so
 * their order must match the fields of CatalogList. The pattern columns, visibility tests and
 * hiding conditions are SQL fragments that use the query's own table aliases, so renaming an alias
 * means changing them too. Because {filter} stands between a WHERE condition and ORDER BY or
 * UNION, its replacement has to begin with AND and end in white space, or be empty; "WHERE true"
 * gives it something to follow. Versions use libpq's integer form: 90100 is 9.1 and 120000 is 12.
 */
#pragma once
// The catalog lists, one row each (CatalogList, catalog_list.h): title, what is
// listed, the query as one text with its placeholders, the pattern's columns,
// which of the server's own objects stay out, the server version it needs.
// "{+ ...}" is the verbose form's part, "{- ...}" the plain form's; "{filter}"
// where the pattern goes.

#include "terminal/catalog/catalog_list.h"

namespace list_rows {

// What a list without S leaves out: the server's own schemas.
inline constexpr const char kSystemSchema[] = "n.nspname IN ('pg_catalog', 'information_schema')";

// ---- Lists of the 2001 terminal ----

// The server keeps aggregates in pg_proc (prokind 'a'), with pg_aggregate only
// pointing at them; the argument types stand for the base type, none meaning
// any input at all.
inline constexpr CatalogList kAggregates{
    "集約関数一覧",
    "集約関数",
    R"sql(SELECT n.nspname AS "Schema", p.proname AS "Name", oidvectortypes(p.proargtypes) AS "Type",
  obj_description(p.oid) as "Description"
FROM pg_aggregate a, pg_proc p, pg_namespace n
WHERE a.aggfnoid = p.oid AND p.pronamespace = n.oid AND p.pronargs <> 0
{filter}UNION
SELECT n.nspname AS "Schema", p.proname AS "Name", '(all types)' as "Type",
  obj_description(p.oid) as "Description"
FROM pg_aggregate a, pg_proc p, pg_namespace n
WHERE a.aggfnoid = p.oid AND p.pronamespace = n.oid AND p.pronargs = 0
{filter}ORDER BY "Schema", "Name", "Type")sql",
    "p.proname",
    nullptr,
    "pg_function_is_visible(p.oid)",
    SystemObjects::Listed,
    nullptr,
    0};

// Aggregates also sit in pg_proc; they belong to \da. The verbose form joins
// pg_user, so a function whose owner is no user is left out of it.
inline constexpr CatalogList kFunctions{
    "関数一覧",
    "関数",
    R"sql(SELECT n.nspname as "Schema", format_type(p.prorettype, NULL) as "Result", p.proname as "Function",
       oidvectortypes(p.proargtypes) as "Arguments"{+,
       u.usename as "Owner", l.lanname as "Language", p.prosrc as "Source",
       obj_description(p.oid) as "Description"}
FROM pg_proc p, pg_namespace n{+, pg_language l, pg_user u}
WHERE p.pronamespace = n.oid AND p.prorettype <> 0
  AND (pronargs = 0 or oidvectortypes(p.proargtypes) <> '') AND p.prokind <> 'a'
{+  AND p.prolang = l.oid AND p.proowner = u.usesysid
}{filter}ORDER BY "Schema", "Function", "Result", "Arguments")sql",
    "p.proname",
    nullptr,
    "pg_function_is_visible(p.oid)",
    SystemObjects::Listed,
    nullptr,
    0};

// The pattern may start either the SQL name or the internal name.
inline constexpr CatalogList kTypes{
    "型一覧",
    "型",
    R"sql(SELECT n.nspname AS "Schema", format_type(t.oid, NULL) AS "Type"{+,
  t.typname AS "Internal name",
  (CASE WHEN t.typlen = -1 THEN 'var'::text ELSE t.typlen::text END) as "Size"},
  obj_description(t.oid) as "Description"
FROM pg_type t, pg_namespace n
WHERE t.typnamespace = n.oid AND t.typrelid = 0 AND t.typname !~ '^_.*'
{filter}ORDER BY "Schema", "Type";)sql",
    "format_type(t.oid, NULL)",
    "t.typname",
    "pg_type_is_visible(t.oid)",
    SystemObjects::Listed,
    nullptr,
    0};

// Binary operators take their Result from the function's return type, prefix
// and postfix ones from the operator's own result type.
inline constexpr CatalogList kOperators{"演算子一覧",
                                        "演算子",
                                        R"sql(SELECT n.nspname AS "Schema", o.oprname AS "Op",
       format_type(o.oprleft, NULL) AS "Left arg", format_type(o.oprright, NULL) AS "Right arg",
       format_type(p.prorettype, NULL) AS "Result", obj_description(p.oid) as "Description"
FROM   pg_proc p, pg_operator o, pg_namespace n
WHERE  o.oprcode::oid = p.oid AND o.oprnamespace = n.oid AND p.pronargs = 2
{filter}UNION
SELECT n.nspname AS "Schema", o.oprname as "Op",
       ''::name AS "Left arg", format_type(o.oprright, NULL) AS "Right arg",
       format_type(o.oprresult, NULL) AS "Result", obj_description(p.oid) as "Description"
FROM   pg_operator o, pg_proc p, pg_namespace n
WHERE  o.oprcode::oid = p.oid AND o.oprnamespace = n.oid AND o.oprkind = 'l'
{filter}UNION
SELECT n.nspname AS "Schema", o.oprname as "Op",
       format_type(o.oprleft, NULL) AS "Left arg", ''::name AS "Right arg",
       format_type(o.oprresult, NULL) AS "Result", obj_description(p.oid) as "Description"
FROM   pg_operator o, pg_proc p, pg_namespace n
WHERE  o.oprcode::oid = p.oid AND o.oprnamespace = n.oid AND o.oprkind = 'r'
{filter}ORDER BY "Schema", "Op", "Left arg", "Right arg", "Result")sql",
                                        "o.oprname",
                                        nullptr,
                                        "pg_operator_is_visible(o.oid)",
                                        SystemObjects::Listed,
                                        nullptr,
                                        0,
                                        true};

// Database comments are shared objects: obj_description does not see them.
inline constexpr CatalogList kDatabases{"データベース一覧",
                                        "データベース",
                                        R"sql(SELECT d.datname as "Database", u.usename as "Owner",
       pg_encoding_to_char(d.encoding) as "Encoding"{+,
       shobj_description(d.oid, 'pg_database') as "Description"}
FROM pg_database d LEFT JOIN pg_user u ON d.datdba = u.usesysid
WHERE true
{filter}ORDER BY "Database")sql",
                                        "d.datname",
                                        nullptr,
                                        nullptr,
                                        SystemObjects::Listed,
                                        nullptr,
                                        0};

// Schemas: temporary ones of other connections are theirs alone.
inline constexpr CatalogList kSchemas{"スキーマ一覧",
                                      "スキーマ",
                                      R"sql(SELECT n.nspname AS "Name", r.rolname AS "Owner"{+,
  obj_description(n.oid, 'pg_namespace') AS "Description"}
FROM pg_namespace n LEFT JOIN pg_roles r ON r.oid = n.nspowner
WHERE (n.nspname !~ '^pg_(toast_)?temp_' OR n.oid = pg_my_temp_schema())
{filter}ORDER BY "Name")sql",
                                      "n.nspname",
                                      nullptr,
                                      nullptr,
                                      SystemObjects::HiddenWithoutPattern,
                                      "n.nspname ~ '^pg_' OR n.nspname = 'information_schema'",
                                      0};

// Roles with their attributes in the words of CREATE ROLE (only those that
// differ from its defaults) and the roles they are members of. Role comments
// are shared objects, as database comments are.
inline constexpr CatalogList kRoles{"ロール一覧",
                                    "ロール",
                                    R"sql(SELECT r.rolname AS "Role",
  concat_ws(', ',
    CASE WHEN r.rolsuper THEN 'SUPERUSER' END,
    CASE WHEN r.rolcreaterole THEN 'CREATEROLE' END,
    CASE WHEN r.rolcreatedb THEN 'CREATEDB' END,
    CASE WHEN NOT r.rolcanlogin THEN 'NOLOGIN' END,
    CASE WHEN NOT r.rolinherit THEN 'NOINHERIT' END,
    CASE WHEN r.rolreplication THEN 'REPLICATION' END,
    CASE WHEN r.rolbypassrls THEN 'BYPASSRLS' END,
    CASE WHEN r.rolconnlimit >= 0 THEN 'CONNECTION LIMIT ' || r.rolconnlimit END,
    CASE WHEN r.rolvaliduntil IS NOT NULL THEN 'VALID UNTIL ' || r.rolvaliduntil END) AS "Attributes",
  array_to_string(ARRAY(SELECT b.rolname FROM pg_auth_members m JOIN pg_roles b ON b.oid = m.roleid
    WHERE m.member = r.oid ORDER BY b.rolname), ', ') AS "Member of"{+,
  shobj_description(r.oid, 'pg_authid') AS "Description"}
FROM pg_roles r
WHERE true
{filter}ORDER BY "Role")sql",
                                    "r.rolname",
                                    nullptr,
                                    nullptr,
                                    SystemObjects::HiddenWithoutPattern,
                                    "r.rolname ~ '^pg_'",
                                    0};

// As \d does: the server's own relations carry names that begin with pg_, and
// its information_schema ones plain names; a pattern that names a schema lists
// what it names.
inline constexpr CatalogList kPermissions{
    "データベース \"%s\" のアクセス権",
    "アクセス権",
    R"sql(SELECT n.nspname as "Schema", relname as "Relation",
       relacl as "Access permissions"
FROM   pg_class c, pg_namespace n
WHERE  c.relnamespace = n.oid AND relkind in ('r', 'v', 'S')
{filter}ORDER BY n.nspname, relname)sql",
    "relname",
    nullptr,
    "pg_table_is_visible(c.oid)",
    SystemObjects::HiddenWithoutS,
    "relname ~ '^pg_' OR relnamespace in (select oid from pg_namespace"
    " where nspname = 'information_schema')",
    0};

// Each kind of object matched its own way. The relation's kind is a "char",
// which || only takes as text; a column comment carries its column number in
// objsubid and is not the table's; rules and triggers are in the schema of
// their relation; types are matched by their internal name.
inline constexpr CatalogList kComments{
    "オブジェクトの説明", "説明",
    R"sql(SELECT DISTINCT n.nspname as "Schema", p.proname::text as "Name", 'aggregate'::text as "Object", d.description as "Description"
FROM pg_aggregate a, pg_proc p, pg_description d, pg_namespace n
WHERE a.aggfnoid = p.oid AND p.oid = d.objoid AND p.pronamespace = n.oid
{filter p.proname pg_function_is_visible(p.oid)}
UNION ALL

SELECT DISTINCT n.nspname as "Schema", p.proname::text as "Name", 'function'::text as "Object", d.description as "Description"
FROM pg_proc p, pg_description d, pg_namespace n
WHERE p.oid = d.objoid AND (p.pronargs = 0 or oidvectortypes(p.proargtypes) != '') AND p.prokind <> 'a' AND p.pronamespace = n.oid
{filter p.proname pg_function_is_visible(p.oid)}
UNION ALL

SELECT DISTINCT n.nspname as "Schema", o.oprname::text as "Name", 'operator'::text as "Object", d.description as "Description"
FROM pg_operator o, pg_description d, pg_namespace n
WHERE o.oprcode::oid = d.objoid AND o.oprnamespace = n.oid
{filter= o.oprname pg_operator_is_visible(o.oid)}
UNION ALL

SELECT DISTINCT n.nspname as "Schema", format_type(t.oid, NULL) as "Name", 'type'::text as "Object", d.description as "Description"
FROM pg_type t, pg_description d, pg_namespace n
WHERE t.oid = d.objoid AND t.typnamespace = n.oid
{filter t.typname pg_type_is_visible(t.oid)}
UNION ALL

SELECT DISTINCT n.nspname as "Schema", c.relname::text as "Name", 'relation'::text||'('||c.relkind::text||')' as "Object", d.description as "Description"
FROM pg_class c, pg_description d, pg_namespace n
WHERE c.oid = d.objoid AND d.objsubid = 0 AND c.relnamespace = n.oid
{filter c.relname pg_table_is_visible(c.oid)}
UNION ALL

SELECT DISTINCT n.nspname as "Schema", r.rulename::text as "Name", 'rule'::text as "Object", d.description as "Description"
FROM pg_rewrite r, pg_description d, pg_class c, pg_namespace n
WHERE r.oid = d.objoid AND r.rulename !~ '^_RET' AND r.ev_class = c.oid AND c.relnamespace = n.oid
{filter r.rulename pg_table_is_visible(c.oid)}
UNION ALL

SELECT DISTINCT n.nspname as "Schema", t.tgname::text as "Name", 'trigger'::text as "Object", d.description as "Description"
FROM pg_trigger t, pg_description d, pg_class c, pg_namespace n
WHERE t.oid = d.objoid AND t.tgrelid = c.oid AND c.relnamespace = n.oid
{filter t.tgname pg_table_is_visible(c.oid)}
ORDER BY "Schema", "Name")sql",
    // Every SELECT names its own pattern columns; the row's are not used.
    "d.description", nullptr, "true", SystemObjects::Listed, nullptr, 0};

// ---- Lists of today's servers ----

// The verbose form lists the objects that belong to each extension instead.
inline constexpr CatalogList kExtensions{
    "インストール済みの拡張一覧",
    "拡張",
    R"sql(SELECT e.extname AS "Name", e.extversion AS "Version"{-, n.nspname AS "Schema",
  obj_description(e.oid, 'pg_extension') AS "Description"}{+,
  pg_describe_object(d.classid, d.objid, 0) AS "Object"}
FROM pg_extension e JOIN pg_namespace n ON n.oid = e.extnamespace{+
  JOIN pg_depend d ON d.refclassid = 'pg_extension'::regclass AND d.refobjid = e.oid
    AND d.deptype = 'e'}
WHERE true
{filter}ORDER BY 1{+, 3})sql",
    "e.extname",
    nullptr,
    nullptr,
    SystemObjects::Listed,
    nullptr,
    90100};

// Relations of one kind, as \dt lists tables, with their sizes in the verbose form.
inline constexpr CatalogList kMaterializedViews{
    "マテリアライズドビュー一覧",
    "マテリアライズドビュー",
    R"sql(SELECT n.nspname AS "Schema", c.relname AS "Name", pg_get_userbyid(c.relowner) AS "Owner"{+,
  pg_size_pretty(pg_table_size(c.oid)) AS "Size", obj_description(c.oid, 'pg_class') AS "Description"}
FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
WHERE c.relkind = 'm'
{filter}ORDER BY 1, 2)sql",
    "c.relname",
    nullptr,
    "pg_table_is_visible(c.oid)",
    SystemObjects::HiddenWithoutS,
    kSystemSchema,
    90300};

// Foreign tables shown as a kind of relation, with their owner and server; kForeignTables starts
// from pg_foreign_table instead and shows the options. Both joins are on unique oids, so a table
// gives exactly one row and relkind 'f' agrees with the pg_foreign_table join. The hiding
// condition kSystemSchema speaks of n.nspname, so the alias n must go on meaning the relation's
// schema. The verbose part comes after the server column, which leaves ORDER BY 1, 2 pointing at
// schema and name in both forms.
inline constexpr CatalogList kForeignRelations{
    "外部テーブル一覧",
    "外部テーブル",
    R"sql(SELECT n.nspname AS "Schema", c.relname AS "Name", pg_get_userbyid(c.relowner) AS "Owner",
  s.srvname AS "Server"{+, obj_description(c.oid, 'pg_class') AS "Description"}
FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
  JOIN pg_foreign_table f ON f.ftrelid = c.oid JOIN pg_foreign_server s ON s.oid = f.ftserver
WHERE c.relkind = 'f'
{filter}ORDER BY 1, 2)sql",
    "c.relname",
    nullptr,
    "pg_table_is_visible(c.oid)",
    SystemObjects::HiddenWithoutS,
    kSystemSchema,
    90100};

// Only the roots of partition trees: NOT relispartition drops a partitioned table or index that is
// itself a partition of another. The "Table" subquery finds a pg_index row only for an index, so
// it is null for a table. A partitioned parent has no storage of its own, so the size is summed
// over the whole tree: a root at 0 and two partitions of 8192 bytes give 16384, shown as 16 kB.
// The sum of bigints is numeric, hence the cast back. pg_relation_size counts the main fork alone,
// without TOAST or indexes. pg_partition_tree sets the floor at version 12.
inline constexpr CatalogList kPartitionedRelations{
    "パーティション化されたリレーション一覧",
    "パーティション化されたリレーション",
    R"sql(SELECT n.nspname AS "Schema", c.relname AS "Name", pg_get_userbyid(c.relowner) AS "Owner",
  CASE c.relkind WHEN 'p' THEN 'partitioned table' ELSE 'partitioned index' END AS "Type",
  (SELECT t.relname FROM pg_index i JOIN pg_class t ON t.oid = i.indrelid
    WHERE i.indexrelid = c.oid) AS "Table"{+,
  pg_size_pretty((SELECT sum(pg_relation_size(p.relid)) FROM pg_partition_tree(c.oid) p)::bigint)
    AS "Total size",
  obj_description(c.oid, 'pg_class') AS "Description"}
FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
WHERE c.relkind IN ('p', 'I') AND NOT c.relispartition
{filter}ORDER BY 1, 2)sql",
    "c.relname",
    nullptr,
    "pg_table_is_visible(c.oid)",
    SystemObjects::HiddenWithoutS,
    kSystemSchema,
    120000};

// A domain is a pg_type row with typtype 'd'. Passing typtypmod to format_type keeps the modifier,
// so a domain over numeric(10,2) shows that and not plain numeric. The collation subquery gives a
// name only where the domain's collation differs from that of its base type, and is null
// otherwise; being matched by oid, it cannot return two rows. The constraint definitions are
// joined with a space in order of constraint name, so two checks read as CHECK (VALUE > 0) CHECK
// (VALUE < 100) in one field, and a domain with no constraint shows null.
inline constexpr CatalogList kDomains{"ドメイン一覧",
                                      "ドメイン",
                                      R"sql(SELECT n.nspname AS "Schema", t.typname AS "Name",
  format_type(t.typbasetype, t.typtypmod) AS "Type",
  (SELECT c.collname FROM pg_collation c, pg_type bt
    WHERE c.oid = t.typcollation AND bt.oid = t.typbasetype AND t.typcollation <> bt.typcollation)
    AS "Collation",
  CASE WHEN t.typnotnull THEN 'not null' END AS "Nullable", t.typdefault AS "Default",
  (SELECT string_agg(pg_get_constraintdef(r.oid, true), ' ' ORDER BY r.conname)
    FROM pg_constraint r WHERE r.contypid = t.oid) AS "Check"{+,
  obj_description(t.oid, 'pg_type') AS "Description"}
FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace
WHERE t.typtype = 'd'
{filter}ORDER BY 1, 2)sql",
                                      "t.typname",
                                      nullptr,
                                      "pg_type_is_visible(t.oid)",
                                      SystemObjects::HiddenWithoutS,
                                      kSystemSchema,
                                      0};

// Both encodings are stored as numbers and turned into names by pg_encoding_to_char. The
// conversions that come with the server live in pg_catalog, so without S a database where nobody
// has created one gives an empty list, which is a normal result. The default flag matters because
// several conversions may exist for one pair of encodings, and the server picks the default one
// when it converts between client and database. The alias c is pg_conversion here, not pg_class as
// in the relation lists, and the visibility function has to match it.
inline constexpr CatalogList kConversions{"変換一覧",
                                          "変換",
                                          R"sql(SELECT n.nspname AS "Schema", c.conname AS "Name",
  pg_encoding_to_char(c.conforencoding) AS "Source",
  pg_encoding_to_char(c.contoencoding) AS "Destination",
  CASE WHEN c.condefault THEN 'yes' ELSE 'no' END AS "Default?"{+,
  obj_description(c.oid, 'pg_conversion') AS "Description"}
FROM pg_conversion c JOIN pg_namespace n ON n.oid = c.connamespace
WHERE true
{filter}ORDER BY 1, 2)sql",
                                          "c.conname",
                                          nullptr,
                                          "pg_conversion_is_visible(c.oid)",
                                          SystemObjects::HiddenWithoutS,
                                          kSystemSchema,
                                          0};

// Casts belong to no schema; the pattern names the source or the target type.
inline constexpr CatalogList kCasts{"キャスト一覧",
                                    "キャスト",
                                    R"sql(SELECT format_type(c.castsource, NULL) AS "Source type",
  format_type(c.casttarget, NULL) AS "Target type",
  CASE WHEN c.castmethod = 'b' THEN '(binary coercible)'
       WHEN c.castmethod = 'i' THEN '(with inout)' ELSE p.proname END AS "Function",
  CASE c.castcontext WHEN 'e' THEN 'no' WHEN 'a' THEN 'in assignment' ELSE 'yes' END
    AS "Implicit?"{+,
  obj_description(c.oid, 'pg_cast') AS "Description"}
FROM pg_cast c LEFT JOIN pg_proc p ON p.oid = c.castfunc
WHERE true
{filter}ORDER BY 1, 2)sql",
                                    "format_type(c.castsource, NULL)",
                                    "format_type(c.casttarget, NULL)",
                                    nullptr,
                                    SystemObjects::Listed,
                                    nullptr,
                                    0};

// Without S only the procedural languages, not internal, c and sql.
inline constexpr CatalogList kLanguages{
    "手続き言語一覧",
    "手続き言語",
    R"sql(SELECT l.lanname AS "Name", pg_get_userbyid(l.lanowner) AS "Owner",
  l.lanpltrusted AS "Trusted"{+, NOT l.lanispl AS "Internal language",
  l.lanplcallfoid::regprocedure AS "Call handler", l.lanvalidator::regprocedure AS "Validator",
  l.laninline::regprocedure AS "Inline handler", array_to_string(l.lanacl, E'\n') AS "Access privileges",
  obj_description(l.oid, 'pg_language') AS "Description"}
FROM pg_language l
WHERE true
{filter}ORDER BY 1)sql",
    "l.lanname",
    nullptr,
    nullptr,
    SystemObjects::HiddenWithoutS,
    "NOT l.lanispl",
    0};

// Event triggers belong to the database and not to a schema, so there is no visibility test and
// one name is enough to order by. The letters in evtenabled say in which replication role the
// trigger fires: 'O' in the origin and local roles, 'R' only in the replica role, 'A' in all of
// them and 'D' in none. A trigger without a tag filter has a null evttags, and array_to_string
// passes that null on. The cast to regproc prints the function's name, with its schema only when
// the search path would not find it. The catalog exists from version 9.3.
inline constexpr CatalogList kEventTriggers{
    "イベントトリガ一覧",
    "イベントトリガ",
    R"sql(SELECT e.evtname AS "Name", e.evtevent AS "Event", pg_get_userbyid(e.evtowner) AS "Owner",
  CASE e.evtenabled WHEN 'O' THEN 'enabled' WHEN 'R' THEN 'replica' WHEN 'A' THEN 'always'
    WHEN 'D' THEN 'disabled' END AS "Enabled",
  e.evtfoid::regproc AS "Function", array_to_string(e.evttags, ', ') AS "Tags"{+,
  obj_description(e.oid, 'pg_event_trigger') AS "Description"}
FROM pg_event_trigger e
WHERE true
{filter}ORDER BY 1)sql",
    "e.evtname",
    nullptr,
    nullptr,
    SystemObjects::Listed,
    nullptr,
    90300};

// The verbose form adds the tables each publication carries.
inline constexpr CatalogList kPublications{
    "パブリケーション一覧",
    "パブリケーション",
    R"sql(SELECT p.pubname AS "Name", pg_get_userbyid(p.pubowner) AS "Owner",
  p.puballtables AS "All tables", p.pubinsert AS "Inserts", p.pubupdate AS "Updates",
  p.pubdelete AS "Deletes", p.pubtruncate AS "Truncates"{+,
  (SELECT string_agg(format('%I.%I', t.schemaname, t.tablename), ', '
    ORDER BY t.schemaname, t.tablename)
    FROM pg_publication_tables t WHERE t.pubname = p.pubname) AS "Tables",
  obj_description(p.oid, 'pg_publication') AS "Description"}
FROM pg_publication p
WHERE true
{filter}ORDER BY 1)sql",
    "p.pubname",
    nullptr,
    nullptr,
    SystemObjects::Listed,
    nullptr,
    110000};

// Those of the current database; the connection text is not readable by all.
inline constexpr CatalogList kSubscriptions{
    "サブスクリプション一覧",
    "サブスクリプション",
    R"sql(SELECT s.subname AS "Name", pg_get_userbyid(s.subowner) AS "Owner",
  s.subenabled AS "Enabled", array_to_string(s.subpublications, ', ') AS "Publication"{+,
  s.subsynccommit AS "Synchronous commit", s.subslotname AS "Slot",
  obj_description(s.oid, 'pg_subscription') AS "Description"}
FROM pg_subscription s
WHERE s.subdbid = (SELECT oid FROM pg_database WHERE datname = current_database())
{filter}ORDER BY 1)sql",
    "s.subname",
    nullptr,
    nullptr,
    SystemObjects::Listed,
    nullptr,
    100000};

// Each server has exactly one wrapper, so the inner join neither drops nor repeats a server. The
// pattern is matched against the server name, not the wrapper's. The options are stored as an
// array of key=value items and are joined as they stand, so two of them read as host=a, port=5433;
// that is not the syntax the OPTIONS clause takes. A server created without a type, version or
// options has nulls there. Servers have no schema, hence the null visibility test.
inline constexpr CatalogList kForeignServers{
    "外部サーバ一覧",
    "外部サーバ",
    R"sql(SELECT s.srvname AS "Name", pg_get_userbyid(s.srvowner) AS "Owner",
  w.fdwname AS "Foreign-data wrapper"{+, s.srvtype AS "Type", s.srvversion AS "Version",
  array_to_string(s.srvoptions, ', ') AS "FDW options",
  obj_description(s.oid, 'pg_foreign_server') AS "Description"}
FROM pg_foreign_server s JOIN pg_foreign_data_wrapper w ON w.oid = s.srvfdw
WHERE true
{filter}ORDER BY 1)sql",
    "s.srvname",
    nullptr,
    nullptr,
    SystemObjects::Listed,
    nullptr,
    80400};

// Starting from pg_foreign_table makes a relkind test unnecessary, since that catalog holds
// foreign tables alone; pg_class supplies the name and pg_namespace the schema. Unlike
// kForeignRelations this list leaves out the owner, adds the table's options in the verbose form
// and hides no system schema, which is why the condition after SystemObjects::Listed is null. The
// verbose part opens with its own comma, so the plain form ends cleanly after the server column.
inline constexpr CatalogList kForeignTables{
    "外部テーブルとそのサーバの一覧",
    "外部テーブル",
    R"sql(SELECT n.nspname AS "Schema", c.relname AS "Table", s.srvname AS "Server"{+,
  array_to_string(f.ftoptions, ', ') AS "FDW options",
  obj_description(c.oid, 'pg_class') AS "Description"}
FROM pg_foreign_table f JOIN pg_class c ON c.oid = f.ftrelid
  JOIN pg_namespace n ON n.oid = c.relnamespace JOIN pg_foreign_server s ON s.oid = f.ftserver
WHERE true
{filter}ORDER BY 1, 2)sql",
    "c.relname",
    nullptr,
    "pg_table_is_visible(c.oid)",
    SystemObjects::Listed,
    nullptr,
    90100};

// pg_user_mappings shows the options only to whom may read them.
inline constexpr CatalogList kUserMappings{
    "ユーザマッピング一覧",
    "ユーザマッピング",
    R"sql(SELECT m.srvname AS "Server", m.usename AS "User name"{+,
  array_to_string(m.umoptions, ', ') AS "FDW options"}
FROM pg_user_mappings m
WHERE true
{filter}ORDER BY 1, 2)sql",
    "m.usename",
    nullptr,
    nullptr,
    SystemObjects::Listed,
    nullptr,
    80400};

// The handler and validator are stored as plain oids, so the casts to regproc are what turn them
// into function names. A wrapper may lack either; the stored oid is then 0, which regproc prints
// as a dash and not as null. The fdwhandler column appeared in version 9.1, so this list needs a
// later server than kForeignServers and kUserMappings, which do with 8.4. Wrappers belong to no
// schema: there is nothing to test for visibility, and the name alone orders the list.
inline constexpr CatalogList kForeignDataWrappers{
    "外部データラッパ一覧",
    "外部データラッパ",
    R"sql(SELECT w.fdwname AS "Name", pg_get_userbyid(w.fdwowner) AS "Owner",
  w.fdwhandler::regproc AS "Handler", w.fdwvalidator::regproc AS "Validator"{+,
  array_to_string(w.fdwoptions, ', ') AS "FDW options",
  obj_description(w.oid, 'pg_foreign_data_wrapper') AS "Description"}
FROM pg_foreign_data_wrapper w
WHERE true
{filter}ORDER BY 1)sql",
    "w.fdwname",
    nullptr,
    nullptr,
    SystemObjects::Listed,
    nullptr,
    90100};

// The verbose part sits in the middle of the select list, and its commas decide whether both forms
// parse: it begins with one, and the comma after the closing brace belongs to both forms. Plain
// gives "Name", "Description"; verbose gives "Name", "Parser", "Description". Schema and name stay
// in positions 1 and 2 either way, as ORDER BY needs. The parser join remains in the plain form
// too, where it changes nothing, because each configuration has exactly one parser. Text search
// came into the server itself with version 8.3.
inline constexpr CatalogList kTextSearchConfigurations{
    "テキスト検索設定一覧",
    "テキスト検索設定",
    R"sql(SELECT n.nspname AS "Schema", c.cfgname AS "Name"{+,
  p.prsname AS "Parser"},
  obj_description(c.oid, 'pg_ts_config') AS "Description"
FROM pg_ts_config c JOIN pg_namespace n ON n.oid = c.cfgnamespace
  JOIN pg_ts_parser p ON p.oid = c.cfgparser
WHERE true
{filter}ORDER BY 1, 2)sql",
    "c.cfgname",
    nullptr,
    "pg_ts_config_is_visible(c.oid)",
    SystemObjects::HiddenWithoutS,
    kSystemSchema,
    80300};

// A dictionary is a template plus its settings, so the verbose form shows the two together;
// dictinitoption is the option text as the server stores it, and null when the dictionary was made
// without options. The catalog name given to obj_description matters: an oid is unique only within
// its own catalog, so without 'pg_ts_dict' a comment on some other object with the same number
// could turn up. The template join yields one row for each dictionary and stays in the plain form,
// though only the verbose one reads it.
inline constexpr CatalogList kTextSearchDictionaries{
    "テキスト検索辞書一覧",
    "テキスト検索辞書",
    R"sql(SELECT n.nspname AS "Schema", d.dictname AS "Name"{+,
  t.tmplname AS "Template", d.dictinitoption AS "Init options"},
  obj_description(d.oid, 'pg_ts_dict') AS "Description"
FROM pg_ts_dict d JOIN pg_namespace n ON n.oid = d.dictnamespace
  JOIN pg_ts_template t ON t.oid = d.dicttemplate
WHERE true
{filter}ORDER BY 1, 2)sql",
    "d.dictname",
    nullptr,
    "pg_ts_dict_is_visible(d.oid)",
    SystemObjects::HiddenWithoutS,
    kSystemSchema,
    80300};

// The verbose columns are the functions that make up a parser: start opens the text, the token
// function is called repeatedly, and end closes it. Headline support is optional; a parser without
// it has a zero there, which prints as a dash. The columns are already of type regproc in the
// catalog, so the casts only make that plain. There is no owner to show, since pg_ts_parser
// records none. The server's own parser is in pg_catalog, so it appears only when system objects
// are asked for.
inline constexpr CatalogList kTextSearchParsers{
    "テキスト検索パーサ一覧",
    "テキスト検索パーサ",
    R"sql(SELECT n.nspname AS "Schema", p.prsname AS "Name"{+,
  p.prsstart::regproc AS "Start", p.prstoken::regproc AS "Get next token",
  p.prsend::regproc AS "End", p.prsheadline::regproc AS "Headline",
  p.prslextype::regproc AS "Token types"},
  obj_description(p.oid, 'pg_ts_parser') AS "Description"
FROM pg_ts_parser p JOIN pg_namespace n ON n.oid = p.prsnamespace
WHERE true
{filter}ORDER BY 1, 2)sql",
    "p.prsname",
    nullptr,
    "pg_ts_parser_is_visible(p.oid)",
    SystemObjects::HiddenWithoutS,
    kSystemSchema,
    80300};

// A template supplies the code that dictionaries run: tmplinit prepares a dictionary from its
// options and tmpllexize handles one token. The init function is optional and prints as a dash
// when absent, while lexize is required. As with parsers, the catalog keeps no owner. The built-in
// templates are in pg_catalog, so without S the list is empty unless an extension or a user has
// added some to another schema. The alias t must stay the same in the query, the pattern column
// and the visibility test.
inline constexpr CatalogList kTextSearchTemplates{
    "テキスト検索テンプレート一覧",
    "テキスト検索テンプレート",
    R"sql(SELECT n.nspname AS "Schema", t.tmplname AS "Name"{+,
  t.tmplinit::regproc AS "Init", t.tmpllexize::regproc AS "Lexize"},
  obj_description(t.oid, 'pg_ts_template') AS "Description"
FROM pg_ts_template t JOIN pg_namespace n ON n.oid = t.tmplnamespace
WHERE true
{filter}ORDER BY 1, 2)sql",
    "t.tmplname",
    nullptr,
    "pg_ts_template_is_visible(t.oid)",
    SystemObjects::HiddenWithoutS,
    kSystemSchema,
    80300};

// Only the collations the database's encoding can use.
inline constexpr CatalogList kCollations{"照合順序一覧",
                                         "照合順序",
                                         R"sql(SELECT n.nspname AS "Schema", c.collname AS "Name",
  CASE c.collprovider WHEN 'd' THEN 'default' WHEN 'c' THEN 'libc' WHEN 'i' THEN 'icu' END
    AS "Provider",
  c.collcollate AS "Collate", c.collctype AS "Ctype",
  CASE WHEN c.collisdeterministic THEN 'yes' ELSE 'no' END AS "Deterministic?"{+,
  obj_description(c.oid, 'pg_collation') AS "Description"}
FROM pg_collation c JOIN pg_namespace n ON n.oid = c.collnamespace
WHERE c.collencoding IN (-1, pg_char_to_encoding(getdatabaseencoding()))
{filter}ORDER BY 1, 2)sql",
                                         "c.collname",
                                         nullptr,
                                         "pg_collation_is_visible(c.oid)",
                                         SystemObjects::HiddenWithoutS,
                                         kSystemSchema,
                                         120000};

// The pattern names the role; settings for every role or database show as such.
inline constexpr CatalogList kRoleSettings{
    "ロールごとの設定一覧",
    "ロールごとの設定",
    R"sql(SELECT COALESCE(r.rolname, '(all roles)') AS "Role",
  COALESCE(d.datname, '(all databases)') AS "Database",
  array_to_string(s.setconfig, E'\n') AS "Settings"
FROM pg_db_role_setting s LEFT JOIN pg_roles r ON r.oid = s.setrole
  LEFT JOIN pg_database d ON d.oid = s.setdatabase
WHERE true
{filter}ORDER BY 1, 2)sql",
    "r.rolname",
    nullptr,
    nullptr,
    SystemObjects::Listed,
    nullptr,
    90000};

// The amtype column came with version 9.6, which sets the floor here; table access methods
// followed in version 12, so an older server shows only 'Index'. Any letter other than 'i' or 't'
// would show null, as the CASE has no ELSE. The handler needs no cast because amhandler is itself
// a regproc column, unlike the oid columns of pg_foreign_data_wrapper. Access methods have no
// schema and their names are unique, so neither a visibility test nor a second sort key is needed.
inline constexpr CatalogList kAccessMethods{"アクセスメソッド一覧",
                                            "アクセスメソッド",
                                            R"sql(SELECT a.amname AS "Name",
  CASE a.amtype WHEN 'i' THEN 'Index' WHEN 't' THEN 'Table' END AS "Type"{+,
  a.amhandler AS "Handler", obj_description(a.oid, 'pg_am') AS "Description"}
FROM pg_am a
WHERE true
{filter}ORDER BY 1)sql",
                                            "a.amname",
                                            nullptr,
                                            nullptr,
                                            SystemObjects::Listed,
                                            nullptr,
                                            90600};

// The operator classes, families and their members by access method: the pattern names it.
inline constexpr CatalogList kOperatorClasses{
    "演算子クラス一覧",
    "演算子クラス",
    R"sql(SELECT a.amname AS "AM", format_type(c.opcintype, NULL) AS "Input type",
  CASE WHEN c.opckeytype <> 0 AND c.opckeytype <> c.opcintype
    THEN format_type(c.opckeytype, NULL) END AS "Storage type",
  n.nspname || '.' || c.opcname AS "Operator class",
  CASE WHEN c.opcdefault THEN 'yes' ELSE 'no' END AS "Default?"{+,
  fn.nspname || '.' || f.opfname AS "Operator family", pg_get_userbyid(c.opcowner) AS "Owner"}
FROM pg_opclass c JOIN pg_am a ON a.oid = c.opcmethod
  JOIN pg_namespace n ON n.oid = c.opcnamespace
  JOIN pg_opfamily f ON f.oid = c.opcfamily JOIN pg_namespace fn ON fn.oid = f.opfnamespace
WHERE true
{filter}ORDER BY 1, 2, 4)sql",
    "a.amname",
    nullptr,
    nullptr,
    SystemObjects::Listed,
    nullptr,
    90600};

// The pattern names the access method, so btree lists all the families of that method, whatever
// their schema, and there is no visibility test. A family name is unique only within a method and
// schema, hence the qualified name. The subquery gathers the input types of the family's operator
// classes; DISTINCT also sorts them, so btree's integer_ops shows bigint, integer, smallint. It is
// a subquery and not a join so that a family without classes still gets its row, with null for the
// types.
inline constexpr CatalogList kOperatorFamilies{
    "演算子族一覧",
    "演算子族",
    R"sql(SELECT a.amname AS "AM", n.nspname || '.' || f.opfname AS "Operator family",
  (SELECT string_agg(DISTINCT format_type(c.opcintype, NULL), ', ')
    FROM pg_opclass c WHERE c.opcfamily = f.oid) AS "Applicable types"{+,
  pg_get_userbyid(f.opfowner) AS "Owner"}
FROM pg_opfamily f JOIN pg_am a ON a.oid = f.opfmethod
  JOIN pg_namespace n ON n.oid = f.opfnamespace
WHERE true
{filter}ORDER BY 1, 2)sql",
    "a.amname",
    nullptr,
    nullptr,
    SystemObjects::Listed,
    nullptr,
    90600};

// One row for each operator a family holds. The sort takes the type oids from pg_amop, which are
// not in the output, so that the strategies of one pair of types stay together: for btree on two
// integers, 1 to 5 run from < through = to >. The final 4 is the position of "Strategy", so a
// column put in before it would change the order. The cast to regoperator prints the argument
// types as well, which tells apart operators of the same name. Only an ordering operator has a
// sort family; for a search operator amopsortfamily is 0 and the column is null.
inline constexpr CatalogList kOperatorFamilyOperators{
    "演算子族の演算子一覧",
    "演算子族の演算子",
    R"sql(SELECT a.amname AS "AM", n.nspname || '.' || f.opfname AS "Operator family",
  o.amopopr::regoperator AS "Operator", o.amopstrategy AS "Strategy",
  CASE o.amoppurpose WHEN 's' THEN 'search' WHEN 'o' THEN 'ordering' END AS "Purpose"{+,
  CASE WHEN o.amopsortfamily <> 0 THEN
    (SELECT sf.opfname FROM pg_opfamily sf WHERE sf.oid = o.amopsortfamily) END
    AS "Sort opfamily"}
FROM pg_amop o JOIN pg_opfamily f ON f.oid = o.amopfamily
  JOIN pg_am a ON a.oid = f.opfmethod JOIN pg_namespace n ON n.oid = f.opfnamespace
WHERE true
{filter}ORDER BY 1, 2, o.amoplefttype, o.amoprighttype, 4)sql",
    "a.amname",
    nullptr,
    nullptr,
    SystemObjects::Listed,
    nullptr,
    90600};

// There is no verbose part, so both forms give the same query. A function's number has meaning
// only within its access method: in btree, number 1 is the comparison function, such as
// btint4cmp(integer,integer) for two integers. One number may occur once for each pair of types,
// so the order runs through both types before the number. These are sorted as the names
// format_type prints, whereas kOperatorFamilyOperators sorts by type oid, so the two lists may
// present the types in a different order.
inline constexpr CatalogList kOperatorFamilyFunctions{
    "演算子族のサポート関数一覧",
    "演算子族のサポート関数",
    R"sql(SELECT a.amname AS "AM", n.nspname || '.' || f.opfname AS "Operator family",
  format_type(p.amproclefttype, NULL) AS "Left type",
  format_type(p.amprocrighttype, NULL) AS "Right type",
  p.amprocnum AS "Number", p.amproc::regprocedure AS "Function"
FROM pg_amproc p JOIN pg_opfamily f ON f.oid = p.amprocfamily
  JOIN pg_am a ON a.oid = f.opfmethod JOIN pg_namespace n ON n.oid = f.opfnamespace
WHERE true
{filter}ORDER BY 1, 2, 3, 4, 5)sql",
    "a.amname",
    nullptr,
    nullptr,
    SystemObjects::Listed,
    nullptr,
    90600};

// Tablespaces are shared by all databases of the server, so their comments need shobj_description.
// The location is an empty string for the two built-in tablespaces, which have no directory of
// their own choosing; the function that reports it dates from version 9.2. Size stays in the
// verbose part because pg_tablespace_size has to read the files and requires rights on the
// tablespace, neither of which the plain list needs. In the raw string \n reaches the server as
// two characters, and E'' there makes it a line break, giving one privilege entry a line.
inline constexpr CatalogList kTablespaces{
    "テーブルスペース一覧",
    "テーブルスペース",
    R"sql(SELECT t.spcname AS "Name", pg_get_userbyid(t.spcowner) AS "Owner",
  pg_tablespace_location(t.oid) AS "Location"{+,
  array_to_string(t.spcacl, E'\n') AS "Access privileges",
  array_to_string(t.spcoptions, ', ') AS "Options",
  pg_size_pretty(pg_tablespace_size(t.oid)) AS "Size",
  shobj_description(t.oid, 'pg_tablespace') AS "Description"}
FROM pg_tablespace t
WHERE true
{filter}ORDER BY 1)sql",
    "t.spcname",
    nullptr,
    nullptr,
    SystemObjects::Listed,
    nullptr,
    90200};

// The kinds a statistics object collects, and the expressions it covers.
inline constexpr CatalogList kExtendedStatistics{
    "拡張統計情報一覧",
    "拡張統計情報",
    R"sql(SELECT n.nspname AS "Schema", s.stxname AS "Name",
  pg_get_statisticsobjdef_columns(s.oid) || ' FROM ' || s.stxrelid::regclass AS "Definition",
  CASE WHEN 'd' = ANY(s.stxkind) THEN 'defined' END AS "Ndistinct",
  CASE WHEN 'f' = ANY(s.stxkind) THEN 'defined' END AS "Dependencies",
  CASE WHEN 'm' = ANY(s.stxkind) THEN 'defined' END AS "MCV"{+,
  obj_description(s.oid, 'pg_statistic_ext') AS "Description"}
FROM pg_statistic_ext s JOIN pg_namespace n ON n.oid = s.stxnamespace
WHERE true
{filter}ORDER BY 1, 2)sql",
    "s.stxname",
    nullptr,
    "pg_statistics_obj_is_visible(s.oid)",
    SystemObjects::Listed,
    nullptr,
    140000};

}  // namespace list_rows
