// The SQL syntax help: one row per server command, in name order.

#include "terminal/output/sql_help_table.h"

// Supplies the text of the SQL help as constant rows of name, description and synopsis, closed by
// a null row that stops a reader walking the array. A new command goes in at its place in name
// order, with a shorter name before its extensions: CREATE TABLE, then CREATE TABLE AS. Adjacent
// literals join into one string, so each synopsis line carries its own "\n" except the last, and a
// comma between them would start the next field. CREATE RULE splits one output line over two
// literals, which is why the first has no "\n". Keywords stay in English; the placeholders are
// translated.
const SqlHelpEntry kSqlHelpTable[] = {
    {"ABORT", "現在のトランザクションを中断する", "ABORT [ WORK | TRANSACTION ]"},

    {"ALTER GROUP", "グループに対してユーザを追加／削除する",
     "ALTER GROUP グループ名 ADD USER ユーザ名 [, ... ]\n"
     "ALTER GROUP グループ名 DROP USER ユーザ名 [, ... ]"},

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
     "    OWNER TO 新しい所有者"},

    {"ALTER USER", "データベースユーザのアカウント情報を変更する",
     "ALTER USER ユーザ名\n"
     "    [ WITH PASSWORD 'パスワード' ]\n"
     "    [ CREATEDB | NOCREATEDB ] [ CREATEUSER | NOCREATEUSER ]\n"
     "    [ VALID UNTIL '有効期限' ]"},

    {"BEGIN", "トランザクションブロックを開始する", "BEGIN [ WORK | TRANSACTION ]"},

    {"CHECKPOINT", "トランザクションログのチェックポイントを強制的に実行する", "CHECKPOINT"},

    {"CLOSE", "カーソルを閉じる", "CLOSE カーソル名"},

    {"CLUSTER", "インデックスの順にテーブルを物理的に並べ替える",
     "CLUSTER インデックス名 ON テーブル名"},

    {"COMMENT", "オブジェクトのコメントを定義または変更する",
     "COMMENT ON\n"
     "[\n"
     "  [ DATABASE | INDEX | RULE | SEQUENCE | TABLE | TYPE | VIEW ] オブジェクト名 |\n"
     "  COLUMN テーブル名.列名 |\n"
     "  AGGREGATE 集約関数名 集約対象の型 |\n"
     "  FUNCTION 関数名 ( 引数の型 [, ... ] ) |\n"
     "  OPERATOR 演算子 ( 左辺の型, 右辺の型 ) |\n"
     "  TRIGGER トリガ名 ON テーブル名\n"
     "] IS 'コメント'"},

    {"COMMIT", "現在のトランザクションをコミットする", "COMMIT [ WORK | TRANSACTION ]"},

    {"COPY", "テーブルとファイルの間でデータをコピーする",
     "COPY [ BINARY ] テーブル名 [ WITH OIDS ]\n"
     "    FROM { 'ファイル名' | stdin }\n"
     "    [ [ USING ] DELIMITERS '区切り文字' ]\n"
     "    [ WITH NULL AS 'NULL 文字列' ]\n"
     "COPY [ BINARY ] テーブル名 [ WITH OIDS ]\n"
     "    TO { 'ファイル名' | stdout }\n"
     "    [ [ USING ] DELIMITERS '区切り文字' ]\n"
     "    [ WITH NULL AS 'NULL 文字列' ]"},

    {"CREATE AGGREGATE", "新しい集約関数を定義する",
     "CREATE AGGREGATE 名前 ( BASETYPE = 入力データ型,\n"
     "    SFUNC = 状態遷移関数, STYPE = 状態データ型\n"
     "    [ , FINALFUNC = 最終関数 ]\n"
     "    [ , INITCOND = 初期状態 ] )"},

    {"CREATE CONSTRAINT TRIGGER", "制約トリガを定義する",
     "CREATE CONSTRAINT TRIGGER 名前 AFTER イベント [ OR ... ]\n"
     "    ON テーブル名 [ FROM 参照テーブル名 ]\n"
     "    [ [ NOT ] DEFERRABLE ] [ INITIALLY { IMMEDIATE | DEFERRED } ]\n"
     "    FOR EACH ROW EXECUTE PROCEDURE 関数名 ( 引数 )"},

    {"CREATE DATABASE", "新しいデータベースを作成する",
     "CREATE DATABASE 名前\n"
     "    [ WITH [ LOCATION = 'パス' ]\n"
     "           [ TEMPLATE = テンプレート ]\n"
     "           [ ENCODING = エンコーディング ] ]"},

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
     "    [ WITH ( 属性 [, ... ] ) ]"},

    {"CREATE GROUP", "新しいユーザグループを作成する",
     "CREATE GROUP 名前\n"
     "    [ WITH [ SYSID グループ ID ]\n"
     "           [ USER ユーザ名 [, ... ] ] ]"},

    {"CREATE INDEX", "新しいインデックスを作成する",
     "CREATE [ UNIQUE ] INDEX インデックス名 ON テーブル名\n"
     "    [ USING アクセスメソッド ] ( 列名 [ 演算子クラス ] [, ... ] )\n"
     "CREATE [ UNIQUE ] INDEX インデックス名 ON テーブル名\n"
     "    [ USING アクセスメソッド ] ( 関数名 ( 列名 [, ... ] ) [ 演算子クラス ] )"},

    {"CREATE LANGUAGE", "新しい手続き言語を登録する",
     "CREATE [ TRUSTED ] [ PROCEDURAL ] LANGUAGE '言語名'\n"
     "    HANDLER ハンドラ関数名\n"
     "    LANCOMPILER 'コメント'"},

    {"CREATE OPERATOR", "新しい演算子を定義する",
     "CREATE OPERATOR 名前 ( PROCEDURE = 関数名\n"
     "    [ , LEFTARG = 左辺の型 ] [ , RIGHTARG = 右辺の型 ]\n"
     "    [ , COMMUTATOR = 交換演算子 ] [ , NEGATOR = 否定演算子 ]\n"
     "    [ , RESTRICT = 制約選択評価関数 ] [ , JOIN = 結合選択評価関数 ]\n"
     "    [ , HASHES ] [ , SORT1 = 左辺のソート演算子 ] [ , SORT2 = 右辺のソート演算子 ] )"},

    {"CREATE RULE", "新しい書き換えルールを定義する",
     "CREATE RULE 名前 AS ON { SELECT | INSERT | UPDATE | DELETE }\n"
     "    TO オブジェクト [ WHERE 条件 ]\n"
     "    DO [ INSTEAD ] { NOTHING | クエリー | ( クエリー ; クエリー ... ) | [ クエリー ; "
     "クエリー ... ] }"},

    {"CREATE SEQUENCE", "新しいシーケンス番号生成器を作成する",
     "CREATE SEQUENCE シーケンス名 [ INCREMENT 増分 ]\n"
     "    [ MINVALUE 最小値 ] [ MAXVALUE 最大値 ]\n"
     "    [ START 開始値 ] [ CACHE キャッシュ数 ] [ CYCLE ]"},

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
     "    [ DEFERRABLE | NOT DEFERRABLE ] [ INITIALLY DEFERRED | INITIALLY IMMEDIATE ] }"},

    {"CREATE TABLE AS", "問い合わせの結果から新しいテーブルを作成する",
     "CREATE [ TEMPORARY | TEMP ] TABLE テーブル名 [ ( 列名 [, ... ] ) ]\n"
     "    AS SELECT 文"},

    {"CREATE TRIGGER", "新しいトリガを定義する",
     "CREATE TRIGGER 名前 { BEFORE | AFTER } { イベント [ OR ... ] }\n"
     "    ON テーブル名 FOR EACH { ROW | STATEMENT }\n"
     "    EXECUTE PROCEDURE 関数名 ( 引数 )"},

    {"CREATE TYPE", "新しいデータ型を定義する",
     "CREATE TYPE 型名 ( INPUT = 入力関数, OUTPUT = 出力関数\n"
     "    , INTERNALLENGTH = { 内部長 | VARIABLE }\n"
     "    [ , EXTERNALLENGTH = { 外部長 | VARIABLE } ]\n"
     "    [ , DEFAULT = デフォルト値 ]\n"
     "    [ , ELEMENT = 要素の型 ] [ , DELIMITER = 区切り文字 ]\n"
     "    [ , SEND = 送信関数 ] [ , RECEIVE = 受信関数 ]\n"
     "    [ , PASSEDBYVALUE ]\n"
     "    [ , ALIGNMENT = 境界整列 ]\n"
     "    [ , STORAGE = 格納方式 ] )"},

    {"CREATE USER", "新しいデータベースユーザを作成する",
     "CREATE USER ユーザ名\n"
     "    [ WITH [ SYSID ユーザ ID ]\n"
     "           [ PASSWORD 'パスワード' ] ]\n"
     "    [ CREATEDB | NOCREATEDB ] [ CREATEUSER | NOCREATEUSER ]\n"
     "    [ IN GROUP グループ名 [, ... ] ]\n"
     "    [ VALID UNTIL '有効期限' ]"},

    {"CREATE VIEW", "新しいビューを定義する", "CREATE VIEW ビュー名 AS SELECT 文"},

    {"DECLARE", "カーソルを定義する",
     "DECLARE カーソル名 [ BINARY ] [ INSENSITIVE ] [ SCROLL ]\n"
     "    CURSOR FOR SELECT 文\n"
     "    [ FOR { READ ONLY | UPDATE [ OF 列名 [, ... ] ] } ]"},

    {"DELETE", "テーブルから行を削除する", "DELETE FROM [ ONLY ] テーブル名 [ WHERE 条件 ]"},

    {"DROP AGGREGATE", "集約関数を削除する", "DROP AGGREGATE 名前 { 集約対象の型 | * }"},

    {"DROP DATABASE", "データベースを削除する", "DROP DATABASE 名前"},

    {"DROP FUNCTION", "関数を削除する", "DROP FUNCTION 名前 ( [ 引数の型 [, ... ] ] )"},

    {"DROP GROUP", "ユーザグループを削除する", "DROP GROUP 名前"},

    {"DROP INDEX", "インデックスを削除する", "DROP INDEX インデックス名 [, ... ]"},

    {"DROP LANGUAGE", "手続き言語を削除する", "DROP [ PROCEDURAL ] LANGUAGE '言語名'"},

    {"DROP OPERATOR", "演算子を削除する",
     "DROP OPERATOR 演算子 ( { 左辺の型 | NONE }, { 右辺の型 | NONE } )"},

    {"DROP RULE", "書き換えルールを削除する", "DROP RULE 名前 [, ... ]"},

    {"DROP SEQUENCE", "シーケンスを削除する", "DROP SEQUENCE 名前 [, ... ]"},

    {"DROP TABLE", "テーブルを削除する", "DROP TABLE 名前 [, ... ]"},

    {"DROP TRIGGER", "トリガを削除する", "DROP TRIGGER 名前 ON テーブル名"},

    {"DROP TYPE", "データ型を削除する", "DROP TYPE 型名 [, ... ]"},

    {"DROP USER", "データベースユーザを削除する", "DROP USER 名前"},

    {"DROP VIEW", "ビューを削除する", "DROP VIEW 名前 [, ... ]"},

    {"END", "現在のトランザクションをコミットする", "END [ WORK | TRANSACTION ]"},

    {"EXPLAIN", "クエリーの実行計画を表示する", "EXPLAIN [ VERBOSE ] クエリー"},

    {"FETCH", "カーソルから行を取り出す",
     "FETCH [ 方向 ] [ 件数 ] { IN | FROM } カーソル名\n"
     "FETCH [ FORWARD | BACKWARD | RELATIVE ] [ 件数 | ALL | NEXT | PRIOR ]\n"
     "    { IN | FROM } カーソル名"},

    {"GRANT", "アクセス権を与える",
     "GRANT { SELECT | INSERT | UPDATE | DELETE | RULE | ALL } [, ... ]\n"
     "    ON オブジェクト [, ... ]\n"
     "    TO { PUBLIC | GROUP グループ名 | ユーザ名 }"},

    {"INSERT", "テーブルに新しい行を挿入する",
     "INSERT INTO テーブル名 [ ( 列名 [, ... ] ) ]\n"
     "    { DEFAULT VALUES | VALUES ( 式 [, ... ] ) | SELECT 文 }"},

    {"LISTEN", "通知の待ち受けを開始する", "LISTEN 名前"},

    {"LOAD", "共有ライブラリファイルを読み込む、または読み込み直す", "LOAD 'ファイル名'"},

    {"LOCK", "テーブルを明示的にロックする",
     "LOCK [ TABLE ] 名前\n"
     "LOCK [ TABLE ] 名前 IN ロックモード MODE\n"
     "\n"
     "ロックモード:\n"
     "    ACCESS SHARE | ROW SHARE | ROW EXCLUSIVE | SHARE |\n"
     "    SHARE ROW EXCLUSIVE | EXCLUSIVE | ACCESS EXCLUSIVE"},

    {"MOVE", "カーソルの位置を移動する", "MOVE [ 方向 ] [ 件数 ] { IN | FROM } カーソル名"},

    {"NOTIFY", "待ち受けているすべてのクライアントに通知を送る", "NOTIFY 名前"},

    {"REINDEX", "壊れたインデックスを作り直す",
     "REINDEX { TABLE | DATABASE | INDEX } 名前 [ FORCE ]"},

    {"RESET", "実行時パラメータをデフォルト値に戻す",
     "RESET 変数名\n"
     "RESET ALL"},

    {"REVOKE", "アクセス権を取り消す",
     "REVOKE { SELECT | INSERT | UPDATE | DELETE | RULE | ALL } [, ... ]\n"
     "    ON オブジェクト [, ... ]\n"
     "    FROM { PUBLIC | GROUP グループ名 | ユーザ名 }"},

    {"ROLLBACK", "現在のトランザクションを中断する", "ROLLBACK [ WORK | TRANSACTION ]"},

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
     "    [ ON 結合条件 | USING ( 結合列 [, ... ] ) ]"},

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
     "    [ LIMIT { 件数 | ALL } [ { OFFSET | , } 開始位置 ] ]"},

    {"SET", "実行時パラメータを設定する",
     "SET 変数名 { TO | = } { 値 | '値' | DEFAULT }\n"
     "SET TIME ZONE { 'タイムゾーン' | LOCAL | DEFAULT }"},

    {"SET CONSTRAINTS", "現在のトランザクションで制約を検査する時期を設定する",
     "SET CONSTRAINTS { ALL | 制約名 [, ... ] } { DEFERRED | IMMEDIATE }"},

    {"SET TRANSACTION", "現在のトランザクションの分離レベルを設定する",
     "SET TRANSACTION ISOLATION LEVEL { READ COMMITTED | SERIALIZABLE }"},

    {"SHOW", "実行時パラメータの値を表示する",
     "SHOW 変数名\n"
     "SHOW ALL"},

    {"TRUNCATE", "テーブルを空にする", "TRUNCATE [ TABLE ] 名前"},

    {"UNLISTEN", "通知の待ち受けをやめる", "UNLISTEN { 名前 | * }"},

    {"UPDATE", "テーブルの行を更新する",
     "UPDATE [ ONLY ] テーブル名 SET 列名 = 式 [, ... ]\n"
     "    [ FROM 検索元 [, ... ] ]\n"
     "    [ WHERE 条件 ]"},

    {"VACUUM", "不要領域を回収してデータベースを整理し、必要なら統計情報を更新する",
     "VACUUM [ VERBOSE ] [ ANALYZE ] [ テーブル名 ]\n"
     "VACUUM [ VERBOSE ] ANALYZE [ テーブル名 [ ( 列名 [, ... ] ) ] ]"},

    {nullptr, nullptr, nullptr},
};
