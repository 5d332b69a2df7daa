// The SQL syntax help: one row per server command, in name order.
// Written by tests/tools/generate_sql_help_table.py from the server's SQL
// command reference; change that script and run it again rather than this file.

#include "terminal/output/sql_help_table.h"

// Each entry holds the command's name, a one-line description, a syntax text and either a second,
// different syntax text or nullptr when there is just the one. Adjacent literals join into a
// single string, so a line ends only where \n is written, and a comma lost between two fields
// would merge them and shift the rest. CLOSE, for example, has a short form in its third field and
// "CLOSE { name | ALL }" in its fourth, while CALL has nullptr there. The entry of four nulls
// marks the end and must stay last, so that a walk can stop at a null name.
const SqlHelpEntry kSqlHelpTable[] = {
    {"ABORT", "現在のトランザクションを中断する", "ABORT [ WORK | TRANSACTION ]",
     "ABORT [ WORK | TRANSACTION ] [ AND [ NO ] CHAIN ]"},

    {"ALTER AGGREGATE", "集約関数の定義を変更する",
     "ALTER AGGREGATE name ( aggregate_signature ) RENAME TO new_name\n"
     "ALTER AGGREGATE name ( aggregate_signature )\n"
     "                OWNER TO { new_owner | CURRENT_ROLE | CURRENT_USER | SESSION_USER }\n"
     "ALTER AGGREGATE name ( aggregate_signature ) SET SCHEMA new_schema\n"
     "\n"
     "aggregate_signature は次の形:\n"
     "\n"
     "* |\n"
     "[ argmode ] [ argname ] argtype [ , ... ] |\n"
     "[ [ argmode ] [ argname ] argtype [ , ... ] ] ORDER BY [ argmode ] [ argname ] argtype [ , "
     "... ]",
     nullptr},

    {"ALTER COLLATION", "照合順序の定義を変更する",
     "ALTER COLLATION name REFRESH VERSION\n"
     "\n"
     "ALTER COLLATION name RENAME TO new_name\n"
     "ALTER COLLATION name OWNER TO { new_owner | CURRENT_ROLE | CURRENT_USER | SESSION_USER }\n"
     "ALTER COLLATION name SET SCHEMA new_schema",
     nullptr},

    {"ALTER CONVERSION", "エンコーディング変換の定義を変更する",
     "ALTER CONVERSION name RENAME TO new_name\n"
     "ALTER CONVERSION name OWNER TO { new_owner | CURRENT_ROLE | CURRENT_USER | SESSION_USER }\n"
     "ALTER CONVERSION name SET SCHEMA new_schema",
     nullptr},

    {"ALTER DATABASE", "データベースの属性を変更する",
     "ALTER DATABASE name [ [ WITH ] option [ ... ] ]\n"
     "\n"
     "option は次のいずれか:\n"
     "\n"
     "    ALLOW_CONNECTIONS allowconn\n"
     "    CONNECTION LIMIT connlimit\n"
     "    IS_TEMPLATE istemplate\n"
     "\n"
     "ALTER DATABASE name RENAME TO new_name\n"
     "\n"
     "ALTER DATABASE name OWNER TO { new_owner | CURRENT_ROLE | CURRENT_USER | SESSION_USER }\n"
     "\n"
     "ALTER DATABASE name SET TABLESPACE new_tablespace\n"
     "\n"
     "ALTER DATABASE name REFRESH COLLATION VERSION\n"
     "\n"
     "ALTER DATABASE name SET configuration_parameter { TO | = } { value | DEFAULT }\n"
     "ALTER DATABASE name SET configuration_parameter FROM CURRENT\n"
     "ALTER DATABASE name RESET configuration_parameter\n"
     "ALTER DATABASE name RESET ALL",
     nullptr},

    {"ALTER DEFAULT PRIVILEGES", "これから作るオブジェクトに与えるアクセス権を定義する",
     "ALTER DEFAULT PRIVILEGES\n"
     "    [ FOR { ROLE | USER } target_role [, ...] ]\n"
     "    [ IN SCHEMA schema_name [, ...] ]\n"
     "    abbreviated_grant_or_revoke\n"
     "\n"
     "abbreviated_grant_or_revoke は次のいずれか:\n"
     "\n"
     "GRANT { { SELECT | INSERT | UPDATE | DELETE | TRUNCATE | REFERENCES | TRIGGER }\n"
     "    [, ...] | ALL [ PRIVILEGES ] }\n"
     "    ON TABLES\n"
     "    TO { [ GROUP ] role_name | PUBLIC } [, ...] [ WITH GRANT OPTION ]\n"
     "\n"
     "GRANT { { USAGE | SELECT | UPDATE }\n"
     "    [, ...] | ALL [ PRIVILEGES ] }\n"
     "    ON SEQUENCES\n"
     "    TO { [ GROUP ] role_name | PUBLIC } [, ...] [ WITH GRANT OPTION ]\n"
     "\n"
     "GRANT { EXECUTE | ALL [ PRIVILEGES ] }\n"
     "    ON { FUNCTIONS | ROUTINES }\n"
     "    TO { [ GROUP ] role_name | PUBLIC } [, ...] [ WITH GRANT OPTION ]\n"
     "\n"
     "GRANT { USAGE | ALL [ PRIVILEGES ] }\n"
     "    ON TYPES\n"
     "    TO { [ GROUP ] role_name | PUBLIC } [, ...] [ WITH GRANT OPTION ]\n"
     "\n"
     "GRANT { { USAGE | CREATE }\n"
     "    [, ...] | ALL [ PRIVILEGES ] }\n"
     "    ON SCHEMAS\n"
     "    TO { [ GROUP ] role_name | PUBLIC } [, ...] [ WITH GRANT OPTION ]\n"
     "\n"
     "REVOKE [ GRANT OPTION FOR ]\n"
     "    { { SELECT | INSERT | UPDATE | DELETE | TRUNCATE | REFERENCES | TRIGGER }\n"
     "    [, ...] | ALL [ PRIVILEGES ] }\n"
     "    ON TABLES\n"
     "    FROM { [ GROUP ] role_name | PUBLIC } [, ...]\n"
     "    [ CASCADE | RESTRICT ]\n"
     "\n"
     "REVOKE [ GRANT OPTION FOR ]\n"
     "    { { USAGE | SELECT | UPDATE }\n"
     "    [, ...] | ALL [ PRIVILEGES ] }\n"
     "    ON SEQUENCES\n"
     "    FROM { [ GROUP ] role_name | PUBLIC } [, ...]\n"
     "    [ CASCADE | RESTRICT ]\n"
     "\n"
     "REVOKE [ GRANT OPTION FOR ]\n"
     "    { EXECUTE | ALL [ PRIVILEGES ] }\n"
     "    ON { FUNCTIONS | ROUTINES }\n"
     "    FROM { [ GROUP ] role_name | PUBLIC } [, ...]\n"
     "    [ CASCADE | RESTRICT ]\n"
     "\n"
     "REVOKE [ GRANT OPTION FOR ]\n"
     "    { USAGE | ALL [ PRIVILEGES ] }\n"
     "    ON TYPES\n"
     "    FROM { [ GROUP ] role_name | PUBLIC } [, ...]\n"
     "    [ CASCADE | RESTRICT ]\n"
     "\n"
     "REVOKE [ GRANT OPTION FOR ]\n"
     "    { { USAGE | CREATE }\n"
     "    [, ...] | ALL [ PRIVILEGES ] }\n"
     "    ON SCHEMAS\n"
     "    FROM { [ GROUP ] role_name | PUBLIC } [, ...]\n"
     "    [ CASCADE | RESTRICT ]",
     nullptr},

    {"ALTER DOMAIN", "ドメインの定義を変更する",
     "ALTER DOMAIN name\n"
     "    { SET DEFAULT expression | DROP DEFAULT }\n"
     "ALTER DOMAIN name\n"
     "    { SET | DROP } NOT NULL\n"
     "ALTER DOMAIN name\n"
     "    ADD domain_constraint [ NOT VALID ]\n"
     "ALTER DOMAIN name\n"
     "    DROP CONSTRAINT [ IF EXISTS ] constraint_name [ RESTRICT | CASCADE ]\n"
     "ALTER DOMAIN name\n"
     "     RENAME CONSTRAINT constraint_name TO new_constraint_name\n"
     "ALTER DOMAIN name\n"
     "    VALIDATE CONSTRAINT constraint_name\n"
     "ALTER DOMAIN name\n"
     "    OWNER TO { new_owner | CURRENT_ROLE | CURRENT_USER | SESSION_USER }\n"
     "ALTER DOMAIN name\n"
     "    RENAME TO new_name\n"
     "ALTER DOMAIN name\n"
     "    SET SCHEMA new_schema\n"
     "\n"
     "domain_constraint は次の形:\n"
     "\n"
     "[ CONSTRAINT constraint_name ]\n"
     "{ NOT NULL | CHECK (expression) }",
     nullptr},

    {"ALTER EVENT TRIGGER", "イベントトリガの定義を変更する",
     "ALTER EVENT TRIGGER name DISABLE\n"
     "ALTER EVENT TRIGGER name ENABLE [ REPLICA | ALWAYS ]\n"
     "ALTER EVENT TRIGGER name OWNER TO { new_owner | CURRENT_ROLE | CURRENT_USER | SESSION_USER "
     "}\n"
     "ALTER EVENT TRIGGER name RENAME TO new_name",
     nullptr},

    {"ALTER EXTENSION", "拡張機能を更新する、またはその構成オブジェクトを変更する",
     "ALTER EXTENSION name UPDATE [ TO new_version ]\n"
     "ALTER EXTENSION name SET SCHEMA new_schema\n"
     "ALTER EXTENSION name ADD member_object\n"
     "ALTER EXTENSION name DROP member_object\n"
     "\n"
     "member_object は次の形:\n"
     "\n"
     "  ACCESS METHOD object_name |\n"
     "  AGGREGATE aggregate_name ( aggregate_signature ) |\n"
     "  CAST (source_type AS target_type) |\n"
     "  COLLATION object_name |\n"
     "  CONVERSION object_name |\n"
     "  DOMAIN object_name |\n"
     "  EVENT TRIGGER object_name |\n"
     "  FOREIGN DATA WRAPPER object_name |\n"
     "  FOREIGN TABLE object_name |\n"
     "  FUNCTION function_name [ ( [ [ argmode ] [ argname ] argtype [, ...] ] ) ] |\n"
     "  MATERIALIZED VIEW object_name |\n"
     "  OPERATOR operator_name (left_type, right_type) |\n"
     "  OPERATOR CLASS object_name USING index_method |\n"
     "  OPERATOR FAMILY object_name USING index_method |\n"
     "  [ PROCEDURAL ] LANGUAGE object_name |\n"
     "  PROCEDURE procedure_name [ ( [ [ argmode ] [ argname ] argtype [, ...] ] ) ] |\n"
     "  ROUTINE routine_name [ ( [ [ argmode ] [ argname ] argtype [, ...] ] ) ] |\n"
     "  SCHEMA object_name |\n"
     "  SEQUENCE object_name |\n"
     "  SERVER object_name |\n"
     "  TABLE object_name |\n"
     "  TEXT SEARCH CONFIGURATION object_name |\n"
     "  TEXT SEARCH DICTIONARY object_name |\n"
     "  TEXT SEARCH PARSER object_name |\n"
     "  TEXT SEARCH TEMPLATE object_name |\n"
     "  TRANSFORM FOR type_name LANGUAGE lang_name |\n"
     "  TYPE object_name |\n"
     "  VIEW object_name\n"
     "\n"
     "aggregate_signature は次の形:\n"
     "\n"
     "* |\n"
     "[ argmode ] [ argname ] argtype [ , ... ] |\n"
     "[ [ argmode ] [ argname ] argtype [ , ... ] ] ORDER BY [ argmode ] [ argname ] argtype [ , "
     "... ]",
     nullptr},

    {"ALTER FOREIGN DATA WRAPPER", "外部データラッパの定義を変更する",
     "ALTER FOREIGN DATA WRAPPER name\n"
     "    [ HANDLER handler_function | NO HANDLER ]\n"
     "    [ VALIDATOR validator_function | NO VALIDATOR ]\n"
     "    [ OPTIONS ( [ ADD | SET | DROP ] option ['value'] [, ... ]) ]\n"
     "ALTER FOREIGN DATA WRAPPER name OWNER TO { new_owner | CURRENT_ROLE | CURRENT_USER | "
     "SESSION_USER }\n"
     "ALTER FOREIGN DATA WRAPPER name RENAME TO new_name",
     nullptr},

    {"ALTER FOREIGN TABLE", "外部テーブルの定義を変更する",
     "ALTER FOREIGN TABLE [ IF EXISTS ] [ ONLY ] name [ * ]\n"
     "    action [, ... ]\n"
     "ALTER FOREIGN TABLE [ IF EXISTS ] [ ONLY ] name [ * ]\n"
     "    RENAME [ COLUMN ] column_name TO new_column_name\n"
     "ALTER FOREIGN TABLE [ IF EXISTS ] name\n"
     "    RENAME TO new_name\n"
     "ALTER FOREIGN TABLE [ IF EXISTS ] name\n"
     "    SET SCHEMA new_schema\n"
     "\n"
     "action は次のいずれか:\n"
     "\n"
     "    ADD [ COLUMN ] [ IF NOT EXISTS ] column_name data_type [ COLLATE collation ] [ "
     "column_constraint [ ... ] ]\n"
     "    DROP [ COLUMN ] [ IF EXISTS ] column_name [ RESTRICT | CASCADE ]\n"
     "    ALTER [ COLUMN ] column_name [ SET DATA ] TYPE data_type [ COLLATE collation ]\n"
     "    ALTER [ COLUMN ] column_name SET DEFAULT expression\n"
     "    ALTER [ COLUMN ] column_name DROP DEFAULT\n"
     "    ALTER [ COLUMN ] column_name { SET | DROP } NOT NULL\n"
     "    ALTER [ COLUMN ] column_name SET STATISTICS integer\n"
     "    ALTER [ COLUMN ] column_name SET ( attribute_option = value [, ... ] )\n"
     "    ALTER [ COLUMN ] column_name RESET ( attribute_option [, ... ] )\n"
     "    ALTER [ COLUMN ] column_name SET STORAGE { PLAIN | EXTERNAL | EXTENDED | MAIN }\n"
     "    ALTER [ COLUMN ] column_name OPTIONS ( [ ADD | SET | DROP ] option ['value'] [, ... ])\n"
     "    ADD table_constraint [ NOT VALID ]\n"
     "    VALIDATE CONSTRAINT constraint_name\n"
     "    DROP CONSTRAINT [ IF EXISTS ]  constraint_name [ RESTRICT | CASCADE ]\n"
     "    DISABLE TRIGGER [ trigger_name | ALL | USER ]\n"
     "    ENABLE TRIGGER [ trigger_name | ALL | USER ]\n"
     "    ENABLE REPLICA TRIGGER trigger_name\n"
     "    ENABLE ALWAYS TRIGGER trigger_name\n"
     "    SET WITHOUT OIDS\n"
     "    INHERIT parent_table\n"
     "    NO INHERIT parent_table\n"
     "    OWNER TO { new_owner | CURRENT_ROLE | CURRENT_USER | SESSION_USER }\n"
     "    OPTIONS ( [ ADD | SET | DROP ] option ['value'] [, ... ])",
     nullptr},

    {"ALTER FUNCTION", "関数の定義を変更する",
     "ALTER FUNCTION name [ ( [ [ argmode ] [ argname ] argtype [, ...] ] ) ]\n"
     "    action [ ... ] [ RESTRICT ]\n"
     "ALTER FUNCTION name [ ( [ [ argmode ] [ argname ] argtype [, ...] ] ) ]\n"
     "    RENAME TO new_name\n"
     "ALTER FUNCTION name [ ( [ [ argmode ] [ argname ] argtype [, ...] ] ) ]\n"
     "    OWNER TO { new_owner | CURRENT_ROLE | CURRENT_USER | SESSION_USER }\n"
     "ALTER FUNCTION name [ ( [ [ argmode ] [ argname ] argtype [, ...] ] ) ]\n"
     "    SET SCHEMA new_schema\n"
     "ALTER FUNCTION name [ ( [ [ argmode ] [ argname ] argtype [, ...] ] ) ]\n"
     "    [ NO ] DEPENDS ON EXTENSION extension_name\n"
     "\n"
     "action は次のいずれか:\n"
     "\n"
     "    CALLED ON NULL INPUT | RETURNS NULL ON NULL INPUT | STRICT\n"
     "    IMMUTABLE | STABLE | VOLATILE\n"
     "    [ NOT ] LEAKPROOF\n"
     "    [ EXTERNAL ] SECURITY INVOKER | [ EXTERNAL ] SECURITY DEFINER\n"
     "    PARALLEL { UNSAFE | RESTRICTED | SAFE }\n"
     "    COST execution_cost\n"
     "    ROWS result_rows\n"
     "    SUPPORT support_function\n"
     "    SET configuration_parameter { TO | = } { value | DEFAULT }\n"
     "    SET configuration_parameter FROM CURRENT\n"
     "    RESET configuration_parameter\n"
     "    RESET ALL",
     nullptr},

    {"ALTER GROUP", "グループに対してユーザを追加／削除する",
     "ALTER GROUP グループ名 ADD USER ユーザ名 [, ... ]\n"
     "ALTER GROUP グループ名 DROP USER ユーザ名 [, ... ]",
     "ALTER GROUP role_specification ADD USER user_name [, ... ]\n"
     "ALTER GROUP role_specification DROP USER user_name [, ... ]\n"
     "\n"
     "role_specification は次のいずれか:\n"
     "\n"
     "    role_name\n"
     "  | CURRENT_ROLE\n"
     "  | CURRENT_USER\n"
     "  | SESSION_USER\n"
     "\n"
     "ALTER GROUP group_name RENAME TO new_name"},

    {"ALTER INDEX", "インデックスの定義を変更する",
     "ALTER INDEX [ IF EXISTS ] name RENAME TO new_name\n"
     "ALTER INDEX [ IF EXISTS ] name SET TABLESPACE tablespace_name\n"
     "ALTER INDEX name ATTACH PARTITION index_name\n"
     "ALTER INDEX name [ NO ] DEPENDS ON EXTENSION extension_name\n"
     "ALTER INDEX [ IF EXISTS ] name SET ( storage_parameter [= value] [, ... ] )\n"
     "ALTER INDEX [ IF EXISTS ] name RESET ( storage_parameter [, ... ] )\n"
     "ALTER INDEX [ IF EXISTS ] name ALTER [ COLUMN ] column_number\n"
     "    SET STATISTICS integer\n"
     "ALTER INDEX ALL IN TABLESPACE name [ OWNED BY role_name [, ... ] ]\n"
     "    SET TABLESPACE new_tablespace [ NOWAIT ]",
     nullptr},

    {"ALTER LANGUAGE", "手続き言語の定義を変更する",
     "ALTER [ PROCEDURAL ] LANGUAGE name RENAME TO new_name\n"
     "ALTER [ PROCEDURAL ] LANGUAGE name OWNER TO { new_owner | CURRENT_ROLE | CURRENT_USER | "
     "SESSION_USER }",
     nullptr},

    {"ALTER LARGE OBJECT", "ラージオブジェクトの所有者を変更する",
     "ALTER LARGE OBJECT large_object_oid OWNER TO { new_owner | CURRENT_ROLE | CURRENT_USER | "
     "SESSION_USER }",
     nullptr},

    {"ALTER MATERIALIZED VIEW", "マテリアライズドビューの定義を変更する",
     "ALTER MATERIALIZED VIEW [ IF EXISTS ] name\n"
     "    action [, ... ]\n"
     "ALTER MATERIALIZED VIEW name\n"
     "    [ NO ] DEPENDS ON EXTENSION extension_name\n"
     "ALTER MATERIALIZED VIEW [ IF EXISTS ] name\n"
     "    RENAME [ COLUMN ] column_name TO new_column_name\n"
     "ALTER MATERIALIZED VIEW [ IF EXISTS ] name\n"
     "    RENAME TO new_name\n"
     "ALTER MATERIALIZED VIEW [ IF EXISTS ] name\n"
     "    SET SCHEMA new_schema\n"
     "ALTER MATERIALIZED VIEW ALL IN TABLESPACE name [ OWNED BY role_name [, ... ] ]\n"
     "    SET TABLESPACE new_tablespace [ NOWAIT ]\n"
     "\n"
     "action は次のいずれか:\n"
     "\n"
     "    ALTER [ COLUMN ] column_name SET STATISTICS integer\n"
     "    ALTER [ COLUMN ] column_name SET ( attribute_option = value [, ... ] )\n"
     "    ALTER [ COLUMN ] column_name RESET ( attribute_option [, ... ] )\n"
     "    ALTER [ COLUMN ] column_name SET STORAGE { PLAIN | EXTERNAL | EXTENDED | MAIN }\n"
     "    ALTER [ COLUMN ] column_name SET COMPRESSION compression_method\n"
     "    CLUSTER ON index_name\n"
     "    SET WITHOUT CLUSTER\n"
     "    SET ACCESS METHOD new_access_method\n"
     "    SET TABLESPACE new_tablespace\n"
     "    SET ( storage_parameter [= value] [, ... ] )\n"
     "    RESET ( storage_parameter [, ... ] )\n"
     "    OWNER TO { new_owner | CURRENT_ROLE | CURRENT_USER | SESSION_USER }",
     nullptr},

    {"ALTER OPERATOR", "演算子の定義を変更する",
     "ALTER OPERATOR name ( { left_type | NONE } , right_type )\n"
     "    OWNER TO { new_owner | CURRENT_ROLE | CURRENT_USER | SESSION_USER }\n"
     "\n"
     "ALTER OPERATOR name ( { left_type | NONE } , right_type )\n"
     "    SET SCHEMA new_schema\n"
     "\n"
     "ALTER OPERATOR name ( { left_type | NONE } , right_type )\n"
     "    SET ( {  RESTRICT = { res_proc | NONE }\n"
     "           | JOIN = { join_proc | NONE }\n"
     "         } [, ... ] )",
     nullptr},

    {"ALTER OPERATOR CLASS", "演算子クラスの定義を変更する",
     "ALTER OPERATOR CLASS name USING index_method\n"
     "    RENAME TO new_name\n"
     "\n"
     "ALTER OPERATOR CLASS name USING index_method\n"
     "    OWNER TO { new_owner | CURRENT_ROLE | CURRENT_USER | SESSION_USER }\n"
     "\n"
     "ALTER OPERATOR CLASS name USING index_method\n"
     "    SET SCHEMA new_schema",
     nullptr},

    {"ALTER OPERATOR FAMILY", "演算子族の定義を変更する",
     "ALTER OPERATOR FAMILY name USING index_method ADD\n"
     "  {  OPERATOR strategy_number operator_name ( op_type, op_type )\n"
     "              [ FOR SEARCH | FOR ORDER BY sort_family_name ]\n"
     "   | FUNCTION support_number [ ( op_type [ , op_type ] ) ]\n"
     "              function_name [ ( argument_type [, ...] ) ]\n"
     "  } [, ... ]\n"
     "\n"
     "ALTER OPERATOR FAMILY name USING index_method DROP\n"
     "  {  OPERATOR strategy_number ( op_type [ , op_type ] )\n"
     "   | FUNCTION support_number ( op_type [ , op_type ] )\n"
     "  } [, ... ]\n"
     "\n"
     "ALTER OPERATOR FAMILY name USING index_method\n"
     "    RENAME TO new_name\n"
     "\n"
     "ALTER OPERATOR FAMILY name USING index_method\n"
     "    OWNER TO { new_owner | CURRENT_ROLE | CURRENT_USER | SESSION_USER }\n"
     "\n"
     "ALTER OPERATOR FAMILY name USING index_method\n"
     "    SET SCHEMA new_schema",
     nullptr},

    {"ALTER POLICY", "行単位セキュリティのポリシーの定義を変更する",
     "ALTER POLICY name ON table_name RENAME TO new_name\n"
     "\n"
     "ALTER POLICY name ON table_name\n"
     "    [ TO { role_name | PUBLIC | CURRENT_ROLE | CURRENT_USER | SESSION_USER } [, ...] ]\n"
     "    [ USING ( using_expression ) ]\n"
     "    [ WITH CHECK ( check_expression ) ]",
     nullptr},

    {"ALTER PROCEDURE", "プロシージャの定義を変更する",
     "ALTER PROCEDURE name [ ( [ [ argmode ] [ argname ] argtype [, ...] ] ) ]\n"
     "    action [ ... ] [ RESTRICT ]\n"
     "ALTER PROCEDURE name [ ( [ [ argmode ] [ argname ] argtype [, ...] ] ) ]\n"
     "    RENAME TO new_name\n"
     "ALTER PROCEDURE name [ ( [ [ argmode ] [ argname ] argtype [, ...] ] ) ]\n"
     "    OWNER TO { new_owner | CURRENT_ROLE | CURRENT_USER | SESSION_USER }\n"
     "ALTER PROCEDURE name [ ( [ [ argmode ] [ argname ] argtype [, ...] ] ) ]\n"
     "    SET SCHEMA new_schema\n"
     "ALTER PROCEDURE name [ ( [ [ argmode ] [ argname ] argtype [, ...] ] ) ]\n"
     "    [ NO ] DEPENDS ON EXTENSION extension_name\n"
     "\n"
     "action は次のいずれか:\n"
     "\n"
     "    [ EXTERNAL ] SECURITY INVOKER | [ EXTERNAL ] SECURITY DEFINER\n"
     "    SET configuration_parameter { TO | = } { value | DEFAULT }\n"
     "    SET configuration_parameter FROM CURRENT\n"
     "    RESET configuration_parameter\n"
     "    RESET ALL",
     nullptr},

    {"ALTER PUBLICATION", "パブリケーションの定義を変更する",
     "ALTER PUBLICATION name ADD publication_object [, ...]\n"
     "ALTER PUBLICATION name SET publication_object [, ...]\n"
     "ALTER PUBLICATION name DROP publication_drop_object [, ...]\n"
     "ALTER PUBLICATION name SET ( publication_parameter [= value] [, ... ] )\n"
     "ALTER PUBLICATION name OWNER TO { new_owner | CURRENT_ROLE | CURRENT_USER | SESSION_USER }\n"
     "ALTER PUBLICATION name RENAME TO new_name\n"
     "\n"
     "publication_object は次のいずれか:\n"
     "\n"
     "    TABLE table_and_columns [, ... ]\n"
     "    TABLES IN SCHEMA { schema_name | CURRENT_SCHEMA } [, ... ]\n"
     "\n"
     "publication_drop_object は次のいずれか:\n"
     "\n"
     "    TABLE [ ONLY ] table_name [ * ] [, ... ]\n"
     "    TABLES IN SCHEMA { schema_name | CURRENT_SCHEMA } [, ... ]\n"
     "\n"
     "table_and_columns は次の形:\n"
     "\n"
     "    [ ONLY ] table_name [ * ] [ ( column_name [, ... ] ) ] [ WHERE ( expression ) ]",
     nullptr},

    {"ALTER ROLE", "データベースロールの属性を変更する",
     "ALTER ROLE role_specification [ WITH ] option [ ... ]\n"
     "\n"
     "option は次のいずれか:\n"
     "\n"
     "      SUPERUSER | NOSUPERUSER\n"
     "    | CREATEDB | NOCREATEDB\n"
     "    | CREATEROLE | NOCREATEROLE\n"
     "    | INHERIT | NOINHERIT\n"
     "    | LOGIN | NOLOGIN\n"
     "    | REPLICATION | NOREPLICATION\n"
     "    | BYPASSRLS | NOBYPASSRLS\n"
     "    | CONNECTION LIMIT connlimit\n"
     "    | [ ENCRYPTED ] PASSWORD 'password' | PASSWORD NULL\n"
     "    | VALID UNTIL 'timestamp'\n"
     "\n"
     "ALTER ROLE name RENAME TO new_name\n"
     "\n"
     "ALTER ROLE { role_specification | ALL } [ IN DATABASE database_name ] SET "
     "configuration_parameter { TO | = } { value | DEFAULT }\n"
     "ALTER ROLE { role_specification | ALL } [ IN DATABASE database_name ] SET "
     "configuration_parameter FROM CURRENT\n"
     "ALTER ROLE { role_specification | ALL } [ IN DATABASE database_name ] RESET "
     "configuration_parameter\n"
     "ALTER ROLE { role_specification | ALL } [ IN DATABASE database_name ] RESET ALL\n"
     "\n"
     "role_specification は次のいずれか:\n"
     "\n"
     "    role_name\n"
     "  | CURRENT_ROLE\n"
     "  | CURRENT_USER\n"
     "  | SESSION_USER",
     nullptr},

    {"ALTER ROUTINE", "ルーチン(関数またはプロシージャ)の定義を変更する",
     "ALTER ROUTINE name [ ( [ [ argmode ] [ argname ] argtype [, ...] ] ) ]\n"
     "    action [ ... ] [ RESTRICT ]\n"
     "ALTER ROUTINE name [ ( [ [ argmode ] [ argname ] argtype [, ...] ] ) ]\n"
     "    RENAME TO new_name\n"
     "ALTER ROUTINE name [ ( [ [ argmode ] [ argname ] argtype [, ...] ] ) ]\n"
     "    OWNER TO { new_owner | CURRENT_ROLE | CURRENT_USER | SESSION_USER }\n"
     "ALTER ROUTINE name [ ( [ [ argmode ] [ argname ] argtype [, ...] ] ) ]\n"
     "    SET SCHEMA new_schema\n"
     "ALTER ROUTINE name [ ( [ [ argmode ] [ argname ] argtype [, ...] ] ) ]\n"
     "    [ NO ] DEPENDS ON EXTENSION extension_name\n"
     "\n"
     "action は次のいずれか:\n"
     "\n"
     "    IMMUTABLE | STABLE | VOLATILE\n"
     "    [ NOT ] LEAKPROOF\n"
     "    [ EXTERNAL ] SECURITY INVOKER | [ EXTERNAL ] SECURITY DEFINER\n"
     "    PARALLEL { UNSAFE | RESTRICTED | SAFE }\n"
     "    COST execution_cost\n"
     "    ROWS result_rows\n"
     "    SET configuration_parameter { TO | = } { value | DEFAULT }\n"
     "    SET configuration_parameter FROM CURRENT\n"
     "    RESET configuration_parameter\n"
     "    RESET ALL",
     nullptr},

    {"ALTER RULE", "書き換えルールの名前を変更する",
     "ALTER RULE name ON table_name RENAME TO new_name", nullptr},

    {"ALTER SCHEMA", "スキーマの名前または所有者を変更する",
     "ALTER SCHEMA name RENAME TO new_name\n"
     "ALTER SCHEMA name OWNER TO { new_owner | CURRENT_ROLE | CURRENT_USER | SESSION_USER }",
     nullptr},

    {"ALTER SEQUENCE", "シーケンス番号生成器の定義を変更する",
     "ALTER SEQUENCE [ IF EXISTS ] name\n"
     "    [ AS data_type ]\n"
     "    [ INCREMENT [ BY ] increment ]\n"
     "    [ MINVALUE minvalue | NO MINVALUE ] [ MAXVALUE maxvalue | NO MAXVALUE ]\n"
     "    [ START [ WITH ] start ]\n"
     "    [ RESTART [ [ WITH ] restart ] ]\n"
     "    [ CACHE cache ] [ [ NO ] CYCLE ]\n"
     "    [ OWNED BY { table_name.column_name | NONE } ]\n"
     "ALTER SEQUENCE [ IF EXISTS ] name SET { LOGGED | UNLOGGED }\n"
     "ALTER SEQUENCE [ IF EXISTS ] name OWNER TO { new_owner | CURRENT_ROLE | CURRENT_USER | "
     "SESSION_USER }\n"
     "ALTER SEQUENCE [ IF EXISTS ] name RENAME TO new_name\n"
     "ALTER SEQUENCE [ IF EXISTS ] name SET SCHEMA new_schema",
     nullptr},

    {"ALTER SERVER", "外部サーバの定義を変更する",
     "ALTER SERVER name [ VERSION 'new_version' ]\n"
     "    [ OPTIONS ( [ ADD | SET | DROP ] option ['value'] [, ... ] ) ]\n"
     "ALTER SERVER name OWNER TO { new_owner | CURRENT_ROLE | CURRENT_USER | SESSION_USER }\n"
     "ALTER SERVER name RENAME TO new_name",
     nullptr},

    {"ALTER STATISTICS", "拡張統計情報の定義を変更する",
     "ALTER STATISTICS name OWNER TO { new_owner | CURRENT_ROLE | CURRENT_USER | SESSION_USER }\n"
     "ALTER STATISTICS name RENAME TO new_name\n"
     "ALTER STATISTICS name SET SCHEMA new_schema\n"
     "ALTER STATISTICS name SET STATISTICS new_target",
     nullptr},

    {"ALTER SUBSCRIPTION", "サブスクリプションの定義を変更する",
     "ALTER SUBSCRIPTION name CONNECTION 'conninfo'\n"
     "ALTER SUBSCRIPTION name SET PUBLICATION publication_name [, ...] [ WITH ( publication_option "
     "[= value] [, ... ] ) ]\n"
     "ALTER SUBSCRIPTION name ADD PUBLICATION publication_name [, ...] [ WITH ( publication_option "
     "[= value] [, ... ] ) ]\n"
     "ALTER SUBSCRIPTION name DROP PUBLICATION publication_name [, ...] [ WITH ( "
     "publication_option [= value] [, ... ] ) ]\n"
     "ALTER SUBSCRIPTION name REFRESH PUBLICATION [ WITH ( refresh_option [= value] [, ... ] ) ]\n"
     "ALTER SUBSCRIPTION name ENABLE\n"
     "ALTER SUBSCRIPTION name DISABLE\n"
     "ALTER SUBSCRIPTION name SET ( subscription_parameter [= value] [, ... ] )\n"
     "ALTER SUBSCRIPTION name SKIP ( skip_option = value )\n"
     "ALTER SUBSCRIPTION name OWNER TO { new_owner | CURRENT_ROLE | CURRENT_USER | SESSION_USER }\n"
     "ALTER SUBSCRIPTION name RENAME TO new_name",
     nullptr},

    {"ALTER SYSTEM", "サーバの設定パラメータを変更する",
     "ALTER SYSTEM SET configuration_parameter { TO | = } { value [, ...] | DEFAULT }\n"
     "\n"
     "ALTER SYSTEM RESET configuration_parameter\n"
     "ALTER SYSTEM RESET ALL",
     nullptr},

    {"ALTER TABLE", "テーブルや列の定義を変更する",
     "ALTER TABLE [ ONLY ] テーブル名 [ * ]\n"
     "    ADD [ COLUMN ] 列名 型名\n"
     "ALTER TABLE [ ONLY ] テーブル名 [ * ]\n"
     "    ALTER [ COLUMN ] 列名 { SET DEFAULT 値 | DROP DEFAULT }\n"
     "ALTER TABLE テーブル名 [ * ]\n"
     "    RENAME [ COLUMN ] 列名 TO 新しい列名\n"
     "ALTER TABLE テーブル名\n"
     "    RENAME TO 新しいテーブル名\n"
     "ALTER TABLE テーブル名\n"
     "    ADD テーブル制約\n"
     "ALTER TABLE テーブル名\n"
     "    OWNER TO 新しい所有者",
     "ALTER TABLE [ IF EXISTS ] [ ONLY ] name [ * ]\n"
     "    action [, ... ]\n"
     "ALTER TABLE [ IF EXISTS ] [ ONLY ] name [ * ]\n"
     "    RENAME [ COLUMN ] column_name TO new_column_name\n"
     "ALTER TABLE [ IF EXISTS ] [ ONLY ] name [ * ]\n"
     "    RENAME CONSTRAINT constraint_name TO new_constraint_name\n"
     "ALTER TABLE [ IF EXISTS ] name\n"
     "    RENAME TO new_name\n"
     "ALTER TABLE [ IF EXISTS ] name\n"
     "    SET SCHEMA new_schema\n"
     "ALTER TABLE ALL IN TABLESPACE name [ OWNED BY role_name [, ... ] ]\n"
     "    SET TABLESPACE new_tablespace [ NOWAIT ]\n"
     "ALTER TABLE [ IF EXISTS ] name\n"
     "    ATTACH PARTITION partition_name { FOR VALUES partition_bound_spec | DEFAULT }\n"
     "ALTER TABLE [ IF EXISTS ] name\n"
     "    DETACH PARTITION partition_name [ CONCURRENTLY | FINALIZE ]\n"
     "\n"
     "action は次のいずれか:\n"
     "\n"
     "    ADD [ COLUMN ] [ IF NOT EXISTS ] column_name data_type [ COLLATE collation ] [ "
     "column_constraint [ ... ] ]\n"
     "    DROP [ COLUMN ] [ IF EXISTS ] column_name [ RESTRICT | CASCADE ]\n"
     "    ALTER [ COLUMN ] column_name [ SET DATA ] TYPE data_type [ COLLATE collation ] [ USING "
     "expression ]\n"
     "    ALTER [ COLUMN ] column_name SET DEFAULT expression\n"
     "    ALTER [ COLUMN ] column_name DROP DEFAULT\n"
     "    ALTER [ COLUMN ] column_name { SET | DROP } NOT NULL\n"
     "    ALTER [ COLUMN ] column_name DROP EXPRESSION [ IF EXISTS ]\n"
     "    ALTER [ COLUMN ] column_name ADD GENERATED { ALWAYS | BY DEFAULT } AS IDENTITY [ ( "
     "sequence_options ) ]\n"
     "    ALTER [ COLUMN ] column_name { SET GENERATED { ALWAYS | BY DEFAULT } | SET "
     "sequence_option | RESTART [ [ WITH ] restart ] } [...]\n"
     "    ALTER [ COLUMN ] column_name DROP IDENTITY [ IF EXISTS ]\n"
     "    ALTER [ COLUMN ] column_name SET STATISTICS integer\n"
     "    ALTER [ COLUMN ] column_name SET ( attribute_option = value [, ... ] )\n"
     "    ALTER [ COLUMN ] column_name RESET ( attribute_option [, ... ] )\n"
     "    ALTER [ COLUMN ] column_name SET STORAGE { PLAIN | EXTERNAL | EXTENDED | MAIN }\n"
     "    ALTER [ COLUMN ] column_name SET COMPRESSION compression_method\n"
     "    ADD table_constraint [ NOT VALID ]\n"
     "    ADD table_constraint_using_index\n"
     "    ALTER CONSTRAINT constraint_name [ DEFERRABLE | NOT DEFERRABLE ] [ INITIALLY DEFERRED | "
     "INITIALLY IMMEDIATE ]\n"
     "    VALIDATE CONSTRAINT constraint_name\n"
     "    DROP CONSTRAINT [ IF EXISTS ]  constraint_name [ RESTRICT | CASCADE ]\n"
     "    DISABLE TRIGGER [ trigger_name | ALL | USER ]\n"
     "    ENABLE TRIGGER [ trigger_name | ALL | USER ]\n"
     "    ENABLE REPLICA TRIGGER trigger_name\n"
     "    ENABLE ALWAYS TRIGGER trigger_name\n"
     "    DISABLE RULE rewrite_rule_name\n"
     "    ENABLE RULE rewrite_rule_name\n"
     "    ENABLE REPLICA RULE rewrite_rule_name\n"
     "    ENABLE ALWAYS RULE rewrite_rule_name\n"
     "    DISABLE ROW LEVEL SECURITY\n"
     "    ENABLE ROW LEVEL SECURITY\n"
     "    FORCE ROW LEVEL SECURITY\n"
     "    NO FORCE ROW LEVEL SECURITY\n"
     "    CLUSTER ON index_name\n"
     "    SET WITHOUT CLUSTER\n"
     "    SET WITHOUT OIDS\n"
     "    SET ACCESS METHOD new_access_method\n"
     "    SET TABLESPACE new_tablespace\n"
     "    SET { LOGGED | UNLOGGED }\n"
     "    SET ( storage_parameter [= value] [, ... ] )\n"
     "    RESET ( storage_parameter [, ... ] )\n"
     "    INHERIT parent_table\n"
     "    NO INHERIT parent_table\n"
     "    OF type_name\n"
     "    NOT OF\n"
     "    OWNER TO { new_owner | CURRENT_ROLE | CURRENT_USER | SESSION_USER }\n"
     "    REPLICA IDENTITY { DEFAULT | USING INDEX index_name | FULL | NOTHING }\n"
     "\n"
     "partition_bound_spec は次の形:\n"
     "\n"
     "IN ( partition_bound_expr [, ...] ) |\n"
     "FROM ( { partition_bound_expr | MINVALUE | MAXVALUE } [, ...] )\n"
     "  TO ( { partition_bound_expr | MINVALUE | MAXVALUE } [, ...] ) |\n"
     "WITH ( MODULUS numeric_literal, REMAINDER numeric_literal )\n"
     "\n"
     "column_constraint は次の形:\n"
     "\n"
     "[ CONSTRAINT constraint_name ]\n"
     "{ NOT NULL |\n"
     "  NULL |\n"
     "  CHECK ( expression ) [ NO INHERIT ] |\n"
     "  DEFAULT default_expr |\n"
     "  GENERATED ALWAYS AS ( generation_expr ) STORED |\n"
     "  GENERATED { ALWAYS | BY DEFAULT } AS IDENTITY [ ( sequence_options ) ] |\n"
     "  UNIQUE [ NULLS [ NOT ] DISTINCT ] index_parameters |\n"
     "  PRIMARY KEY index_parameters |\n"
     "  REFERENCES reftable [ ( refcolumn ) ] [ MATCH FULL | MATCH PARTIAL | MATCH SIMPLE ]\n"
     "    [ ON DELETE referential_action ] [ ON UPDATE referential_action ] }\n"
     "[ DEFERRABLE | NOT DEFERRABLE ] [ INITIALLY DEFERRED | INITIALLY IMMEDIATE ]\n"
     "\n"
     "table_constraint は次の形:\n"
     "\n"
     "[ CONSTRAINT constraint_name ]\n"
     "{ CHECK ( expression ) [ NO INHERIT ] |\n"
     "  UNIQUE [ NULLS [ NOT ] DISTINCT ] ( column_name [, ... ] ) index_parameters |\n"
     "  PRIMARY KEY ( column_name [, ... ] ) index_parameters |\n"
     "  EXCLUDE [ USING index_method ] ( exclude_element WITH operator [, ... ] ) index_parameters "
     "[ WHERE ( predicate ) ] |\n"
     "  FOREIGN KEY ( column_name [, ... ] ) REFERENCES reftable [ ( refcolumn [, ... ] ) ]\n"
     "    [ MATCH FULL | MATCH PARTIAL | MATCH SIMPLE ] [ ON DELETE referential_action ] [ ON "
     "UPDATE referential_action ] }\n"
     "[ DEFERRABLE | NOT DEFERRABLE ] [ INITIALLY DEFERRED | INITIALLY IMMEDIATE ]\n"
     "\n"
     "table_constraint_using_index は次の形:\n"
     "\n"
     "    [ CONSTRAINT constraint_name ]\n"
     "    { UNIQUE | PRIMARY KEY } USING INDEX index_name\n"
     "    [ DEFERRABLE | NOT DEFERRABLE ] [ INITIALLY DEFERRED | INITIALLY IMMEDIATE ]\n"
     "\n"
     "UNIQUE、PRIMARY KEY、EXCLUDE 制約の index_parameters は次の形:\n"
     "\n"
     "[ INCLUDE ( column_name [, ... ] ) ]\n"
     "[ WITH ( storage_parameter [= value] [, ... ] ) ]\n"
     "[ USING INDEX TABLESPACE tablespace_name ]\n"
     "\n"
     "EXCLUDE 制約の exclude_element は次の形:\n"
     "\n"
     "{ column_name | ( expression ) } [ COLLATE collation ] [ opclass [ ( opclass_parameter = "
     "value [, ... ] ) ] ] [ ASC | DESC ] [ NULLS { FIRST | LAST } ]\n"
     "\n"
     "FOREIGN KEY/REFERENCES 制約の referential_action は次のいずれか:\n"
     "\n"
     "{ NO ACTION | RESTRICT | CASCADE | SET NULL [ ( column_name [, ... ] ) ] | SET DEFAULT [ ( "
     "column_name [, ... ] ) ] }"},

    {"ALTER TABLESPACE", "テーブル空間の定義を変更する",
     "ALTER TABLESPACE name RENAME TO new_name\n"
     "ALTER TABLESPACE name OWNER TO { new_owner | CURRENT_ROLE | CURRENT_USER | SESSION_USER }\n"
     "ALTER TABLESPACE name SET ( tablespace_option = value [, ... ] )\n"
     "ALTER TABLESPACE name RESET ( tablespace_option [, ... ] )",
     nullptr},

    {"ALTER TEXT SEARCH CONFIGURATION", "全文検索設定の定義を変更する",
     "ALTER TEXT SEARCH CONFIGURATION name\n"
     "    ADD MAPPING FOR token_type [, ... ] WITH dictionary_name [, ... ]\n"
     "ALTER TEXT SEARCH CONFIGURATION name\n"
     "    ALTER MAPPING FOR token_type [, ... ] WITH dictionary_name [, ... ]\n"
     "ALTER TEXT SEARCH CONFIGURATION name\n"
     "    ALTER MAPPING REPLACE old_dictionary WITH new_dictionary\n"
     "ALTER TEXT SEARCH CONFIGURATION name\n"
     "    ALTER MAPPING FOR token_type [, ... ] REPLACE old_dictionary WITH new_dictionary\n"
     "ALTER TEXT SEARCH CONFIGURATION name\n"
     "    DROP MAPPING [ IF EXISTS ] FOR token_type [, ... ]\n"
     "ALTER TEXT SEARCH CONFIGURATION name RENAME TO new_name\n"
     "ALTER TEXT SEARCH CONFIGURATION name OWNER TO { new_owner | CURRENT_ROLE | CURRENT_USER | "
     "SESSION_USER }\n"
     "ALTER TEXT SEARCH CONFIGURATION name SET SCHEMA new_schema",
     nullptr},

    {"ALTER TEXT SEARCH DICTIONARY", "全文検索辞書の定義を変更する",
     "ALTER TEXT SEARCH DICTIONARY name (\n"
     "    option [ = value ] [, ... ]\n"
     ")\n"
     "ALTER TEXT SEARCH DICTIONARY name RENAME TO new_name\n"
     "ALTER TEXT SEARCH DICTIONARY name OWNER TO { new_owner | CURRENT_ROLE | CURRENT_USER | "
     "SESSION_USER }\n"
     "ALTER TEXT SEARCH DICTIONARY name SET SCHEMA new_schema",
     nullptr},

    {"ALTER TEXT SEARCH PARSER", "全文検索パーサの定義を変更する",
     "ALTER TEXT SEARCH PARSER name RENAME TO new_name\n"
     "ALTER TEXT SEARCH PARSER name SET SCHEMA new_schema",
     nullptr},

    {"ALTER TEXT SEARCH TEMPLATE", "全文検索テンプレートの定義を変更する",
     "ALTER TEXT SEARCH TEMPLATE name RENAME TO new_name\n"
     "ALTER TEXT SEARCH TEMPLATE name SET SCHEMA new_schema",
     nullptr},

    {"ALTER TRIGGER", "トリガの定義を変更する",
     "ALTER TRIGGER name ON table_name RENAME TO new_name\n"
     "ALTER TRIGGER name ON table_name [ NO ] DEPENDS ON EXTENSION extension_name",
     nullptr},

    {"ALTER TYPE", "データ型の定義を変更する",
     "ALTER TYPE name OWNER TO { new_owner | CURRENT_ROLE | CURRENT_USER | SESSION_USER }\n"
     "ALTER TYPE name RENAME TO new_name\n"
     "ALTER TYPE name SET SCHEMA new_schema\n"
     "ALTER TYPE name RENAME ATTRIBUTE attribute_name TO new_attribute_name [ CASCADE | RESTRICT "
     "]\n"
     "ALTER TYPE name action [, ... ]\n"
     "ALTER TYPE name ADD VALUE [ IF NOT EXISTS ] new_enum_value [ { BEFORE | AFTER } "
     "neighbor_enum_value ]\n"
     "ALTER TYPE name RENAME VALUE existing_enum_value TO new_enum_value\n"
     "ALTER TYPE name SET ( property = value [, ... ] )\n"
     "\n"
     "action は次のいずれか:\n"
     "\n"
     "    ADD ATTRIBUTE attribute_name data_type [ COLLATE collation ] [ CASCADE | RESTRICT ]\n"
     "    DROP ATTRIBUTE [ IF EXISTS ] attribute_name [ CASCADE | RESTRICT ]\n"
     "    ALTER ATTRIBUTE attribute_name [ SET DATA ] TYPE data_type [ COLLATE collation ] [ "
     "CASCADE | RESTRICT ]",
     nullptr},

    {"ALTER USER", "データベースユーザのアカウント情報を変更する",
     "ALTER USER ユーザ名\n"
     "    [ WITH PASSWORD 'パスワード' ]\n"
     "    [ CREATEDB | NOCREATEDB ] [ CREATEUSER | NOCREATEUSER ]\n"
     "    [ VALID UNTIL '有効期限' ]",
     "ALTER USER role_specification [ WITH ] option [ ... ]\n"
     "\n"
     "option は次のいずれか:\n"
     "\n"
     "      SUPERUSER | NOSUPERUSER\n"
     "    | CREATEDB | NOCREATEDB\n"
     "    | CREATEROLE | NOCREATEROLE\n"
     "    | INHERIT | NOINHERIT\n"
     "    | LOGIN | NOLOGIN\n"
     "    | REPLICATION | NOREPLICATION\n"
     "    | BYPASSRLS | NOBYPASSRLS\n"
     "    | CONNECTION LIMIT connlimit\n"
     "    | [ ENCRYPTED ] PASSWORD 'password' | PASSWORD NULL\n"
     "    | VALID UNTIL 'timestamp'\n"
     "\n"
     "ALTER USER name RENAME TO new_name\n"
     "\n"
     "ALTER USER { role_specification | ALL } [ IN DATABASE database_name ] SET "
     "configuration_parameter { TO | = } { value | DEFAULT }\n"
     "ALTER USER { role_specification | ALL } [ IN DATABASE database_name ] SET "
     "configuration_parameter FROM CURRENT\n"
     "ALTER USER { role_specification | ALL } [ IN DATABASE database_name ] RESET "
     "configuration_parameter\n"
     "ALTER USER { role_specification | ALL } [ IN DATABASE database_name ] RESET ALL\n"
     "\n"
     "role_specification は次のいずれか:\n"
     "\n"
     "    role_name\n"
     "  | CURRENT_ROLE\n"
     "  | CURRENT_USER\n"
     "  | SESSION_USER"},

    {"ALTER USER MAPPING", "ユーザマッピングの定義を変更する",
     "ALTER USER MAPPING FOR { user_name | USER | CURRENT_ROLE | CURRENT_USER | SESSION_USER | "
     "PUBLIC }\n"
     "    SERVER server_name\n"
     "    OPTIONS ( [ ADD | SET | DROP ] option ['value'] [, ... ] )",
     nullptr},

    {"ALTER VIEW", "ビューの定義を変更する",
     "ALTER VIEW [ IF EXISTS ] name ALTER [ COLUMN ] column_name SET DEFAULT expression\n"
     "ALTER VIEW [ IF EXISTS ] name ALTER [ COLUMN ] column_name DROP DEFAULT\n"
     "ALTER VIEW [ IF EXISTS ] name OWNER TO { new_owner | CURRENT_ROLE | CURRENT_USER | "
     "SESSION_USER }\n"
     "ALTER VIEW [ IF EXISTS ] name RENAME [ COLUMN ] column_name TO new_column_name\n"
     "ALTER VIEW [ IF EXISTS ] name RENAME TO new_name\n"
     "ALTER VIEW [ IF EXISTS ] name SET SCHEMA new_schema\n"
     "ALTER VIEW [ IF EXISTS ] name SET ( view_option_name [= view_option_value] [, ... ] )\n"
     "ALTER VIEW [ IF EXISTS ] name RESET ( view_option_name [, ... ] )",
     nullptr},

    {"ANALYZE", "データベースの統計情報を収集する",
     "ANALYZE [ ( option [, ...] ) ] [ table_and_columns [, ...] ]\n"
     "ANALYZE [ VERBOSE ] [ table_and_columns [, ...] ]\n"
     "\n"
     "option は次のいずれか:\n"
     "\n"
     "    VERBOSE [ boolean ]\n"
     "    SKIP_LOCKED [ boolean ]\n"
     "\n"
     "table_and_columns は次の形:\n"
     "\n"
     "    table_name [ ( column_name [, ...] ) ]",
     nullptr},

    {"BEGIN", "トランザクションブロックを開始する", "BEGIN [ WORK | TRANSACTION ]",
     "BEGIN [ WORK | TRANSACTION ] [ transaction_mode [, ...] ]\n"
     "\n"
     "transaction_mode は次のいずれか:\n"
     "\n"
     "    ISOLATION LEVEL { SERIALIZABLE | REPEATABLE READ | READ COMMITTED | READ UNCOMMITTED }\n"
     "    READ WRITE | READ ONLY\n"
     "    [ NOT ] DEFERRABLE"},

    {"CALL", "プロシージャを呼び出す", "CALL name ( [ argument ] [, ...] )", nullptr},

    {"CHECKPOINT", "トランザクションログのチェックポイントを強制的に実行する", "CHECKPOINT",
     nullptr},

    {"CLOSE", "カーソルを閉じる", "CLOSE カーソル名", "CLOSE { name | ALL }"},

    {"CLUSTER", "インデックスの順にテーブルを物理的に並べ替える",
     "CLUSTER インデックス名 ON テーブル名",
     "CLUSTER [VERBOSE] table_name [ USING index_name ]\n"
     "CLUSTER ( option [, ...] ) table_name [ USING index_name ]\n"
     "CLUSTER [VERBOSE]\n"
     "\n"
     "option は次のいずれか:\n"
     "\n"
     "    VERBOSE [ boolean ]"},

    {"COMMENT", "オブジェクトのコメントを定義または変更する",
     "COMMENT ON\n"
     "[\n"
     "  [ DATABASE | INDEX | RULE | SEQUENCE | TABLE | TYPE | VIEW ] オブジェクト名 |\n"
     "  COLUMN テーブル名.列名 |\n"
     "  AGGREGATE 集約関数名 集約対象の型 |\n"
     "  FUNCTION 関数名 ( 引数の型 [, ... ] ) |\n"
     "  OPERATOR 演算子 ( 左辺の型, 右辺の型 ) |\n"
     "  TRIGGER トリガ名 ON テーブル名\n"
     "] IS 'コメント'",
     "COMMENT ON\n"
     "{\n"
     "  ACCESS METHOD object_name |\n"
     "  AGGREGATE aggregate_name ( aggregate_signature ) |\n"
     "  CAST (source_type AS target_type) |\n"
     "  COLLATION object_name |\n"
     "  COLUMN relation_name.column_name |\n"
     "  CONSTRAINT constraint_name ON table_name |\n"
     "  CONSTRAINT constraint_name ON DOMAIN domain_name |\n"
     "  CONVERSION object_name |\n"
     "  DATABASE object_name |\n"
     "  DOMAIN object_name |\n"
     "  EXTENSION object_name |\n"
     "  EVENT TRIGGER object_name |\n"
     "  FOREIGN DATA WRAPPER object_name |\n"
     "  FOREIGN TABLE object_name |\n"
     "  FUNCTION function_name [ ( [ [ argmode ] [ argname ] argtype [, ...] ] ) ] |\n"
     "  INDEX object_name |\n"
     "  LARGE OBJECT large_object_oid |\n"
     "  MATERIALIZED VIEW object_name |\n"
     "  OPERATOR operator_name (left_type, right_type) |\n"
     "  OPERATOR CLASS object_name USING index_method |\n"
     "  OPERATOR FAMILY object_name USING index_method |\n"
     "  POLICY policy_name ON table_name |\n"
     "  [ PROCEDURAL ] LANGUAGE object_name |\n"
     "  PROCEDURE procedure_name [ ( [ [ argmode ] [ argname ] argtype [, ...] ] ) ] |\n"
     "  PUBLICATION object_name |\n"
     "  ROLE object_name |\n"
     "  ROUTINE routine_name [ ( [ [ argmode ] [ argname ] argtype [, ...] ] ) ] |\n"
     "  RULE rule_name ON table_name |\n"
     "  SCHEMA object_name |\n"
     "  SEQUENCE object_name |\n"
     "  SERVER object_name |\n"
     "  STATISTICS object_name |\n"
     "  SUBSCRIPTION object_name |\n"
     "  TABLE object_name |\n"
     "  TABLESPACE object_name |\n"
     "  TEXT SEARCH CONFIGURATION object_name |\n"
     "  TEXT SEARCH DICTIONARY object_name |\n"
     "  TEXT SEARCH PARSER object_name |\n"
     "  TEXT SEARCH TEMPLATE object_name |\n"
     "  TRANSFORM FOR type_name LANGUAGE lang_name |\n"
     "  TRIGGER trigger_name ON table_name |\n"
     "  TYPE object_name |\n"
     "  VIEW object_name\n"
     "} IS { string_literal | NULL }\n"
     "\n"
     "aggregate_signature は次の形:\n"
     "\n"
     "* |\n"
     "[ argmode ] [ argname ] argtype [ , ... ] |\n"
     "[ [ argmode ] [ argname ] argtype [ , ... ] ] ORDER BY [ argmode ] [ argname ] argtype [ , "
     "... ]"},

    {"COMMIT", "現在のトランザクションをコミットする", "COMMIT [ WORK | TRANSACTION ]",
     "COMMIT [ WORK | TRANSACTION ] [ AND [ NO ] CHAIN ]"},

    {"COMMIT PREPARED", "二相コミットのために準備したトランザクションをコミットする",
     "COMMIT PREPARED transaction_id", nullptr},

    {"COPY", "テーブルとファイルの間でデータをコピーする",
     "COPY [ BINARY ] テーブル名 [ WITH OIDS ]\n"
     "    FROM { 'ファイル名' | stdin }\n"
     "    [ [ USING ] DELIMITERS '区切り文字' ]\n"
     "    [ WITH NULL AS 'NULL 文字列' ]\n"
     "COPY [ BINARY ] テーブル名 [ WITH OIDS ]\n"
     "    TO { 'ファイル名' | stdout }\n"
     "    [ [ USING ] DELIMITERS '区切り文字' ]\n"
     "    [ WITH NULL AS 'NULL 文字列' ]",
     "COPY table_name [ ( column_name [, ...] ) ]\n"
     "    FROM { 'filename' | PROGRAM 'command' | STDIN }\n"
     "    [ [ WITH ] ( option [, ...] ) ]\n"
     "    [ WHERE condition ]\n"
     "\n"
     "COPY { table_name [ ( column_name [, ...] ) ] | ( query ) }\n"
     "    TO { 'filename' | PROGRAM 'command' | STDOUT }\n"
     "    [ [ WITH ] ( option [, ...] ) ]\n"
     "\n"
     "option は次のいずれか:\n"
     "\n"
     "    FORMAT format_name\n"
     "    FREEZE [ boolean ]\n"
     "    DELIMITER 'delimiter_character'\n"
     "    NULL 'null_string'\n"
     "    HEADER [ boolean | MATCH ]\n"
     "    QUOTE 'quote_character'\n"
     "    ESCAPE 'escape_character'\n"
     "    FORCE_QUOTE { ( column_name [, ...] ) | * }\n"
     "    FORCE_NOT_NULL ( column_name [, ...] )\n"
     "    FORCE_NULL ( column_name [, ...] )\n"
     "    ENCODING 'encoding_name'"},

    {"CREATE ACCESS METHOD", "新しいアクセスメソッドを定義する",
     "CREATE ACCESS METHOD name\n"
     "    TYPE access_method_type\n"
     "    HANDLER handler_function",
     nullptr},

    {"CREATE AGGREGATE", "新しい集約関数を定義する",
     "CREATE AGGREGATE 名前 ( BASETYPE = 入力データ型,\n"
     "    SFUNC = 状態遷移関数, STYPE = 状態データ型\n"
     "    [ , FINALFUNC = 最終関数 ]\n"
     "    [ , INITCOND = 初期状態 ] )",
     "CREATE [ OR REPLACE ] AGGREGATE name ( [ argmode ] [ argname ] arg_data_type [ , ... ] ) (\n"
     "    SFUNC = sfunc,\n"
     "    STYPE = state_data_type\n"
     "    [ , SSPACE = state_data_size ]\n"
     "    [ , FINALFUNC = ffunc ]\n"
     "    [ , FINALFUNC_EXTRA ]\n"
     "    [ , FINALFUNC_MODIFY = { READ_ONLY | SHAREABLE | READ_WRITE } ]\n"
     "    [ , COMBINEFUNC = combinefunc ]\n"
     "    [ , SERIALFUNC = serialfunc ]\n"
     "    [ , DESERIALFUNC = deserialfunc ]\n"
     "    [ , INITCOND = initial_condition ]\n"
     "    [ , MSFUNC = msfunc ]\n"
     "    [ , MINVFUNC = minvfunc ]\n"
     "    [ , MSTYPE = mstate_data_type ]\n"
     "    [ , MSSPACE = mstate_data_size ]\n"
     "    [ , MFINALFUNC = mffunc ]\n"
     "    [ , MFINALFUNC_EXTRA ]\n"
     "    [ , MFINALFUNC_MODIFY = { READ_ONLY | SHAREABLE | READ_WRITE } ]\n"
     "    [ , MINITCOND = minitial_condition ]\n"
     "    [ , SORTOP = sort_operator ]\n"
     "    [ , PARALLEL = { SAFE | RESTRICTED | UNSAFE } ]\n"
     ")\n"
     "\n"
     "CREATE [ OR REPLACE ] AGGREGATE name ( [ [ argmode ] [ argname ] arg_data_type [ , ... ] ]\n"
     "                        ORDER BY [ argmode ] [ argname ] arg_data_type [ , ... ] ) (\n"
     "    SFUNC = sfunc,\n"
     "    STYPE = state_data_type\n"
     "    [ , SSPACE = state_data_size ]\n"
     "    [ , FINALFUNC = ffunc ]\n"
     "    [ , FINALFUNC_EXTRA ]\n"
     "    [ , FINALFUNC_MODIFY = { READ_ONLY | SHAREABLE | READ_WRITE } ]\n"
     "    [ , INITCOND = initial_condition ]\n"
     "    [ , PARALLEL = { SAFE | RESTRICTED | UNSAFE } ]\n"
     "    [ , HYPOTHETICAL ]\n"
     ")\n"
     "\n"
     "or the old syntax\n"
     "\n"
     "CREATE [ OR REPLACE ] AGGREGATE name (\n"
     "    BASETYPE = base_type,\n"
     "    SFUNC = sfunc,\n"
     "    STYPE = state_data_type\n"
     "    [ , SSPACE = state_data_size ]\n"
     "    [ , FINALFUNC = ffunc ]\n"
     "    [ , FINALFUNC_EXTRA ]\n"
     "    [ , FINALFUNC_MODIFY = { READ_ONLY | SHAREABLE | READ_WRITE } ]\n"
     "    [ , COMBINEFUNC = combinefunc ]\n"
     "    [ , SERIALFUNC = serialfunc ]\n"
     "    [ , DESERIALFUNC = deserialfunc ]\n"
     "    [ , INITCOND = initial_condition ]\n"
     "    [ , MSFUNC = msfunc ]\n"
     "    [ , MINVFUNC = minvfunc ]\n"
     "    [ , MSTYPE = mstate_data_type ]\n"
     "    [ , MSSPACE = mstate_data_size ]\n"
     "    [ , MFINALFUNC = mffunc ]\n"
     "    [ , MFINALFUNC_EXTRA ]\n"
     "    [ , MFINALFUNC_MODIFY = { READ_ONLY | SHAREABLE | READ_WRITE } ]\n"
     "    [ , MINITCOND = minitial_condition ]\n"
     "    [ , SORTOP = sort_operator ]\n"
     ")"},

    {"CREATE CAST", "新しい型変換を定義する",
     "CREATE CAST (source_type AS target_type)\n"
     "    WITH FUNCTION function_name [ (argument_type [, ...]) ]\n"
     "    [ AS ASSIGNMENT | AS IMPLICIT ]\n"
     "\n"
     "CREATE CAST (source_type AS target_type)\n"
     "    WITHOUT FUNCTION\n"
     "    [ AS ASSIGNMENT | AS IMPLICIT ]\n"
     "\n"
     "CREATE CAST (source_type AS target_type)\n"
     "    WITH INOUT\n"
     "    [ AS ASSIGNMENT | AS IMPLICIT ]",
     nullptr},

    {"CREATE COLLATION", "新しい照合順序を定義する",
     "CREATE COLLATION [ IF NOT EXISTS ] name (\n"
     "    [ LOCALE = locale, ]\n"
     "    [ LC_COLLATE = lc_collate, ]\n"
     "    [ LC_CTYPE = lc_ctype, ]\n"
     "    [ PROVIDER = provider, ]\n"
     "    [ DETERMINISTIC = boolean, ]\n"
     "    [ VERSION = version ]\n"
     ")\n"
     "CREATE COLLATION [ IF NOT EXISTS ] name FROM existing_collation",
     nullptr},

    {"CREATE CONSTRAINT TRIGGER", "制約トリガを定義する",
     "CREATE CONSTRAINT TRIGGER 名前 AFTER イベント [ OR ... ]\n"
     "    ON テーブル名 [ FROM 参照テーブル名 ]\n"
     "    [ [ NOT ] DEFERRABLE ] [ INITIALLY { IMMEDIATE | DEFERRED } ]\n"
     "    FOR EACH ROW EXECUTE PROCEDURE 関数名 ( 引数 )",
     "CREATE [ OR REPLACE ] [ CONSTRAINT ] TRIGGER name { BEFORE | AFTER | INSTEAD OF } { event [ "
     "OR ... ] }\n"
     "    ON table_name\n"
     "    [ FROM referenced_table_name ]\n"
     "    [ NOT DEFERRABLE | [ DEFERRABLE ] [ INITIALLY IMMEDIATE | INITIALLY DEFERRED ] ]\n"
     "    [ REFERENCING { { OLD | NEW } TABLE [ AS ] transition_relation_name } [ ... ] ]\n"
     "    [ FOR [ EACH ] { ROW | STATEMENT } ]\n"
     "    [ WHEN ( condition ) ]\n"
     "    EXECUTE { FUNCTION | PROCEDURE } function_name ( arguments )\n"
     "\n"
     "event は次のいずれか:\n"
     "\n"
     "    INSERT\n"
     "    UPDATE [ OF column_name [, ... ] ]\n"
     "    DELETE\n"
     "    TRUNCATE"},

    {"CREATE CONVERSION", "新しいエンコーディング変換を定義する",
     "CREATE [ DEFAULT ] CONVERSION name\n"
     "    FOR source_encoding TO dest_encoding FROM function_name",
     nullptr},

    {"CREATE DATABASE", "新しいデータベースを作成する",
     "CREATE DATABASE 名前\n"
     "    [ WITH [ LOCATION = 'パス' ]\n"
     "           [ TEMPLATE = テンプレート ]\n"
     "           [ ENCODING = エンコーディング ] ]",
     "CREATE DATABASE name\n"
     "    [ WITH ] [ OWNER [=] user_name ]\n"
     "           [ TEMPLATE [=] template ]\n"
     "           [ ENCODING [=] encoding ]\n"
     "           [ STRATEGY [=] strategy ]\n"
     "           [ LOCALE [=] locale ]\n"
     "           [ LC_COLLATE [=] lc_collate ]\n"
     "           [ LC_CTYPE [=] lc_ctype ]\n"
     "           [ ICU_LOCALE [=] icu_locale ]\n"
     "           [ LOCALE_PROVIDER [=] locale_provider ]\n"
     "           [ COLLATION_VERSION = collation_version ]\n"
     "           [ TABLESPACE [=] tablespace_name ]\n"
     "           [ ALLOW_CONNECTIONS [=] allowconn ]\n"
     "           [ CONNECTION LIMIT [=] connlimit ]\n"
     "           [ IS_TEMPLATE [=] istemplate ]\n"
     "           [ OID [=] oid ]"},

    {"CREATE DOMAIN", "新しいドメインを定義する",
     "CREATE DOMAIN name [ AS ] data_type\n"
     "    [ COLLATE collation ]\n"
     "    [ DEFAULT expression ]\n"
     "    [ constraint [ ... ] ]\n"
     "\n"
     "constraint は次の形:\n"
     "\n"
     "[ CONSTRAINT constraint_name ]\n"
     "{ NOT NULL | NULL | CHECK (expression) }",
     nullptr},

    {"CREATE EVENT TRIGGER", "新しいイベントトリガを定義する",
     "CREATE EVENT TRIGGER name\n"
     "    ON event\n"
     "    [ WHEN filter_variable IN (filter_value [, ... ]) [ AND ... ] ]\n"
     "    EXECUTE { FUNCTION | PROCEDURE } function_name()",
     nullptr},

    {"CREATE EXTENSION", "拡張機能をインストールする",
     "CREATE EXTENSION [ IF NOT EXISTS ] extension_name\n"
     "    [ WITH ] [ SCHEMA schema_name ]\n"
     "             [ VERSION version ]\n"
     "             [ CASCADE ]",
     nullptr},

    {"CREATE FOREIGN DATA WRAPPER", "新しい外部データラッパを定義する",
     "CREATE FOREIGN DATA WRAPPER name\n"
     "    [ HANDLER handler_function | NO HANDLER ]\n"
     "    [ VALIDATOR validator_function | NO VALIDATOR ]\n"
     "    [ OPTIONS ( option 'value' [, ... ] ) ]",
     nullptr},

    {"CREATE FOREIGN TABLE", "新しい外部テーブルを定義する",
     "CREATE FOREIGN TABLE [ IF NOT EXISTS ] table_name ( [\n"
     "  { column_name data_type [ OPTIONS ( option 'value' [, ... ] ) ] [ COLLATE collation ] [ "
     "column_constraint [ ... ] ]\n"
     "    | table_constraint }\n"
     "    [, ... ]\n"
     "] )\n"
     "[ INHERITS ( parent_table [, ... ] ) ]\n"
     "  SERVER server_name\n"
     "[ OPTIONS ( option 'value' [, ... ] ) ]\n"
     "\n"
     "CREATE FOREIGN TABLE [ IF NOT EXISTS ] table_name\n"
     "  PARTITION OF parent_table [ (\n"
     "  { column_name [ WITH OPTIONS ] [ column_constraint [ ... ] ]\n"
     "    | table_constraint }\n"
     "    [, ... ]\n"
     ") ]\n"
     "{ FOR VALUES partition_bound_spec | DEFAULT }\n"
     "  SERVER server_name\n"
     "[ OPTIONS ( option 'value' [, ... ] ) ]\n"
     "\n"
     "column_constraint は次の形:\n"
     "\n"
     "[ CONSTRAINT constraint_name ]\n"
     "{ NOT NULL |\n"
     "  NULL |\n"
     "  CHECK ( expression ) [ NO INHERIT ] |\n"
     "  DEFAULT default_expr |\n"
     "  GENERATED ALWAYS AS ( generation_expr ) STORED }\n"
     "\n"
     "table_constraint は次の形:\n"
     "\n"
     "[ CONSTRAINT constraint_name ]\n"
     "CHECK ( expression ) [ NO INHERIT ]\n"
     "\n"
     "partition_bound_spec は次の形:\n"
     "\n"
     "IN ( partition_bound_expr [, ...] ) |\n"
     "FROM ( { partition_bound_expr | MINVALUE | MAXVALUE } [, ...] )\n"
     "  TO ( { partition_bound_expr | MINVALUE | MAXVALUE } [, ...] ) |\n"
     "WITH ( MODULUS numeric_literal, REMAINDER numeric_literal )",
     nullptr},

    {"CREATE FUNCTION", "新しい関数を定義する",
     "CREATE FUNCTION 名前 ( [ 引数の型 [, ... ] ] )\n"
     "    RETURNS 戻り値の型\n"
     "    AS '定義'\n"
     "    LANGUAGE '言語名'\n"
     "    [ WITH ( 属性 [, ... ] ) ]\n"
     "CREATE FUNCTION 名前 ( [ 引数の型 [, ... ] ] )\n"
     "    RETURNS 戻り値の型\n"
     "    AS 'オブジェクトファイル', 'リンクシンボル'\n"
     "    LANGUAGE 'C'\n"
     "    [ WITH ( 属性 [, ... ] ) ]",
     "CREATE [ OR REPLACE ] FUNCTION\n"
     "    name ( [ [ argmode ] [ argname ] argtype [ { DEFAULT | = } default_expr ] [, ...] ] )\n"
     "    [ RETURNS rettype\n"
     "      | RETURNS TABLE ( column_name column_type [, ...] ) ]\n"
     "  { LANGUAGE lang_name\n"
     "    | TRANSFORM { FOR TYPE type_name } [, ... ]\n"
     "    | WINDOW\n"
     "    | { IMMUTABLE | STABLE | VOLATILE }\n"
     "    | [ NOT ] LEAKPROOF\n"
     "    | { CALLED ON NULL INPUT | RETURNS NULL ON NULL INPUT | STRICT }\n"
     "    | { [ EXTERNAL ] SECURITY INVOKER | [ EXTERNAL ] SECURITY DEFINER }\n"
     "    | PARALLEL { UNSAFE | RESTRICTED | SAFE }\n"
     "    | COST execution_cost\n"
     "    | ROWS result_rows\n"
     "    | SUPPORT support_function\n"
     "    | SET configuration_parameter { TO value | = value | FROM CURRENT }\n"
     "    | AS 'definition'\n"
     "    | AS 'obj_file', 'link_symbol'\n"
     "    | sql_body\n"
     "  } ..."},

    {"CREATE GROUP", "新しいユーザグループを作成する",
     "CREATE GROUP 名前\n"
     "    [ WITH [ SYSID グループ ID ]\n"
     "           [ USER ユーザ名 [, ... ] ] ]",
     "CREATE GROUP name [ [ WITH ] option [ ... ] ]\n"
     "\n"
     "option は次のいずれか:\n"
     "\n"
     "      SUPERUSER | NOSUPERUSER\n"
     "    | CREATEDB | NOCREATEDB\n"
     "    | CREATEROLE | NOCREATEROLE\n"
     "    | INHERIT | NOINHERIT\n"
     "    | LOGIN | NOLOGIN\n"
     "    | REPLICATION | NOREPLICATION\n"
     "    | BYPASSRLS | NOBYPASSRLS\n"
     "    | CONNECTION LIMIT connlimit\n"
     "    | [ ENCRYPTED ] PASSWORD 'password' | PASSWORD NULL\n"
     "    | VALID UNTIL 'timestamp'\n"
     "    | IN ROLE role_name [, ...]\n"
     "    | IN GROUP role_name [, ...]\n"
     "    | ROLE role_name [, ...]\n"
     "    | ADMIN role_name [, ...]\n"
     "    | USER role_name [, ...]\n"
     "    | SYSID uid"},

    {"CREATE INDEX", "新しいインデックスを作成する",
     "CREATE [ UNIQUE ] INDEX インデックス名 ON テーブル名\n"
     "    [ USING アクセスメソッド ] ( 列名 [ 演算子クラス ] [, ... ] )\n"
     "CREATE [ UNIQUE ] INDEX インデックス名 ON テーブル名\n"
     "    [ USING アクセスメソッド ] ( 関数名 ( 列名 [, ... ] ) [ 演算子クラス ] )",
     "CREATE [ UNIQUE ] INDEX [ CONCURRENTLY ] [ [ IF NOT EXISTS ] name ] ON [ ONLY ] table_name [ "
     "USING method ]\n"
     "    ( { column_name | ( expression ) } [ COLLATE collation ] [ opclass [ ( opclass_parameter "
     "= value [, ... ] ) ] ] [ ASC | DESC ] [ NULLS { FIRST | LAST } ] [, ...] )\n"
     "    [ INCLUDE ( column_name [, ...] ) ]\n"
     "    [ NULLS [ NOT ] DISTINCT ]\n"
     "    [ WITH ( storage_parameter [= value] [, ... ] ) ]\n"
     "    [ TABLESPACE tablespace_name ]\n"
     "    [ WHERE predicate ]"},

    {"CREATE LANGUAGE", "新しい手続き言語を登録する",
     "CREATE [ TRUSTED ] [ PROCEDURAL ] LANGUAGE '言語名'\n"
     "    HANDLER ハンドラ関数名\n"
     "    LANCOMPILER 'コメント'",
     "CREATE [ OR REPLACE ] [ TRUSTED ] [ PROCEDURAL ] LANGUAGE name\n"
     "    HANDLER call_handler [ INLINE inline_handler ] [ VALIDATOR valfunction ]\n"
     "CREATE [ OR REPLACE ] [ TRUSTED ] [ PROCEDURAL ] LANGUAGE name"},

    {"CREATE MATERIALIZED VIEW", "新しいマテリアライズドビューを定義する",
     "CREATE MATERIALIZED VIEW [ IF NOT EXISTS ] table_name\n"
     "    [ (column_name [, ...] ) ]\n"
     "    [ USING method ]\n"
     "    [ WITH ( storage_parameter [= value] [, ... ] ) ]\n"
     "    [ TABLESPACE tablespace_name ]\n"
     "    AS query\n"
     "    [ WITH [ NO ] DATA ]",
     nullptr},

    {"CREATE OPERATOR", "新しい演算子を定義する",
     "CREATE OPERATOR 名前 ( PROCEDURE = 関数名\n"
     "    [ , LEFTARG = 左辺の型 ] [ , RIGHTARG = 右辺の型 ]\n"
     "    [ , COMMUTATOR = 交換演算子 ] [ , NEGATOR = 否定演算子 ]\n"
     "    [ , RESTRICT = 制約選択評価関数 ] [ , JOIN = 結合選択評価関数 ]\n"
     "    [ , HASHES ] [ , SORT1 = 左辺のソート演算子 ] [ , SORT2 = 右辺のソート演算子 ] )",
     "CREATE OPERATOR name (\n"
     "    {FUNCTION|PROCEDURE} = function_name\n"
     "    [, LEFTARG = left_type ] [, RIGHTARG = right_type ]\n"
     "    [, COMMUTATOR = com_op ] [, NEGATOR = neg_op ]\n"
     "    [, RESTRICT = res_proc ] [, JOIN = join_proc ]\n"
     "    [, HASHES ] [, MERGES ]\n"
     ")"},

    {"CREATE OPERATOR CLASS", "新しい演算子クラスを定義する",
     "CREATE OPERATOR CLASS name [ DEFAULT ] FOR TYPE data_type\n"
     "  USING index_method [ FAMILY family_name ] AS\n"
     "  {  OPERATOR strategy_number operator_name [ ( op_type, op_type ) ] [ FOR SEARCH | FOR "
     "ORDER BY sort_family_name ]\n"
     "   | FUNCTION support_number [ ( op_type [ , op_type ] ) ] function_name ( argument_type [, "
     "...] )\n"
     "   | STORAGE storage_type\n"
     "  } [, ... ]",
     nullptr},

    {"CREATE OPERATOR FAMILY", "新しい演算子族を定義する",
     "CREATE OPERATOR FAMILY name USING index_method", nullptr},

    {"CREATE POLICY", "テーブルに行単位セキュリティの新しいポリシーを定義する",
     "CREATE POLICY name ON table_name\n"
     "    [ AS { PERMISSIVE | RESTRICTIVE } ]\n"
     "    [ FOR { ALL | SELECT | INSERT | UPDATE | DELETE } ]\n"
     "    [ TO { role_name | PUBLIC | CURRENT_ROLE | CURRENT_USER | SESSION_USER } [, ...] ]\n"
     "    [ USING ( using_expression ) ]\n"
     "    [ WITH CHECK ( check_expression ) ]",
     nullptr},

    {"CREATE PROCEDURE", "新しいプロシージャを定義する",
     "CREATE [ OR REPLACE ] PROCEDURE\n"
     "    name ( [ [ argmode ] [ argname ] argtype [ { DEFAULT | = } default_expr ] [, ...] ] )\n"
     "  { LANGUAGE lang_name\n"
     "    | TRANSFORM { FOR TYPE type_name } [, ... ]\n"
     "    | [ EXTERNAL ] SECURITY INVOKER | [ EXTERNAL ] SECURITY DEFINER\n"
     "    | SET configuration_parameter { TO value | = value | FROM CURRENT }\n"
     "    | AS 'definition'\n"
     "    | AS 'obj_file', 'link_symbol'\n"
     "    | sql_body\n"
     "  } ...",
     nullptr},

    {"CREATE PUBLICATION", "新しいパブリケーションを定義する",
     "CREATE PUBLICATION name\n"
     "    [ FOR ALL TABLES\n"
     "      | FOR publication_object [, ... ] ]\n"
     "    [ WITH ( publication_parameter [= value] [, ... ] ) ]\n"
     "\n"
     "publication_object は次のいずれか:\n"
     "\n"
     "    TABLE table_and_columns [, ... ]\n"
     "    TABLES IN SCHEMA { schema_name | CURRENT_SCHEMA } [, ... ]\n"
     "\n"
     "table_and_columns は次の形:\n"
     "\n"
     "    [ ONLY ] table_name [ * ] [ ( column_name [, ... ] ) ] [ WHERE ( expression ) ]",
     nullptr},

    {"CREATE ROLE", "新しいデータベースロールを定義する",
     "CREATE ROLE name [ [ WITH ] option [ ... ] ]\n"
     "\n"
     "option は次のいずれか:\n"
     "\n"
     "      SUPERUSER | NOSUPERUSER\n"
     "    | CREATEDB | NOCREATEDB\n"
     "    | CREATEROLE | NOCREATEROLE\n"
     "    | INHERIT | NOINHERIT\n"
     "    | LOGIN | NOLOGIN\n"
     "    | REPLICATION | NOREPLICATION\n"
     "    | BYPASSRLS | NOBYPASSRLS\n"
     "    | CONNECTION LIMIT connlimit\n"
     "    | [ ENCRYPTED ] PASSWORD 'password' | PASSWORD NULL\n"
     "    | VALID UNTIL 'timestamp'\n"
     "    | IN ROLE role_name [, ...]\n"
     "    | IN GROUP role_name [, ...]\n"
     "    | ROLE role_name [, ...]\n"
     "    | ADMIN role_name [, ...]\n"
     "    | USER role_name [, ...]\n"
     "    | SYSID uid",
     nullptr},

    {"CREATE RULE", "新しい書き換えルールを定義する",
     "CREATE RULE 名前 AS ON { SELECT | INSERT | UPDATE | DELETE }\n"
     "    TO オブジェクト [ WHERE 条件 ]\n"
     "    DO [ INSTEAD ] { NOTHING | クエリー | ( クエリー ; クエリー ... ) | [ クエリー ; "
     "クエリー ... ] }",
     "CREATE [ OR REPLACE ] RULE name AS ON event\n"
     "    TO table_name [ WHERE condition ]\n"
     "    DO [ ALSO | INSTEAD ] { NOTHING | command | ( command ; command ... ) }\n"
     "\n"
     "event は次のいずれか:\n"
     "\n"
     "    SELECT | INSERT | UPDATE | DELETE"},

    {"CREATE SCHEMA", "新しいスキーマを定義する",
     "CREATE SCHEMA schema_name [ AUTHORIZATION role_specification ] [ schema_element [ ... ] ]\n"
     "CREATE SCHEMA AUTHORIZATION role_specification [ schema_element [ ... ] ]\n"
     "CREATE SCHEMA IF NOT EXISTS schema_name [ AUTHORIZATION role_specification ]\n"
     "CREATE SCHEMA IF NOT EXISTS AUTHORIZATION role_specification\n"
     "\n"
     "role_specification は次のいずれか:\n"
     "\n"
     "    user_name\n"
     "  | CURRENT_ROLE\n"
     "  | CURRENT_USER\n"
     "  | SESSION_USER",
     nullptr},

    {"CREATE SEQUENCE", "新しいシーケンス番号生成器を作成する",
     "CREATE SEQUENCE シーケンス名 [ INCREMENT 増分 ]\n"
     "    [ MINVALUE 最小値 ] [ MAXVALUE 最大値 ]\n"
     "    [ START 開始値 ] [ CACHE キャッシュ数 ] [ CYCLE ]",
     "CREATE [ { TEMPORARY | TEMP } | UNLOGGED ] SEQUENCE [ IF NOT EXISTS ] name\n"
     "    [ AS data_type ]\n"
     "    [ INCREMENT [ BY ] increment ]\n"
     "    [ MINVALUE minvalue | NO MINVALUE ] [ MAXVALUE maxvalue | NO MAXVALUE ]\n"
     "    [ START [ WITH ] start ] [ CACHE cache ] [ [ NO ] CYCLE ]\n"
     "    [ OWNED BY { table_name.column_name | NONE } ]"},

    {"CREATE SERVER", "新しい外部サーバを定義する",
     "CREATE SERVER [ IF NOT EXISTS ] server_name [ TYPE 'server_type' ] [ VERSION "
     "'server_version' ]\n"
     "    FOREIGN DATA WRAPPER fdw_name\n"
     "    [ OPTIONS ( option 'value' [, ... ] ) ]",
     nullptr},

    {"CREATE STATISTICS", "拡張統計情報を定義する",
     "CREATE STATISTICS [ IF NOT EXISTS ] statistics_name\n"
     "    ON ( expression )\n"
     "    FROM table_name\n"
     "\n"
     "CREATE STATISTICS [ IF NOT EXISTS ] statistics_name\n"
     "    [ ( statistics_kind [, ... ] ) ]\n"
     "    ON { column_name | ( expression ) }, { column_name | ( expression ) } [, ...]\n"
     "    FROM table_name",
     nullptr},

    {"CREATE SUBSCRIPTION", "新しいサブスクリプションを定義する",
     "CREATE SUBSCRIPTION subscription_name\n"
     "    CONNECTION 'conninfo'\n"
     "    PUBLICATION publication_name [, ...]\n"
     "    [ WITH ( subscription_parameter [= value] [, ... ] ) ]",
     nullptr},

    {"CREATE TABLE", "新しいテーブルを作成する",
     "CREATE [ TEMPORARY | TEMP ] TABLE テーブル名 (\n"
     "    { 列名 型名 [ 列制約 [ ... ] ]\n"
     "      | テーブル制約 } [, ... ]\n"
     "    ) [ INHERITS ( 継承元テーブル名 [, ... ] ) ]\n"
     "\n"
     "列制約:\n"
     "[ CONSTRAINT 制約名 ]\n"
     "{ NOT NULL | NULL | UNIQUE | PRIMARY KEY | DEFAULT 値 | CHECK ( 条件 ) |\n"
     "  REFERENCES 参照テーブル名 [ ( 参照列名 ) ] [ MATCH FULL | MATCH PARTIAL ]\n"
     "    [ ON DELETE 動作 ] [ ON UPDATE 動作 ]\n"
     "    [ DEFERRABLE | NOT DEFERRABLE ] [ INITIALLY DEFERRED | INITIALLY IMMEDIATE ] }\n"
     "\n"
     "テーブル制約:\n"
     "[ CONSTRAINT 制約名 ]\n"
     "{ UNIQUE ( 列名 [, ... ] ) |\n"
     "  PRIMARY KEY ( 列名 [, ... ] ) |\n"
     "  CHECK ( 条件 ) |\n"
     "  FOREIGN KEY ( 列名 [, ... ] ) REFERENCES 参照テーブル名 [ ( 参照列名 [, ... ] ) ]\n"
     "    [ MATCH FULL | MATCH PARTIAL ] [ ON DELETE 動作 ] [ ON UPDATE 動作 ]\n"
     "    [ DEFERRABLE | NOT DEFERRABLE ] [ INITIALLY DEFERRED | INITIALLY IMMEDIATE ] }",
     "CREATE [ [ GLOBAL | LOCAL ] { TEMPORARY | TEMP } | UNLOGGED ] TABLE [ IF NOT EXISTS ] "
     "table_name ( [\n"
     "  { column_name data_type [ COMPRESSION compression_method ] [ COLLATE collation ] [ "
     "column_constraint [ ... ] ]\n"
     "    | table_constraint\n"
     "    | LIKE source_table [ like_option ... ] }\n"
     "    [, ... ]\n"
     "] )\n"
     "[ INHERITS ( parent_table [, ... ] ) ]\n"
     "[ PARTITION BY { RANGE | LIST | HASH } ( { column_name | ( expression ) } [ COLLATE "
     "collation ] [ opclass ] [, ... ] ) ]\n"
     "[ USING method ]\n"
     "[ WITH ( storage_parameter [= value] [, ... ] ) | WITHOUT OIDS ]\n"
     "[ ON COMMIT { PRESERVE ROWS | DELETE ROWS | DROP } ]\n"
     "[ TABLESPACE tablespace_name ]\n"
     "\n"
     "CREATE [ [ GLOBAL | LOCAL ] { TEMPORARY | TEMP } | UNLOGGED ] TABLE [ IF NOT EXISTS ] "
     "table_name\n"
     "    OF type_name [ (\n"
     "  { column_name [ WITH OPTIONS ] [ column_constraint [ ... ] ]\n"
     "    | table_constraint }\n"
     "    [, ... ]\n"
     ") ]\n"
     "[ PARTITION BY { RANGE | LIST | HASH } ( { column_name | ( expression ) } [ COLLATE "
     "collation ] [ opclass ] [, ... ] ) ]\n"
     "[ USING method ]\n"
     "[ WITH ( storage_parameter [= value] [, ... ] ) | WITHOUT OIDS ]\n"
     "[ ON COMMIT { PRESERVE ROWS | DELETE ROWS | DROP } ]\n"
     "[ TABLESPACE tablespace_name ]\n"
     "\n"
     "CREATE [ [ GLOBAL | LOCAL ] { TEMPORARY | TEMP } | UNLOGGED ] TABLE [ IF NOT EXISTS ] "
     "table_name\n"
     "    PARTITION OF parent_table [ (\n"
     "  { column_name [ WITH OPTIONS ] [ column_constraint [ ... ] ]\n"
     "    | table_constraint }\n"
     "    [, ... ]\n"
     ") ] { FOR VALUES partition_bound_spec | DEFAULT }\n"
     "[ PARTITION BY { RANGE | LIST | HASH } ( { column_name | ( expression ) } [ COLLATE "
     "collation ] [ opclass ] [, ... ] ) ]\n"
     "[ USING method ]\n"
     "[ WITH ( storage_parameter [= value] [, ... ] ) | WITHOUT OIDS ]\n"
     "[ ON COMMIT { PRESERVE ROWS | DELETE ROWS | DROP } ]\n"
     "[ TABLESPACE tablespace_name ]\n"
     "\n"
     "column_constraint は次の形:\n"
     "\n"
     "[ CONSTRAINT constraint_name ]\n"
     "{ NOT NULL |\n"
     "  NULL |\n"
     "  CHECK ( expression ) [ NO INHERIT ] |\n"
     "  DEFAULT default_expr |\n"
     "  GENERATED ALWAYS AS ( generation_expr ) STORED |\n"
     "  GENERATED { ALWAYS | BY DEFAULT } AS IDENTITY [ ( sequence_options ) ] |\n"
     "  UNIQUE [ NULLS [ NOT ] DISTINCT ] index_parameters |\n"
     "  PRIMARY KEY index_parameters |\n"
     "  REFERENCES reftable [ ( refcolumn ) ] [ MATCH FULL | MATCH PARTIAL | MATCH SIMPLE ]\n"
     "    [ ON DELETE referential_action ] [ ON UPDATE referential_action ] }\n"
     "[ DEFERRABLE | NOT DEFERRABLE ] [ INITIALLY DEFERRED | INITIALLY IMMEDIATE ]\n"
     "\n"
     "table_constraint は次の形:\n"
     "\n"
     "[ CONSTRAINT constraint_name ]\n"
     "{ CHECK ( expression ) [ NO INHERIT ] |\n"
     "  UNIQUE [ NULLS [ NOT ] DISTINCT ] ( column_name [, ... ] ) index_parameters |\n"
     "  PRIMARY KEY ( column_name [, ... ] ) index_parameters |\n"
     "  EXCLUDE [ USING index_method ] ( exclude_element WITH operator [, ... ] ) index_parameters "
     "[ WHERE ( predicate ) ] |\n"
     "  FOREIGN KEY ( column_name [, ... ] ) REFERENCES reftable [ ( refcolumn [, ... ] ) ]\n"
     "    [ MATCH FULL | MATCH PARTIAL | MATCH SIMPLE ] [ ON DELETE referential_action ] [ ON "
     "UPDATE referential_action ] }\n"
     "[ DEFERRABLE | NOT DEFERRABLE ] [ INITIALLY DEFERRED | INITIALLY IMMEDIATE ]\n"
     "\n"
     "like_option は次の形:\n"
     "\n"
     "{ INCLUDING | EXCLUDING } { COMMENTS | COMPRESSION | CONSTRAINTS | DEFAULTS | GENERATED | "
     "IDENTITY | INDEXES | STATISTICS | STORAGE | ALL }\n"
     "\n"
     "partition_bound_spec は次の形:\n"
     "\n"
     "IN ( partition_bound_expr [, ...] ) |\n"
     "FROM ( { partition_bound_expr | MINVALUE | MAXVALUE } [, ...] )\n"
     "  TO ( { partition_bound_expr | MINVALUE | MAXVALUE } [, ...] ) |\n"
     "WITH ( MODULUS numeric_literal, REMAINDER numeric_literal )\n"
     "\n"
     "UNIQUE、PRIMARY KEY、EXCLUDE 制約の index_parameters は次の形:\n"
     "\n"
     "[ INCLUDE ( column_name [, ... ] ) ]\n"
     "[ WITH ( storage_parameter [= value] [, ... ] ) ]\n"
     "[ USING INDEX TABLESPACE tablespace_name ]\n"
     "\n"
     "EXCLUDE 制約の exclude_element は次の形:\n"
     "\n"
     "{ column_name | ( expression ) } [ COLLATE collation ] [ opclass [ ( opclass_parameter = "
     "value [, ... ] ) ] ] [ ASC | DESC ] [ NULLS { FIRST | LAST } ]\n"
     "\n"
     "FOREIGN KEY/REFERENCES 制約の referential_action は次のいずれか:\n"
     "\n"
     "{ NO ACTION | RESTRICT | CASCADE | SET NULL [ ( column_name [, ... ] ) ] | SET DEFAULT [ ( "
     "column_name [, ... ] ) ] }"},

    {"CREATE TABLE AS", "問い合わせの結果から新しいテーブルを作成する",
     "CREATE [ TEMPORARY | TEMP ] TABLE テーブル名 [ ( 列名 [, ... ] ) ]\n"
     "    AS SELECT 文",
     "CREATE [ [ GLOBAL | LOCAL ] { TEMPORARY | TEMP } | UNLOGGED ] TABLE [ IF NOT EXISTS ] "
     "table_name\n"
     "    [ (column_name [, ...] ) ]\n"
     "    [ USING method ]\n"
     "    [ WITH ( storage_parameter [= value] [, ... ] ) | WITHOUT OIDS ]\n"
     "    [ ON COMMIT { PRESERVE ROWS | DELETE ROWS | DROP } ]\n"
     "    [ TABLESPACE tablespace_name ]\n"
     "    AS query\n"
     "    [ WITH [ NO ] DATA ]"},

    {"CREATE TABLESPACE", "新しいテーブル空間を定義する",
     "CREATE TABLESPACE tablespace_name\n"
     "    [ OWNER { new_owner | CURRENT_ROLE | CURRENT_USER | SESSION_USER } ]\n"
     "    LOCATION 'directory'\n"
     "    [ WITH ( tablespace_option = value [, ... ] ) ]",
     nullptr},

    {"CREATE TEXT SEARCH CONFIGURATION", "新しい全文検索設定を定義する",
     "CREATE TEXT SEARCH CONFIGURATION name (\n"
     "    PARSER = parser_name |\n"
     "    COPY = source_config\n"
     ")",
     nullptr},

    {"CREATE TEXT SEARCH DICTIONARY", "新しい全文検索辞書を定義する",
     "CREATE TEXT SEARCH DICTIONARY name (\n"
     "    TEMPLATE = template\n"
     "    [, option = value [, ... ]]\n"
     ")",
     nullptr},

    {"CREATE TEXT SEARCH PARSER", "新しい全文検索パーサを定義する",
     "CREATE TEXT SEARCH PARSER name (\n"
     "    START = start_function ,\n"
     "    GETTOKEN = gettoken_function ,\n"
     "    END = end_function ,\n"
     "    LEXTYPES = lextypes_function\n"
     "    [, HEADLINE = headline_function ]\n"
     ")",
     nullptr},

    {"CREATE TEXT SEARCH TEMPLATE", "新しい全文検索テンプレートを定義する",
     "CREATE TEXT SEARCH TEMPLATE name (\n"
     "    [ INIT = init_function , ]\n"
     "    LEXIZE = lexize_function\n"
     ")",
     nullptr},

    {"CREATE TRANSFORM", "新しいトランスフォームを定義する",
     "CREATE [ OR REPLACE ] TRANSFORM FOR type_name LANGUAGE lang_name (\n"
     "    FROM SQL WITH FUNCTION from_sql_function_name [ (argument_type [, ...]) ],\n"
     "    TO SQL WITH FUNCTION to_sql_function_name [ (argument_type [, ...]) ]\n"
     ");",
     nullptr},

    {"CREATE TRIGGER", "新しいトリガを定義する",
     "CREATE TRIGGER 名前 { BEFORE | AFTER } { イベント [ OR ... ] }\n"
     "    ON テーブル名 FOR EACH { ROW | STATEMENT }\n"
     "    EXECUTE PROCEDURE 関数名 ( 引数 )",
     "CREATE [ OR REPLACE ] [ CONSTRAINT ] TRIGGER name { BEFORE | AFTER | INSTEAD OF } { event [ "
     "OR ... ] }\n"
     "    ON table_name\n"
     "    [ FROM referenced_table_name ]\n"
     "    [ NOT DEFERRABLE | [ DEFERRABLE ] [ INITIALLY IMMEDIATE | INITIALLY DEFERRED ] ]\n"
     "    [ REFERENCING { { OLD | NEW } TABLE [ AS ] transition_relation_name } [ ... ] ]\n"
     "    [ FOR [ EACH ] { ROW | STATEMENT } ]\n"
     "    [ WHEN ( condition ) ]\n"
     "    EXECUTE { FUNCTION | PROCEDURE } function_name ( arguments )\n"
     "\n"
     "event は次のいずれか:\n"
     "\n"
     "    INSERT\n"
     "    UPDATE [ OF column_name [, ... ] ]\n"
     "    DELETE\n"
     "    TRUNCATE"},

    {"CREATE TYPE", "新しいデータ型を定義する",
     "CREATE TYPE 型名 ( INPUT = 入力関数, OUTPUT = 出力関数\n"
     "    , INTERNALLENGTH = { 内部長 | VARIABLE }\n"
     "    [ , EXTERNALLENGTH = { 外部長 | VARIABLE } ]\n"
     "    [ , DEFAULT = デフォルト値 ]\n"
     "    [ , ELEMENT = 要素の型 ] [ , DELIMITER = 区切り文字 ]\n"
     "    [ , SEND = 送信関数 ] [ , RECEIVE = 受信関数 ]\n"
     "    [ , PASSEDBYVALUE ]\n"
     "    [ , ALIGNMENT = 境界整列 ]\n"
     "    [ , STORAGE = 格納方式 ] )",
     "CREATE TYPE name AS\n"
     "    ( [ attribute_name data_type [ COLLATE collation ] [, ... ] ] )\n"
     "\n"
     "CREATE TYPE name AS ENUM\n"
     "    ( [ 'label' [, ... ] ] )\n"
     "\n"
     "CREATE TYPE name AS RANGE (\n"
     "    SUBTYPE = subtype\n"
     "    [ , SUBTYPE_OPCLASS = subtype_operator_class ]\n"
     "    [ , COLLATION = collation ]\n"
     "    [ , CANONICAL = canonical_function ]\n"
     "    [ , SUBTYPE_DIFF = subtype_diff_function ]\n"
     "    [ , MULTIRANGE_TYPE_NAME = multirange_type_name ]\n"
     ")\n"
     "\n"
     "CREATE TYPE name (\n"
     "    INPUT = input_function,\n"
     "    OUTPUT = output_function\n"
     "    [ , RECEIVE = receive_function ]\n"
     "    [ , SEND = send_function ]\n"
     "    [ , TYPMOD_IN = type_modifier_input_function ]\n"
     "    [ , TYPMOD_OUT = type_modifier_output_function ]\n"
     "    [ , ANALYZE = analyze_function ]\n"
     "    [ , SUBSCRIPT = subscript_function ]\n"
     "    [ , INTERNALLENGTH = { internallength | VARIABLE } ]\n"
     "    [ , PASSEDBYVALUE ]\n"
     "    [ , ALIGNMENT = alignment ]\n"
     "    [ , STORAGE = storage ]\n"
     "    [ , LIKE = like_type ]\n"
     "    [ , CATEGORY = category ]\n"
     "    [ , PREFERRED = preferred ]\n"
     "    [ , DEFAULT = default ]\n"
     "    [ , ELEMENT = element ]\n"
     "    [ , DELIMITER = delimiter ]\n"
     "    [ , COLLATABLE = collatable ]\n"
     ")\n"
     "\n"
     "CREATE TYPE name"},

    {"CREATE USER", "新しいデータベースユーザを作成する",
     "CREATE USER ユーザ名\n"
     "    [ WITH [ SYSID ユーザ ID ]\n"
     "           [ PASSWORD 'パスワード' ] ]\n"
     "    [ CREATEDB | NOCREATEDB ] [ CREATEUSER | NOCREATEUSER ]\n"
     "    [ IN GROUP グループ名 [, ... ] ]\n"
     "    [ VALID UNTIL '有効期限' ]",
     "CREATE USER name [ [ WITH ] option [ ... ] ]\n"
     "\n"
     "option は次のいずれか:\n"
     "\n"
     "      SUPERUSER | NOSUPERUSER\n"
     "    | CREATEDB | NOCREATEDB\n"
     "    | CREATEROLE | NOCREATEROLE\n"
     "    | INHERIT | NOINHERIT\n"
     "    | LOGIN | NOLOGIN\n"
     "    | REPLICATION | NOREPLICATION\n"
     "    | BYPASSRLS | NOBYPASSRLS\n"
     "    | CONNECTION LIMIT connlimit\n"
     "    | [ ENCRYPTED ] PASSWORD 'password' | PASSWORD NULL\n"
     "    | VALID UNTIL 'timestamp'\n"
     "    | IN ROLE role_name [, ...]\n"
     "    | IN GROUP role_name [, ...]\n"
     "    | ROLE role_name [, ...]\n"
     "    | ADMIN role_name [, ...]\n"
     "    | USER role_name [, ...]\n"
     "    | SYSID uid"},

    {"CREATE USER MAPPING", "外部サーバに対するユーザの新しいマッピングを定義する",
     "CREATE USER MAPPING [ IF NOT EXISTS ] FOR { user_name | USER | CURRENT_ROLE | CURRENT_USER | "
     "PUBLIC }\n"
     "    SERVER server_name\n"
     "    [ OPTIONS ( option 'value' [ , ... ] ) ]",
     nullptr},

    {"CREATE VIEW", "新しいビューを定義する", "CREATE VIEW ビュー名 AS SELECT 文",
     "CREATE [ OR REPLACE ] [ TEMP | TEMPORARY ] [ RECURSIVE ] VIEW name [ ( column_name [, ...] ) "
     "]\n"
     "    [ WITH ( view_option_name [= view_option_value] [, ... ] ) ]\n"
     "    AS query\n"
     "    [ WITH [ CASCADED | LOCAL ] CHECK OPTION ]"},

    {"DEALLOCATE", "準備済み文を解放する", "DEALLOCATE [ PREPARE ] { name | ALL }", nullptr},

    {"DECLARE", "カーソルを定義する",
     "DECLARE カーソル名 [ BINARY ] [ INSENSITIVE ] [ SCROLL ]\n"
     "    CURSOR FOR SELECT 文\n"
     "    [ FOR { READ ONLY | UPDATE [ OF 列名 [, ... ] ] } ]",
     "DECLARE name [ BINARY ] [ ASENSITIVE | INSENSITIVE ] [ [ NO ] SCROLL ]\n"
     "    CURSOR [ { WITH | WITHOUT } HOLD ] FOR query"},

    {"DELETE", "テーブルから行を削除する", "DELETE FROM [ ONLY ] テーブル名 [ WHERE 条件 ]",
     "[ WITH [ RECURSIVE ] with_query [, ...] ]\n"
     "DELETE FROM [ ONLY ] table_name [ * ] [ [ AS ] alias ]\n"
     "    [ USING from_item [, ...] ]\n"
     "    [ WHERE condition | WHERE CURRENT OF cursor_name ]\n"
     "    [ RETURNING { * | output_expression [ [ AS ] output_name ] } [, ...] ]"},

    {"DISCARD", "セッションの状態を破棄する",
     "DISCARD { ALL | PLANS | SEQUENCES | TEMPORARY | TEMP }", nullptr},

    {"DO", "無名のコードブロックを実行する", "DO [ LANGUAGE lang_name ] code", nullptr},

    {"DROP ACCESS METHOD", "アクセスメソッドを削除する",
     "DROP ACCESS METHOD [ IF EXISTS ] name [ CASCADE | RESTRICT ]", nullptr},

    {"DROP AGGREGATE", "集約関数を削除する", "DROP AGGREGATE 名前 { 集約対象の型 | * }",
     "DROP AGGREGATE [ IF EXISTS ] name ( aggregate_signature ) [, ...] [ CASCADE | RESTRICT ]\n"
     "\n"
     "aggregate_signature は次の形:\n"
     "\n"
     "* |\n"
     "[ argmode ] [ argname ] argtype [ , ... ] |\n"
     "[ [ argmode ] [ argname ] argtype [ , ... ] ] ORDER BY [ argmode ] [ argname ] argtype [ , "
     "... ]"},

    {"DROP CAST", "型変換を削除する",
     "DROP CAST [ IF EXISTS ] (source_type AS target_type) [ CASCADE | RESTRICT ]", nullptr},

    {"DROP COLLATION", "照合順序を削除する",
     "DROP COLLATION [ IF EXISTS ] name [ CASCADE | RESTRICT ]", nullptr},

    {"DROP CONVERSION", "エンコーディング変換を削除する",
     "DROP CONVERSION [ IF EXISTS ] name [ CASCADE | RESTRICT ]", nullptr},

    {"DROP DATABASE", "データベースを削除する", "DROP DATABASE 名前",
     "DROP DATABASE [ IF EXISTS ] name [ [ WITH ] ( option [, ...] ) ]\n"
     "\n"
     "option は次のいずれか:\n"
     "\n"
     "    FORCE"},

    {"DROP DOMAIN", "ドメインを削除する",
     "DROP DOMAIN [ IF EXISTS ] name [, ...] [ CASCADE | RESTRICT ]", nullptr},

    {"DROP EVENT TRIGGER", "イベントトリガを削除する",
     "DROP EVENT TRIGGER [ IF EXISTS ] name [ CASCADE | RESTRICT ]", nullptr},

    {"DROP EXTENSION", "拡張機能を削除する",
     "DROP EXTENSION [ IF EXISTS ] name [, ...] [ CASCADE | RESTRICT ]", nullptr},

    {"DROP FOREIGN DATA WRAPPER", "外部データラッパを削除する",
     "DROP FOREIGN DATA WRAPPER [ IF EXISTS ] name [, ...] [ CASCADE | RESTRICT ]", nullptr},

    {"DROP FOREIGN TABLE", "外部テーブルを削除する",
     "DROP FOREIGN TABLE [ IF EXISTS ] name [, ...] [ CASCADE | RESTRICT ]", nullptr},

    {"DROP FUNCTION", "関数を削除する", "DROP FUNCTION 名前 ( [ 引数の型 [, ... ] ] )",
     "DROP FUNCTION [ IF EXISTS ] name [ ( [ [ argmode ] [ argname ] argtype [, ...] ] ) ] [, "
     "...]\n"
     "    [ CASCADE | RESTRICT ]"},

    {"DROP GROUP", "ユーザグループを削除する", "DROP GROUP 名前",
     "DROP GROUP [ IF EXISTS ] name [, ...]"},

    {"DROP INDEX", "インデックスを削除する", "DROP INDEX インデックス名 [, ... ]",
     "DROP INDEX [ CONCURRENTLY ] [ IF EXISTS ] name [, ...] [ CASCADE | RESTRICT ]"},

    {"DROP LANGUAGE", "手続き言語を削除する", "DROP [ PROCEDURAL ] LANGUAGE '言語名'",
     "DROP [ PROCEDURAL ] LANGUAGE [ IF EXISTS ] name [ CASCADE | RESTRICT ]"},

    {"DROP MATERIALIZED VIEW", "マテリアライズドビューを削除する",
     "DROP MATERIALIZED VIEW [ IF EXISTS ] name [, ...] [ CASCADE | RESTRICT ]", nullptr},

    {"DROP OPERATOR", "演算子を削除する",
     "DROP OPERATOR 演算子 ( { 左辺の型 | NONE }, { 右辺の型 | NONE } )",
     "DROP OPERATOR [ IF EXISTS ] name ( { left_type | NONE } , right_type ) [, ...] [ CASCADE | "
     "RESTRICT ]"},

    {"DROP OPERATOR CLASS", "演算子クラスを削除する",
     "DROP OPERATOR CLASS [ IF EXISTS ] name USING index_method [ CASCADE | RESTRICT ]", nullptr},

    {"DROP OPERATOR FAMILY", "演算子族を削除する",
     "DROP OPERATOR FAMILY [ IF EXISTS ] name USING index_method [ CASCADE | RESTRICT ]", nullptr},

    {"DROP OWNED", "データベースロールが所有するオブジェクトを削除する",
     "DROP OWNED BY { name | CURRENT_ROLE | CURRENT_USER | SESSION_USER } [, ...] [ CASCADE | "
     "RESTRICT ]",
     nullptr},

    {"DROP POLICY", "テーブルから行単位セキュリティのポリシーを削除する",
     "DROP POLICY [ IF EXISTS ] name ON table_name [ CASCADE | RESTRICT ]", nullptr},

    {"DROP PROCEDURE", "プロシージャを削除する",
     "DROP PROCEDURE [ IF EXISTS ] name [ ( [ [ argmode ] [ argname ] argtype [, ...] ] ) ] [, "
     "...]\n"
     "    [ CASCADE | RESTRICT ]",
     nullptr},

    {"DROP PUBLICATION", "パブリケーションを削除する",
     "DROP PUBLICATION [ IF EXISTS ] name [, ...] [ CASCADE | RESTRICT ]", nullptr},

    {"DROP ROLE", "データベースロールを削除する", "DROP ROLE [ IF EXISTS ] name [, ...]", nullptr},

    {"DROP ROUTINE", "ルーチン(関数またはプロシージャ)を削除する",
     "DROP ROUTINE [ IF EXISTS ] name [ ( [ [ argmode ] [ argname ] argtype [, ...] ] ) ] [, ...]\n"
     "    [ CASCADE | RESTRICT ]",
     nullptr},

    {"DROP RULE", "書き換えルールを削除する", "DROP RULE 名前 [, ... ]",
     "DROP RULE [ IF EXISTS ] name ON table_name [ CASCADE | RESTRICT ]"},

    {"DROP SCHEMA", "スキーマを削除する",
     "DROP SCHEMA [ IF EXISTS ] name [, ...] [ CASCADE | RESTRICT ]", nullptr},

    {"DROP SEQUENCE", "シーケンスを削除する", "DROP SEQUENCE 名前 [, ... ]",
     "DROP SEQUENCE [ IF EXISTS ] name [, ...] [ CASCADE | RESTRICT ]"},

    {"DROP SERVER", "外部サーバを削除する",
     "DROP SERVER [ IF EXISTS ] name [, ...] [ CASCADE | RESTRICT ]", nullptr},

    {"DROP STATISTICS", "拡張統計情報を削除する",
     "DROP STATISTICS [ IF EXISTS ] name [, ...] [ CASCADE | RESTRICT ]", nullptr},

    {"DROP SUBSCRIPTION", "サブスクリプションを削除する",
     "DROP SUBSCRIPTION [ IF EXISTS ] name [ CASCADE | RESTRICT ]", nullptr},

    {"DROP TABLE", "テーブルを削除する", "DROP TABLE 名前 [, ... ]",
     "DROP TABLE [ IF EXISTS ] name [, ...] [ CASCADE | RESTRICT ]"},

    {"DROP TABLESPACE", "テーブル空間を削除する", "DROP TABLESPACE [ IF EXISTS ] name", nullptr},

    {"DROP TEXT SEARCH CONFIGURATION", "全文検索設定を削除する",
     "DROP TEXT SEARCH CONFIGURATION [ IF EXISTS ] name [ CASCADE | RESTRICT ]", nullptr},

    {"DROP TEXT SEARCH DICTIONARY", "全文検索辞書を削除する",
     "DROP TEXT SEARCH DICTIONARY [ IF EXISTS ] name [ CASCADE | RESTRICT ]", nullptr},

    {"DROP TEXT SEARCH PARSER", "全文検索パーサを削除する",
     "DROP TEXT SEARCH PARSER [ IF EXISTS ] name [ CASCADE | RESTRICT ]", nullptr},

    {"DROP TEXT SEARCH TEMPLATE", "全文検索テンプレートを削除する",
     "DROP TEXT SEARCH TEMPLATE [ IF EXISTS ] name [ CASCADE | RESTRICT ]", nullptr},

    {"DROP TRANSFORM", "トランスフォームを削除する",
     "DROP TRANSFORM [ IF EXISTS ] FOR type_name LANGUAGE lang_name [ CASCADE | RESTRICT ]",
     nullptr},

    {"DROP TRIGGER", "トリガを削除する", "DROP TRIGGER 名前 ON テーブル名",
     "DROP TRIGGER [ IF EXISTS ] name ON table_name [ CASCADE | RESTRICT ]"},

    {"DROP TYPE", "データ型を削除する", "DROP TYPE 型名 [, ... ]",
     "DROP TYPE [ IF EXISTS ] name [, ...] [ CASCADE | RESTRICT ]"},

    {"DROP USER", "データベースユーザを削除する", "DROP USER 名前",
     "DROP USER [ IF EXISTS ] name [, ...]"},

    {"DROP USER MAPPING", "外部サーバに対するユーザマッピングを削除する",
     "DROP USER MAPPING [ IF EXISTS ] FOR { user_name | USER | CURRENT_ROLE | CURRENT_USER | "
     "PUBLIC } SERVER server_name",
     nullptr},

    {"DROP VIEW", "ビューを削除する", "DROP VIEW 名前 [, ... ]",
     "DROP VIEW [ IF EXISTS ] name [, ...] [ CASCADE | RESTRICT ]"},

    {"END", "現在のトランザクションをコミットする", "END [ WORK | TRANSACTION ]",
     "END [ WORK | TRANSACTION ] [ AND [ NO ] CHAIN ]"},

    {"EXECUTE", "準備済み文を実行する", "EXECUTE name [ ( parameter [, ...] ) ]", nullptr},

    {"EXPLAIN", "クエリーの実行計画を表示する", "EXPLAIN [ VERBOSE ] クエリー",
     "EXPLAIN [ ( option [, ...] ) ] statement\n"
     "EXPLAIN [ ANALYZE ] [ VERBOSE ] statement\n"
     "\n"
     "option は次のいずれか:\n"
     "\n"
     "    ANALYZE [ boolean ]\n"
     "    VERBOSE [ boolean ]\n"
     "    COSTS [ boolean ]\n"
     "    SETTINGS [ boolean ]\n"
     "    BUFFERS [ boolean ]\n"
     "    WAL [ boolean ]\n"
     "    TIMING [ boolean ]\n"
     "    SUMMARY [ boolean ]\n"
     "    FORMAT { TEXT | XML | JSON | YAML }"},

    {"FETCH", "カーソルから行を取り出す",
     "FETCH [ 方向 ] [ 件数 ] { IN | FROM } カーソル名\n"
     "FETCH [ FORWARD | BACKWARD | RELATIVE ] [ 件数 | ALL | NEXT | PRIOR ]\n"
     "    { IN | FROM } カーソル名",
     "FETCH [ direction ] [ FROM | IN ] cursor_name\n"
     "\n"
     "direction は次のいずれか:\n"
     "\n"
     "    NEXT\n"
     "    PRIOR\n"
     "    FIRST\n"
     "    LAST\n"
     "    ABSOLUTE count\n"
     "    RELATIVE count\n"
     "    count\n"
     "    ALL\n"
     "    FORWARD\n"
     "    FORWARD count\n"
     "    FORWARD ALL\n"
     "    BACKWARD\n"
     "    BACKWARD count\n"
     "    BACKWARD ALL"},

    {"GRANT", "アクセス権を与える",
     "GRANT { SELECT | INSERT | UPDATE | DELETE | RULE | ALL } [, ... ]\n"
     "    ON オブジェクト [, ... ]\n"
     "    TO { PUBLIC | GROUP グループ名 | ユーザ名 }",
     "GRANT { { SELECT | INSERT | UPDATE | DELETE | TRUNCATE | REFERENCES | TRIGGER }\n"
     "    [, ...] | ALL [ PRIVILEGES ] }\n"
     "    ON { [ TABLE ] table_name [, ...]\n"
     "         | ALL TABLES IN SCHEMA schema_name [, ...] }\n"
     "    TO role_specification [, ...] [ WITH GRANT OPTION ]\n"
     "    [ GRANTED BY role_specification ]\n"
     "\n"
     "GRANT { { SELECT | INSERT | UPDATE | REFERENCES } ( column_name [, ...] )\n"
     "    [, ...] | ALL [ PRIVILEGES ] ( column_name [, ...] ) }\n"
     "    ON [ TABLE ] table_name [, ...]\n"
     "    TO role_specification [, ...] [ WITH GRANT OPTION ]\n"
     "    [ GRANTED BY role_specification ]\n"
     "\n"
     "GRANT { { USAGE | SELECT | UPDATE }\n"
     "    [, ...] | ALL [ PRIVILEGES ] }\n"
     "    ON { SEQUENCE sequence_name [, ...]\n"
     "         | ALL SEQUENCES IN SCHEMA schema_name [, ...] }\n"
     "    TO role_specification [, ...] [ WITH GRANT OPTION ]\n"
     "    [ GRANTED BY role_specification ]\n"
     "\n"
     "GRANT { { CREATE | CONNECT | TEMPORARY | TEMP } [, ...] | ALL [ PRIVILEGES ] }\n"
     "    ON DATABASE database_name [, ...]\n"
     "    TO role_specification [, ...] [ WITH GRANT OPTION ]\n"
     "    [ GRANTED BY role_specification ]\n"
     "\n"
     "GRANT { USAGE | ALL [ PRIVILEGES ] }\n"
     "    ON DOMAIN domain_name [, ...]\n"
     "    TO role_specification [, ...] [ WITH GRANT OPTION ]\n"
     "    [ GRANTED BY role_specification ]\n"
     "\n"
     "GRANT { USAGE | ALL [ PRIVILEGES ] }\n"
     "    ON FOREIGN DATA WRAPPER fdw_name [, ...]\n"
     "    TO role_specification [, ...] [ WITH GRANT OPTION ]\n"
     "    [ GRANTED BY role_specification ]\n"
     "\n"
     "GRANT { USAGE | ALL [ PRIVILEGES ] }\n"
     "    ON FOREIGN SERVER server_name [, ...]\n"
     "    TO role_specification [, ...] [ WITH GRANT OPTION ]\n"
     "    [ GRANTED BY role_specification ]\n"
     "\n"
     "GRANT { EXECUTE | ALL [ PRIVILEGES ] }\n"
     "    ON { { FUNCTION | PROCEDURE | ROUTINE } routine_name [ ( [ [ argmode ] [ arg_name ] "
     "arg_type [, ...] ] ) ] [, ...]\n"
     "         | ALL { FUNCTIONS | PROCEDURES | ROUTINES } IN SCHEMA schema_name [, ...] }\n"
     "    TO role_specification [, ...] [ WITH GRANT OPTION ]\n"
     "    [ GRANTED BY role_specification ]\n"
     "\n"
     "GRANT { USAGE | ALL [ PRIVILEGES ] }\n"
     "    ON LANGUAGE lang_name [, ...]\n"
     "    TO role_specification [, ...] [ WITH GRANT OPTION ]\n"
     "    [ GRANTED BY role_specification ]\n"
     "\n"
     "GRANT { { SELECT | UPDATE } [, ...] | ALL [ PRIVILEGES ] }\n"
     "    ON LARGE OBJECT loid [, ...]\n"
     "    TO role_specification [, ...] [ WITH GRANT OPTION ]\n"
     "    [ GRANTED BY role_specification ]\n"
     "\n"
     "GRANT { { SET | ALTER SYSTEM } [, ... ] | ALL [ PRIVILEGES ] }\n"
     "    ON PARAMETER configuration_parameter [, ...]\n"
     "    TO role_specification [, ...] [ WITH GRANT OPTION ]\n"
     "    [ GRANTED BY role_specification ]\n"
     "\n"
     "GRANT { { CREATE | USAGE } [, ...] | ALL [ PRIVILEGES ] }\n"
     "    ON SCHEMA schema_name [, ...]\n"
     "    TO role_specification [, ...] [ WITH GRANT OPTION ]\n"
     "    [ GRANTED BY role_specification ]\n"
     "\n"
     "GRANT { CREATE | ALL [ PRIVILEGES ] }\n"
     "    ON TABLESPACE tablespace_name [, ...]\n"
     "    TO role_specification [, ...] [ WITH GRANT OPTION ]\n"
     "    [ GRANTED BY role_specification ]\n"
     "\n"
     "GRANT { USAGE | ALL [ PRIVILEGES ] }\n"
     "    ON TYPE type_name [, ...]\n"
     "    TO role_specification [, ...] [ WITH GRANT OPTION ]\n"
     "    [ GRANTED BY role_specification ]\n"
     "\n"
     "GRANT role_name [, ...] TO role_specification [, ...]\n"
     "    [ WITH ADMIN OPTION ]\n"
     "    [ GRANTED BY role_specification ]\n"
     "\n"
     "role_specification は次のいずれか:\n"
     "\n"
     "    [ GROUP ] role_name\n"
     "  | PUBLIC\n"
     "  | CURRENT_ROLE\n"
     "  | CURRENT_USER\n"
     "  | SESSION_USER"},

    {"IMPORT FOREIGN SCHEMA", "外部サーバからテーブル定義を取り込む",
     "IMPORT FOREIGN SCHEMA remote_schema\n"
     "    [ { LIMIT TO | EXCEPT } ( table_name [, ...] ) ]\n"
     "    FROM SERVER server_name\n"
     "    INTO local_schema\n"
     "    [ OPTIONS ( option 'value' [, ... ] ) ]",
     nullptr},

    {"INSERT", "テーブルに新しい行を挿入する",
     "INSERT INTO テーブル名 [ ( 列名 [, ... ] ) ]\n"
     "    { DEFAULT VALUES | VALUES ( 式 [, ... ] ) | SELECT 文 }",
     "[ WITH [ RECURSIVE ] with_query [, ...] ]\n"
     "INSERT INTO table_name [ AS alias ] [ ( column_name [, ...] ) ]\n"
     "    [ OVERRIDING { SYSTEM | USER } VALUE ]\n"
     "    { DEFAULT VALUES | VALUES ( { expression | DEFAULT } [, ...] ) [, ...] | query }\n"
     "    [ ON CONFLICT [ conflict_target ] conflict_action ]\n"
     "    [ RETURNING { * | output_expression [ [ AS ] output_name ] } [, ...] ]\n"
     "\n"
     "conflict_target は次のいずれか:\n"
     "\n"
     "    ( { index_column_name | ( index_expression ) } [ COLLATE collation ] [ opclass ] [, ...] "
     ") [ WHERE index_predicate ]\n"
     "    ON CONSTRAINT constraint_name\n"
     "\n"
     "conflict_action は次のいずれか:\n"
     "\n"
     "    DO NOTHING\n"
     "    DO UPDATE SET { column_name = { expression | DEFAULT } |\n"
     "                    ( column_name [, ...] ) = [ ROW ] ( { expression | DEFAULT } [, ...] ) "
     "|\n"
     "                    ( column_name [, ...] ) = ( sub-SELECT )\n"
     "                  } [, ...]\n"
     "              [ WHERE condition ]"},

    {"LISTEN", "通知の待ち受けを開始する", "LISTEN 名前", nullptr},

    {"LOAD", "共有ライブラリファイルを読み込む、または読み込み直す", "LOAD 'ファイル名'", nullptr},

    {"LOCK", "テーブルを明示的にロックする",
     "LOCK [ TABLE ] 名前\n"
     "LOCK [ TABLE ] 名前 IN ロックモード MODE\n"
     "\n"
     "ロックモード:\n"
     "    ACCESS SHARE | ROW SHARE | ROW EXCLUSIVE | SHARE |\n"
     "    SHARE ROW EXCLUSIVE | EXCLUSIVE | ACCESS EXCLUSIVE",
     "LOCK [ TABLE ] [ ONLY ] name [ * ] [, ...] [ IN lockmode MODE ] [ NOWAIT ]\n"
     "\n"
     "lockmode は次のいずれか:\n"
     "\n"
     "    ACCESS SHARE | ROW SHARE | ROW EXCLUSIVE | SHARE UPDATE EXCLUSIVE\n"
     "    | SHARE | SHARE ROW EXCLUSIVE | EXCLUSIVE | ACCESS EXCLUSIVE"},

    {"MERGE", "条件に応じてテーブルの行を挿入、更新、削除する",
     "[ WITH with_query [, ...] ]\n"
     "MERGE INTO [ ONLY ] target_table_name [ * ] [ [ AS ] target_alias ]\n"
     "    USING data_source ON join_condition\n"
     "    when_clause [...]\n"
     "\n"
     "data_source は次の形:\n"
     "\n"
     "    { [ ONLY ] source_table_name [ * ] | ( source_query ) } [ [ AS ] source_alias ]\n"
     "\n"
     "when_clause は次の形:\n"
     "\n"
     "    { WHEN MATCHED [ AND condition ] THEN { merge_update | merge_delete | DO NOTHING } |\n"
     "      WHEN NOT MATCHED [ AND condition ] THEN { merge_insert | DO NOTHING } }\n"
     "\n"
     "merge_insert は次の形:\n"
     "\n"
     "    INSERT [( column_name [, ...] )]\n"
     "        [ OVERRIDING { SYSTEM | USER } VALUE ]\n"
     "        { VALUES ( { expression | DEFAULT } [, ...] ) | DEFAULT VALUES }\n"
     "\n"
     "merge_update は次の形:\n"
     "\n"
     "    UPDATE SET { column_name = { expression | DEFAULT } |\n"
     "                 ( column_name [, ...] ) = [ ROW ] ( { expression | DEFAULT } [, ...] ) |\n"
     "                 ( column_name [, ...] ) = ( sub-SELECT )\n"
     "               } [, ...]\n"
     "\n"
     "merge_delete は次の形:\n"
     "\n"
     "    DELETE",
     nullptr},

    {"MOVE", "カーソルの位置を移動する", "MOVE [ 方向 ] [ 件数 ] { IN | FROM } カーソル名",
     "MOVE [ direction ] [ FROM | IN ] cursor_name\n"
     "\n"
     "direction は次のいずれか:\n"
     "\n"
     "    NEXT\n"
     "    PRIOR\n"
     "    FIRST\n"
     "    LAST\n"
     "    ABSOLUTE count\n"
     "    RELATIVE count\n"
     "    count\n"
     "    ALL\n"
     "    FORWARD\n"
     "    FORWARD count\n"
     "    FORWARD ALL\n"
     "    BACKWARD\n"
     "    BACKWARD count\n"
     "    BACKWARD ALL"},

    {"NOTIFY", "待ち受けているすべてのクライアントに通知を送る", "NOTIFY 名前",
     "NOTIFY channel [ , payload ]"},

    {"PREPARE", "文を実行に備えて準備する", "PREPARE name [ ( data_type [, ...] ) ] AS statement",
     nullptr},

    {"PREPARE TRANSACTION", "現在のトランザクションを二相コミットに備えて準備する",
     "PREPARE TRANSACTION transaction_id", nullptr},

    {"REASSIGN OWNED", "データベースロールが所有するオブジェクトの所有者を変更する",
     "REASSIGN OWNED BY { old_role | CURRENT_ROLE | CURRENT_USER | SESSION_USER } [, ...]\n"
     "               TO { new_role | CURRENT_ROLE | CURRENT_USER | SESSION_USER }",
     nullptr},

    {"REFRESH MATERIALIZED VIEW", "マテリアライズドビューの内容を入れ替える",
     "REFRESH MATERIALIZED VIEW [ CONCURRENTLY ] name\n"
     "    [ WITH [ NO ] DATA ]",
     nullptr},

    {"REINDEX", "壊れたインデックスを作り直す",
     "REINDEX { TABLE | DATABASE | INDEX } 名前 [ FORCE ]",
     "REINDEX [ ( option [, ...] ) ] { INDEX | TABLE | SCHEMA | DATABASE | SYSTEM } [ CONCURRENTLY "
     "] name\n"
     "\n"
     "option は次のいずれか:\n"
     "\n"
     "    CONCURRENTLY [ boolean ]\n"
     "    TABLESPACE new_tablespace\n"
     "    VERBOSE [ boolean ]"},

    {"RELEASE SAVEPOINT", "定義済みのセーブポイントを破棄する",
     "RELEASE [ SAVEPOINT ] savepoint_name", nullptr},

    {"RESET", "実行時パラメータをデフォルト値に戻す",
     "RESET 変数名\n"
     "RESET ALL",
     nullptr},

    {"REVOKE", "アクセス権を取り消す",
     "REVOKE { SELECT | INSERT | UPDATE | DELETE | RULE | ALL } [, ... ]\n"
     "    ON オブジェクト [, ... ]\n"
     "    FROM { PUBLIC | GROUP グループ名 | ユーザ名 }",
     "REVOKE [ GRANT OPTION FOR ]\n"
     "    { { SELECT | INSERT | UPDATE | DELETE | TRUNCATE | REFERENCES | TRIGGER }\n"
     "    [, ...] | ALL [ PRIVILEGES ] }\n"
     "    ON { [ TABLE ] table_name [, ...]\n"
     "         | ALL TABLES IN SCHEMA schema_name [, ...] }\n"
     "    FROM role_specification [, ...]\n"
     "    [ GRANTED BY role_specification ]\n"
     "    [ CASCADE | RESTRICT ]\n"
     "\n"
     "REVOKE [ GRANT OPTION FOR ]\n"
     "    { { SELECT | INSERT | UPDATE | REFERENCES } ( column_name [, ...] )\n"
     "    [, ...] | ALL [ PRIVILEGES ] ( column_name [, ...] ) }\n"
     "    ON [ TABLE ] table_name [, ...]\n"
     "    FROM role_specification [, ...]\n"
     "    [ GRANTED BY role_specification ]\n"
     "    [ CASCADE | RESTRICT ]\n"
     "\n"
     "REVOKE [ GRANT OPTION FOR ]\n"
     "    { { USAGE | SELECT | UPDATE }\n"
     "    [, ...] | ALL [ PRIVILEGES ] }\n"
     "    ON { SEQUENCE sequence_name [, ...]\n"
     "         | ALL SEQUENCES IN SCHEMA schema_name [, ...] }\n"
     "    FROM role_specification [, ...]\n"
     "    [ GRANTED BY role_specification ]\n"
     "    [ CASCADE | RESTRICT ]\n"
     "\n"
     "REVOKE [ GRANT OPTION FOR ]\n"
     "    { { CREATE | CONNECT | TEMPORARY | TEMP } [, ...] | ALL [ PRIVILEGES ] }\n"
     "    ON DATABASE database_name [, ...]\n"
     "    FROM role_specification [, ...]\n"
     "    [ GRANTED BY role_specification ]\n"
     "    [ CASCADE | RESTRICT ]\n"
     "\n"
     "REVOKE [ GRANT OPTION FOR ]\n"
     "    { USAGE | ALL [ PRIVILEGES ] }\n"
     "    ON DOMAIN domain_name [, ...]\n"
     "    FROM role_specification [, ...]\n"
     "    [ GRANTED BY role_specification ]\n"
     "    [ CASCADE | RESTRICT ]\n"
     "\n"
     "REVOKE [ GRANT OPTION FOR ]\n"
     "    { USAGE | ALL [ PRIVILEGES ] }\n"
     "    ON FOREIGN DATA WRAPPER fdw_name [, ...]\n"
     "    FROM role_specification [, ...]\n"
     "    [ GRANTED BY role_specification ]\n"
     "    [ CASCADE | RESTRICT ]\n"
     "\n"
     "REVOKE [ GRANT OPTION FOR ]\n"
     "    { USAGE | ALL [ PRIVILEGES ] }\n"
     "    ON FOREIGN SERVER server_name [, ...]\n"
     "    FROM role_specification [, ...]\n"
     "    [ GRANTED BY role_specification ]\n"
     "    [ CASCADE | RESTRICT ]\n"
     "\n"
     "REVOKE [ GRANT OPTION FOR ]\n"
     "    { EXECUTE | ALL [ PRIVILEGES ] }\n"
     "    ON { { FUNCTION | PROCEDURE | ROUTINE } function_name [ ( [ [ argmode ] [ arg_name ] "
     "arg_type [, ...] ] ) ] [, ...]\n"
     "         | ALL { FUNCTIONS | PROCEDURES | ROUTINES } IN SCHEMA schema_name [, ...] }\n"
     "    FROM role_specification [, ...]\n"
     "    [ GRANTED BY role_specification ]\n"
     "    [ CASCADE | RESTRICT ]\n"
     "\n"
     "REVOKE [ GRANT OPTION FOR ]\n"
     "    { USAGE | ALL [ PRIVILEGES ] }\n"
     "    ON LANGUAGE lang_name [, ...]\n"
     "    FROM role_specification [, ...]\n"
     "    [ GRANTED BY role_specification ]\n"
     "    [ CASCADE | RESTRICT ]\n"
     "\n"
     "REVOKE [ GRANT OPTION FOR ]\n"
     "    { { SELECT | UPDATE } [, ...] | ALL [ PRIVILEGES ] }\n"
     "    ON LARGE OBJECT loid [, ...]\n"
     "    FROM role_specification [, ...]\n"
     "    [ GRANTED BY role_specification ]\n"
     "    [ CASCADE | RESTRICT ]\n"
     "\n"
     "REVOKE [ GRANT OPTION FOR ]\n"
     "    { { SET | ALTER SYSTEM } [, ...] | ALL [ PRIVILEGES ] }\n"
     "    ON PARAMETER configuration_parameter [, ...]\n"
     "    FROM role_specification [, ...]\n"
     "    [ GRANTED BY role_specification ]\n"
     "    [ CASCADE | RESTRICT ]\n"
     "\n"
     "REVOKE [ GRANT OPTION FOR ]\n"
     "    { { CREATE | USAGE } [, ...] | ALL [ PRIVILEGES ] }\n"
     "    ON SCHEMA schema_name [, ...]\n"
     "    FROM role_specification [, ...]\n"
     "    [ GRANTED BY role_specification ]\n"
     "    [ CASCADE | RESTRICT ]\n"
     "\n"
     "REVOKE [ GRANT OPTION FOR ]\n"
     "    { CREATE | ALL [ PRIVILEGES ] }\n"
     "    ON TABLESPACE tablespace_name [, ...]\n"
     "    FROM role_specification [, ...]\n"
     "    [ GRANTED BY role_specification ]\n"
     "    [ CASCADE | RESTRICT ]\n"
     "\n"
     "REVOKE [ GRANT OPTION FOR ]\n"
     "    { USAGE | ALL [ PRIVILEGES ] }\n"
     "    ON TYPE type_name [, ...]\n"
     "    FROM role_specification [, ...]\n"
     "    [ GRANTED BY role_specification ]\n"
     "    [ CASCADE | RESTRICT ]\n"
     "\n"
     "REVOKE [ ADMIN OPTION FOR ]\n"
     "    role_name [, ...] FROM role_specification [, ...]\n"
     "    [ GRANTED BY role_specification ]\n"
     "    [ CASCADE | RESTRICT ]\n"
     "\n"
     "role_specification は次のいずれか:\n"
     "\n"
     "    [ GROUP ] role_name\n"
     "  | PUBLIC\n"
     "  | CURRENT_ROLE\n"
     "  | CURRENT_USER\n"
     "  | SESSION_USER"},

    {"ROLLBACK", "現在のトランザクションを中断する", "ROLLBACK [ WORK | TRANSACTION ]",
     "ROLLBACK [ WORK | TRANSACTION ] [ AND [ NO ] CHAIN ]"},

    {"ROLLBACK PREPARED", "二相コミットのために準備したトランザクションを取り消す",
     "ROLLBACK PREPARED transaction_id", nullptr},

    {"ROLLBACK TO SAVEPOINT", "セーブポイントまでロールバックする",
     "ROLLBACK [ WORK | TRANSACTION ] TO [ SAVEPOINT ] savepoint_name", nullptr},

    {"SAVEPOINT", "現在のトランザクションに新しいセーブポイントを定義する",
     "SAVEPOINT savepoint_name", nullptr},

    {"SECURITY LABEL", "オブジェクトのセキュリティラベルを定義または変更する",
     "SECURITY LABEL [ FOR provider ] ON\n"
     "{\n"
     "  TABLE object_name |\n"
     "  COLUMN table_name.column_name |\n"
     "  AGGREGATE aggregate_name ( aggregate_signature ) |\n"
     "  DATABASE object_name |\n"
     "  DOMAIN object_name |\n"
     "  EVENT TRIGGER object_name |\n"
     "  FOREIGN TABLE object_name |\n"
     "  FUNCTION function_name [ ( [ [ argmode ] [ argname ] argtype [, ...] ] ) ] |\n"
     "  LARGE OBJECT large_object_oid |\n"
     "  MATERIALIZED VIEW object_name |\n"
     "  [ PROCEDURAL ] LANGUAGE object_name |\n"
     "  PROCEDURE procedure_name [ ( [ [ argmode ] [ argname ] argtype [, ...] ] ) ] |\n"
     "  PUBLICATION object_name |\n"
     "  ROLE object_name |\n"
     "  ROUTINE routine_name [ ( [ [ argmode ] [ argname ] argtype [, ...] ] ) ] |\n"
     "  SCHEMA object_name |\n"
     "  SEQUENCE object_name |\n"
     "  SUBSCRIPTION object_name |\n"
     "  TABLESPACE object_name |\n"
     "  TYPE object_name |\n"
     "  VIEW object_name\n"
     "} IS { string_literal | NULL }\n"
     "\n"
     "aggregate_signature は次の形:\n"
     "\n"
     "* |\n"
     "[ argmode ] [ argname ] argtype [ , ... ] |\n"
     "[ [ argmode ] [ argname ] argtype [ , ... ] ] ORDER BY [ argmode ] [ argname ] argtype [ , "
     "... ]",
     nullptr},

    {"SELECT", "テーブルやビューから行を取り出す",
     "SELECT [ ALL | DISTINCT [ ON ( 式 [, ... ] ) ] ]\n"
     "    * | 式 [ AS 出力名 ] [, ... ]\n"
     "    [ FROM 検索元 [, ... ] ]\n"
     "    [ WHERE 条件 ]\n"
     "    [ GROUP BY 式 [, ... ] ]\n"
     "    [ HAVING 条件 [, ... ] ]\n"
     "    [ { UNION | INTERSECT | EXCEPT } [ ALL ] SELECT 文 ]\n"
     "    [ ORDER BY 式 [ ASC | DESC | USING 演算子 ] [, ... ] ]\n"
     "    [ FOR UPDATE [ OF テーブル名 [, ... ] ] ]\n"
     "    [ LIMIT { 件数 | ALL } [ { OFFSET | , } 開始位置 ] ]\n"
     "\n"
     "検索元:\n"
     "[ ONLY ] テーブル名 [ * ] [ [ AS ] 別名 [ ( 列の別名 [, ... ] ) ] ]\n"
     "| ( SELECT 文 ) [ AS ] 別名 [ ( 列の別名 [, ... ] ) ]\n"
     "| 検索元 [ NATURAL ] 結合の種類 検索元\n"
     "    [ ON 結合条件 | USING ( 結合列 [, ... ] ) ]",
     "[ WITH [ RECURSIVE ] with_query [, ...] ]\n"
     "SELECT [ ALL | DISTINCT [ ON ( expression [, ...] ) ] ]\n"
     "    [ { * | expression [ [ AS ] output_name ] } [, ...] ]\n"
     "    [ FROM from_item [, ...] ]\n"
     "    [ WHERE condition ]\n"
     "    [ GROUP BY [ ALL | DISTINCT ] grouping_element [, ...] ]\n"
     "    [ HAVING condition ]\n"
     "    [ WINDOW window_name AS ( window_definition ) [, ...] ]\n"
     "    [ { UNION | INTERSECT | EXCEPT } [ ALL | DISTINCT ] select ]\n"
     "    [ ORDER BY expression [ ASC | DESC | USING operator ] [ NULLS { FIRST | LAST } ] [, ...] "
     "]\n"
     "    [ LIMIT { count | ALL } ]\n"
     "    [ OFFSET start [ ROW | ROWS ] ]\n"
     "    [ FETCH { FIRST | NEXT } [ count ] { ROW | ROWS } { ONLY | WITH TIES } ]\n"
     "    [ FOR { UPDATE | NO KEY UPDATE | SHARE | KEY SHARE } [ OF table_name [, ...] ] [ NOWAIT "
     "| SKIP LOCKED ] [...] ]\n"
     "\n"
     "from_item は次のいずれか:\n"
     "\n"
     "    [ ONLY ] table_name [ * ] [ [ AS ] alias [ ( column_alias [, ...] ) ] ]\n"
     "                [ TABLESAMPLE sampling_method ( argument [, ...] ) [ REPEATABLE ( seed ) ] "
     "]\n"
     "    [ LATERAL ] ( select ) [ AS ] alias [ ( column_alias [, ...] ) ]\n"
     "    with_query_name [ [ AS ] alias [ ( column_alias [, ...] ) ] ]\n"
     "    [ LATERAL ] function_name ( [ argument [, ...] ] )\n"
     "                [ WITH ORDINALITY ] [ [ AS ] alias [ ( column_alias [, ...] ) ] ]\n"
     "    [ LATERAL ] function_name ( [ argument [, ...] ] ) [ AS ] alias ( column_definition [, "
     "...] )\n"
     "    [ LATERAL ] function_name ( [ argument [, ...] ] ) AS ( column_definition [, ...] )\n"
     "    [ LATERAL ] ROWS FROM( function_name ( [ argument [, ...] ] ) [ AS ( column_definition "
     "[, ...] ) ] [, ...] )\n"
     "                [ WITH ORDINALITY ] [ [ AS ] alias [ ( column_alias [, ...] ) ] ]\n"
     "    from_item join_type from_item { ON join_condition | USING ( join_column [, ...] ) [ AS "
     "join_using_alias ] }\n"
     "    from_item NATURAL join_type from_item\n"
     "    from_item CROSS JOIN from_item\n"
     "\n"
     "grouping_element は次のいずれか:\n"
     "\n"
     "    ( )\n"
     "    expression\n"
     "    ( expression [, ...] )\n"
     "    ROLLUP ( { expression | ( expression [, ...] ) } [, ...] )\n"
     "    CUBE ( { expression | ( expression [, ...] ) } [, ...] )\n"
     "    GROUPING SETS ( grouping_element [, ...] )\n"
     "\n"
     "with_query は次の形:\n"
     "\n"
     "    with_query_name [ ( column_name [, ...] ) ] AS [ [ NOT ] MATERIALIZED ] ( select | "
     "values | insert | update | delete )\n"
     "        [ SEARCH { BREADTH | DEPTH } FIRST BY column_name [, ...] SET search_seq_col_name ]\n"
     "        [ CYCLE column_name [, ...] SET cycle_mark_col_name [ TO cycle_mark_value DEFAULT "
     "cycle_mark_default ] USING cycle_path_col_name ]\n"
     "\n"
     "TABLE [ ONLY ] table_name [ * ]"},

    {"SELECT INTO", "問い合わせの結果から新しいテーブルを作成する",
     "SELECT [ ALL | DISTINCT [ ON ( 式 [, ... ] ) ] ]\n"
     "    * | 式 [ AS 出力名 ] [, ... ]\n"
     "    INTO [ TEMPORARY | TEMP ] [ TABLE ] 新しいテーブル名\n"
     "    [ FROM 検索元 [, ... ] ]\n"
     "    [ WHERE 条件 ]\n"
     "    [ GROUP BY 式 [, ... ] ]\n"
     "    [ HAVING 条件 [, ... ] ]\n"
     "    [ { UNION | INTERSECT | EXCEPT } [ ALL ] SELECT 文 ]\n"
     "    [ ORDER BY 式 [ ASC | DESC | USING 演算子 ] [, ... ] ]\n"
     "    [ FOR UPDATE [ OF テーブル名 [, ... ] ] ]\n"
     "    [ LIMIT { 件数 | ALL } [ { OFFSET | , } 開始位置 ] ]",
     "[ WITH [ RECURSIVE ] with_query [, ...] ]\n"
     "SELECT [ ALL | DISTINCT [ ON ( expression [, ...] ) ] ]\n"
     "    [ { * | expression [ [ AS ] output_name ] } [, ...] ]\n"
     "    INTO [ TEMPORARY | TEMP | UNLOGGED ] [ TABLE ] new_table\n"
     "    [ FROM from_item [, ...] ]\n"
     "    [ WHERE condition ]\n"
     "    [ GROUP BY expression [, ...] ]\n"
     "    [ HAVING condition ]\n"
     "    [ WINDOW window_name AS ( window_definition ) [, ...] ]\n"
     "    [ { UNION | INTERSECT | EXCEPT } [ ALL | DISTINCT ] select ]\n"
     "    [ ORDER BY expression [ ASC | DESC | USING operator ] [ NULLS { FIRST | LAST } ] [, ...] "
     "]\n"
     "    [ LIMIT { count | ALL } ]\n"
     "    [ OFFSET start [ ROW | ROWS ] ]\n"
     "    [ FETCH { FIRST | NEXT } [ count ] { ROW | ROWS } ONLY ]\n"
     "    [ FOR { UPDATE | SHARE } [ OF table_name [, ...] ] [ NOWAIT ] [...] ]"},

    {"SET", "実行時パラメータを設定する",
     "SET 変数名 { TO | = } { 値 | '値' | DEFAULT }\n"
     "SET TIME ZONE { 'タイムゾーン' | LOCAL | DEFAULT }",
     "SET [ SESSION | LOCAL ] configuration_parameter { TO | = } { value | 'value' | DEFAULT }\n"
     "SET [ SESSION | LOCAL ] TIME ZONE { value | 'value' | LOCAL | DEFAULT }"},

    {"SET CONSTRAINTS", "現在のトランザクションで制約を検査する時期を設定する",
     "SET CONSTRAINTS { ALL | 制約名 [, ... ] } { DEFERRED | IMMEDIATE }", nullptr},

    {"SET ROLE", "現在のセッションの現在のユーザ識別子を設定する",
     "SET [ SESSION | LOCAL ] ROLE role_name\n"
     "SET [ SESSION | LOCAL ] ROLE NONE\n"
     "RESET ROLE",
     nullptr},

    {"SET SESSION AUTHORIZATION", "セッションユーザ識別子と現在のユーザ識別子を設定する",
     "SET [ SESSION | LOCAL ] SESSION AUTHORIZATION user_name\n"
     "SET [ SESSION | LOCAL ] SESSION AUTHORIZATION DEFAULT\n"
     "RESET SESSION AUTHORIZATION",
     nullptr},

    {"SET TRANSACTION", "現在のトランザクションの分離レベルを設定する",
     "SET TRANSACTION ISOLATION LEVEL { READ COMMITTED | SERIALIZABLE }",
     "SET TRANSACTION transaction_mode [, ...]\n"
     "SET TRANSACTION SNAPSHOT snapshot_id\n"
     "SET SESSION CHARACTERISTICS AS TRANSACTION transaction_mode [, ...]\n"
     "\n"
     "transaction_mode は次のいずれか:\n"
     "\n"
     "    ISOLATION LEVEL { SERIALIZABLE | REPEATABLE READ | READ COMMITTED | READ UNCOMMITTED }\n"
     "    READ WRITE | READ ONLY\n"
     "    [ NOT ] DEFERRABLE"},

    {"SHOW", "実行時パラメータの値を表示する",
     "SHOW 変数名\n"
     "SHOW ALL",
     nullptr},

    {"START TRANSACTION", "トランザクションブロックを開始する",
     "START TRANSACTION [ transaction_mode [, ...] ]\n"
     "\n"
     "transaction_mode は次のいずれか:\n"
     "\n"
     "    ISOLATION LEVEL { SERIALIZABLE | REPEATABLE READ | READ COMMITTED | READ UNCOMMITTED }\n"
     "    READ WRITE | READ ONLY\n"
     "    [ NOT ] DEFERRABLE",
     nullptr},

    {"TABLE", "テーブルの全行を取り出す", "TABLE [ ONLY ] table_name [ * ]", nullptr},

    {"TRUNCATE", "テーブルを空にする", "TRUNCATE [ TABLE ] 名前",
     "TRUNCATE [ TABLE ] [ ONLY ] name [ * ] [, ... ]\n"
     "    [ RESTART IDENTITY | CONTINUE IDENTITY ] [ CASCADE | RESTRICT ]"},

    {"UNLISTEN", "通知の待ち受けをやめる", "UNLISTEN { 名前 | * }", nullptr},

    {"UPDATE", "テーブルの行を更新する",
     "UPDATE [ ONLY ] テーブル名 SET 列名 = 式 [, ... ]\n"
     "    [ FROM 検索元 [, ... ] ]\n"
     "    [ WHERE 条件 ]",
     "[ WITH [ RECURSIVE ] with_query [, ...] ]\n"
     "UPDATE [ ONLY ] table_name [ * ] [ [ AS ] alias ]\n"
     "    SET { column_name = { expression | DEFAULT } |\n"
     "          ( column_name [, ...] ) = [ ROW ] ( { expression | DEFAULT } [, ...] ) |\n"
     "          ( column_name [, ...] ) = ( sub-SELECT )\n"
     "        } [, ...]\n"
     "    [ FROM from_item [, ...] ]\n"
     "    [ WHERE condition | WHERE CURRENT OF cursor_name ]\n"
     "    [ RETURNING { * | output_expression [ [ AS ] output_name ] } [, ...] ]"},

    {"VACUUM", "不要領域を回収してデータベースを整理し、必要なら統計情報を更新する",
     "VACUUM [ VERBOSE ] [ ANALYZE ] [ テーブル名 ]\n"
     "VACUUM [ VERBOSE ] ANALYZE [ テーブル名 [ ( 列名 [, ... ] ) ] ]",
     "VACUUM [ ( option [, ...] ) ] [ table_and_columns [, ...] ]\n"
     "VACUUM [ FULL ] [ FREEZE ] [ VERBOSE ] [ ANALYZE ] [ table_and_columns [, ...] ]\n"
     "\n"
     "option は次のいずれか:\n"
     "\n"
     "    FULL [ boolean ]\n"
     "    FREEZE [ boolean ]\n"
     "    VERBOSE [ boolean ]\n"
     "    ANALYZE [ boolean ]\n"
     "    DISABLE_PAGE_SKIPPING [ boolean ]\n"
     "    SKIP_LOCKED [ boolean ]\n"
     "    INDEX_CLEANUP { AUTO | ON | OFF }\n"
     "    PROCESS_TOAST [ boolean ]\n"
     "    TRUNCATE [ boolean ]\n"
     "    PARALLEL integer\n"
     "\n"
     "table_and_columns は次の形:\n"
     "\n"
     "    table_name [ ( column_name [, ...] ) ]"},

    {"VALUES", "行の集合を計算する",
     "VALUES ( expression [, ...] ) [, ...]\n"
     "    [ ORDER BY sort_expression [ ASC | DESC | USING operator ] [, ...] ]\n"
     "    [ LIMIT { count | ALL } ]\n"
     "    [ OFFSET start [ ROW | ROWS ] ]\n"
     "    [ FETCH { FIRST | NEXT } [ count ] { ROW | ROWS } ONLY ]",
     nullptr},

    {"WITH", "共通テーブル式(WITH 問い合わせ)を付けて文を実行する",
     "WITH [ RECURSIVE ] with_query [, ...]\n"
     "    { select | insert | update | delete | merge }\n"
     "\n"
     "with_query は次の形:\n"
     "\n"
     "    with_query_name [ ( column_name [, ...] ) ] AS [ [ NOT ] MATERIALIZED ] ( select | "
     "values | insert | update | delete )\n"
     "        [ SEARCH { BREADTH | DEPTH } FIRST BY column_name [, ...] SET search_seq_col_name ]\n"
     "        [ CYCLE column_name [, ...] SET cycle_mark_col_name [ TO cycle_mark_value DEFAULT "
     "cycle_mark_default ] USING cycle_path_col_name ]",
     nullptr},

    {nullptr, nullptr, nullptr, nullptr},
};
