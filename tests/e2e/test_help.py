"""Help texts end to end: \\h and its topic rules, \\? with the live state and
its pager, --help with and without the environment defaults."""

import functools
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kelmtest  # noqa: E402
from kelmtest import run, sjis  # noqa: E402

@functools.cache
def help_names():
    """The help table's names as the binary's own "\\h *" shows them, in table
    order. The names themselves are pinned once, against the server's list below."""
    return shown_commands(help_command(" *"))

USAGE = (
    "これは PostgreSQL の日本語版会話型端末、kelmj です。\n\n"
    "使い方：\n"
    "  kelmj [オプション] [データベース名 [ユーザ名]]\n\n"
    "オプション:\n"
    "  -a  スクリプトからのすべての入力を表示する\n"
    "  -A  桁そろえなしのテーブル表示モード(-P format=unaligned)\n"
    "  -c <query>  単独のクエリー(またはスラッシュコマンド)のみを実行して終了\n"
    "  -d <dbname> 接続したいデータベース名(デフォルト: <DB>)\n"
    "  -e  バックエンドに送られたクエリーを表示する\n"
    "  -E  内部コマンドが生成するクエリーを表示する\n"
    "  -f <filename>  ファイルからクエリーを実行して終了\n"
    "  -F <string>    フィールド区切り文字(デフォルト: \"|\") (-P fieldsep=)\n"
    "  -h <host>    データベースサーバのホスト名 (デフォルト: <HOST>)\n"
    "  -H  HTML テーブル出力モード(-P format=html)\n"
    "  -l  使用可能なデータベース一覧を表示して終了\n"
    "  -n  readline を使用しない\n"
    "  -o <filename>  ファイル(または|パイプ)にクエリーの出力を送る\n"
    "  -p <port>    データベースサーバのポート番号を指定(デフォルト：<PORT>)\n"
    "  -P var[=arg]   印刷オプションの 'var' を 'arg' に設定(\\pset コマンドを参照)\n"
    "  -q  静かに実行(クエリー出力以外のメッセージを表示しない)\n"
    "  -R <string>    レコード区切り文字を設定(デフォルト:ニューライン) (-P recordsep=)\n"
    "  -s  １行ずつの実行モード(各クエリーごとに確認)\n"
    "  -S  １行モード(ニューラインでクエリーの終了とする)\n"
    "  -t  行のみを表示 (-P tuples_only)\n"
    "  -T text    HTML テーブルのタグオプションを設定(width, border) (-P tableattr=)\n"
    "  -U <username>\tデータベースのユーザ名を指定 (デフォルト: <USER>)\n"
    "  -v name=val    kelm の変数 'name' を 'value' に設定\n"
    "  -V バージョン情報を表示して終了\n"
    "  -W パスワードを問い合わせる (自動的に行われるはず)\n"
    "  -x 拡張テーブル出力を有効にする (-P expanded)\n"
    "  -X 初期化スクリプト (~/.kelmrc) を読み込まない\n"
    "  --csv  CSV 形式で出力する (-P format=csv)\n"
    "  -1 -c と -f のすべてを一つのトランザクションで実行 (BEGIN と COMMIT で囲む)\n"
    "\n長い形式 (値は --name=値 とも --name 値 とも書けます):\n"
    "  --echo-all (-a)  --no-align (-A)  --command=<query> (-c)  --dbname=<dbname> (-d)\n"
    "  --echo-queries (-e)  --echo-hidden (-E)  --file=<filename> (-f)\n"
    "  --field-separator=<string> (-F)  --host=<host> (-h)  --html (-H)  --list (-l)\n"
    "  --no-readline (-n)  --output=<filename> (-o)  --port=<port> (-p)\n"
    "  --pset=var[=arg] (-P)  --quiet (-q)  --record-separator=<string> (-R)\n"
    "  --single-step (-s)  --single-line (-S)  --tuples-only (-t)  --table-attr=text (-T)\n"
    "  --username=<username> (-U)  --set=name=val, --variable=name=val (-v)\n"
    "  --version (-V)  --password (-W)  --expanded (-x)  --no-kelmrc (-X)\n"
    "  --single-transaction (-1)  --help (-?)\n"
    "\n詳細は、kelm の中で \"\\?\" (内部コマンド) または \"\\help\"(SQL \n"
    "コマンド) で調べるか、PostgreSQL マニュアルの kelm の章を参照のこと\n"
)

COMMAND_HELP = (
    " \\a            桁揃えモードの切り替え\n"
    " \\bind [value ...] 次の文を $1, $2 ... にこの値を入れて送信\n"
    " \\c[onnect] [dbname|- [user]]\n"
    "                新しいデータベースに接続 (現在は '<DB>')\n"
    " \\cd [dir]     現在のフォルダを移す (引数なしでホーム)\n"
    " \\C <title>    テーブルのタイトル\n"
    " \\conninfo     現在の接続の情報 (データベース、ユーザ、ホスト、ポート、SSL) を表示\n"
    " \\copy ...     クライアントマシンに対してデータストリームによる SQL コピーを行う\n"
    " \\copyright    PostgreSQL の使用法と配布条件を表示\n"
    " \\d <table>    テーブル(またはビュー、インデックス、シーケンス)の説明を表示\n"
    " \\d{t|i|s|v}   テーブル/インデックス/シーケンス/ビューの一覧を表示\n"
    "                \\d の一覧のパターン: 販売.* の . はスキーマと名前の区切り、\n"
    "                * は任意の文字列、? は任意の 1 文字、\"...\" の中は大文字と\n"
    "                * ? . もそのまま。ワイルドカードのない名前は前方一致\n"
    " \\d{p|S|l}     アクセス権/システムテーブル/ラージオブジェクトの一覧を表示\n"
    " \\da           集約関数の一覧を表示\n"
    " \\dd [object]  テーブル、型、関数、演算子のコメント一覧を表示\n"
    " \\df           関数の一覧を表示\n"
    " \\dn[+] [name] スキーマの一覧を表示 (+ で説明も)\n"
    " \\do           演算子の一覧を表示\n"
    " \\dT           データ型の一覧を表示\n"
    " \\du[+] [name] ロールの一覧を属性、所属ロールとともに表示 (+ で説明も)\n"
    " \\dA[+] [am]   アクセスメソッドの一覧を表示\n"
    " \\dAc[+], \\dAf[+], \\dAo[+], \\dAp [am]\n"
    "                演算子クラス/演算子族/族の演算子/族のサポート関数の一覧を表示\n"
    " \\db[+] [name] テーブルスペースの一覧を表示\n"
    " \\dc[S+] [pattern]  文字コード変換の一覧を表示\n"
    " \\dC[+] [type] キャストの一覧を表示\n"
    " \\dD[S+] [pattern]  ドメインの一覧を表示\n"
    " \\des[+], \\det[+], \\deu[+], \\dew[+] [pattern]\n"
    "                外部サーバ/外部テーブル/ユーザマッピング/外部データラッパの一覧を表示\n"
    " \\dE[S+] [pattern]  外部テーブルの一覧を表示\n"
    " \\dF[S+], \\dFd[S+], \\dFp[S+], \\dFt[S+] [pattern]\n"
    "                テキスト検索の設定/辞書/パーサ/テンプレートの一覧を表示\n"
    " \\dg[+] [name] ロールの一覧を表示 (\\du と同じ)\n"
    " \\dL[S+] [name]  手続き言語の一覧を表示\n"
    " \\dm[S+] [pattern]  マテリアライズドビューの一覧を表示\n"
    " \\dO[S+] [pattern]  照合順序の一覧を表示\n"
    " \\dP[S+] [pattern]  パーティション化されたテーブルとインデックスの一覧を表示\n"
    " \\drds [role]  ロールごとの設定の一覧を表示\n"
    " \\dRp[+], \\dRs[+] [name]\n"
    "                パブリケーション/サブスクリプションの一覧を表示\n"
    " \\dx[+] [name] インストール済みの拡張の一覧を表示 (+ で含まれるオブジェクトも)\n"
    " \\dX [pattern] 拡張統計情報の一覧を表示\n"
    " \\dy[+] [name] イベントトリガの一覧を表示\n"
    " \\e [file]     現在のクエリーバッファ、または(外部エディタ)で [file] を編集\n"
    " \\ef [func]    関数の定義をクエリーバッファに入れて編集\n"
    " \\echo <text>  標準出力にテキストを出力\n"
    " \\errverbose   最後のエラーを、サーバが送った項目すべてとともに表示\n"
    " \\ev [view]    ビューの定義をクエリーバッファに入れて編集\n"
    " \\encoding <encoding>  クライアントのエンコーディングを設定\n"
    " \\f <sep>      フィールド区切り文字を変更\n"
    " \\g [file]     バックエンドにクエリーを送信 \n"
    "\t\t(し、結果を [file] または |パイプ へ)\n"
    " \\gdesc        クエリーバッファの結果の列名と型を表示 (実行しない)\n"
    " \\gexec        クエリーバッファを送信し、結果の値それぞれを文として実行\n"
    " \\getenv <var> <envvar>  環境変数の値を内部変数に設定\n"
    " \\gset [prefix]  クエリーバッファを送信し、結果の 1 行を内部変数に設定\n"
    " \\gx [file]    \\g と同じ、ただし拡張出力で\n"
    " \\h [cmd]      SQL コマンドの文法ヘルプを表示、* で全コマンド\n"
    " \\H            HTML モードのトグル (現在 <HTML>)\n"
    " \\i <file>     <file> からクエリーを読み込んで実行\n"
    " \\if, \\elif, \\else, \\endif\n"
    "                条件ブロック: \\if <式> と \\elif <式> のうち最初に真のものの後\n"
    "                (どれも偽なら \\else の後) だけを実行\n"
    " \\l            データベース一覧を表示\n"
    " \\lo_export, \\lo_import, \\lo_list, \\lo_unlink\n"
    "                ラージオブジェクトの操作\n"
    " \\o [file]     クエリーの結果をすべて [file], または |パイプ に出力\n"
    " \\p            現在のクエリーバッファの内容を表示\n"
    " \\password [user]  ユーザのパスワードを変更 (暗号化して送信)\n"
    " \\prompt [text] <var>  入力を求めて内部変数に設定\n"
    " \\pset <opt>   テーブル出力オプションの設定。\n"
    "\t\t<opt> = {format|border|expanded|fieldsep|\n"
    "                null|recordsep|tuples_only|title|tableattr|pager|\n"
    "                csv_fieldsep}\n"
    " \\q            kelmj の終了\n"
    " \\qecho <text> クエリー出力ストリームにテキストを出力 (\\o を参照)\n"
    " \\r            クエリーバッファをリセット(クリア)\n"
    " \\s [file]     ヒストリを表示または [file] に保存\n"
    " \\set <var> <value>  内部変数を設定\n"
    " \\setenv <name> [value]  環境変数を設定 (値なしで削除)\n"
    " \\sf[+] <func>  関数の定義を表示 (+ で行番号付き)\n"
    " \\sv[+] <view>  ビューの定義を表示 (+ で行番号付き)\n"
    " \\t            行のみを表示 (現在 <TUPLES>)\n"
    " \\T <tags>     HTML テーブルタグ\n"
    " \\timing [on|off]  問い合わせごとの所要時間の表示を切り替え\n"
    " \\unset <var>  内部変数を削除\n"
    " \\w <file>     現在のクエリーバッファを <file> に保存\n"
    " \\warn <text>  標準エラー出力にテキストを出力\n"
    " \\watch [sec]  クエリーバッファを sec 秒ごと (既定 2) に Ctrl-C まで繰り返し実行\n"
    " \\x            拡張出力のトグル (現在 <EXPANDED>)\n"
    " \\z            テーブルのアクセス権一覧を表示\n"
    " \\! [cmd]      シェルに抜ける、またはコマンド実行\n"
)


def filled(template, **values):
    for key, value in values.items():
        template = template.replace(f"<{key}>", value)
    return sjis(template)


def command_help(html="off", tuples="off", expanded="off", db=kelmtest.DB):
    return filled(COMMAND_HELP, DB=db, HTML=html, TUPLES=tuples, EXPANDED=expanded)


def help_command(topic):
    """Runs one \\h with -c; returns the standard output after checking the run."""
    return help_run(["-X", "-c", "\\h" + topic])


def help_run(args, **kw):
    out, err, code = run(args, **kw)
    assert code == 0 and err == b"", (code, err)
    return out


def shown_commands(out):
    marker = "コマンド: "
    return [line.split(marker, 1)[1] for line in out.decode("cp932").split("\n")
            if marker in line]


# The SQL commands of the PostgreSQL 15 server, as its reference lists them
# (sql-commands.html of the server's documentation).
SERVER_COMMANDS = [
    "ABORT", "ALTER AGGREGATE", "ALTER COLLATION", "ALTER CONVERSION", "ALTER DATABASE",
    "ALTER DEFAULT PRIVILEGES", "ALTER DOMAIN", "ALTER EVENT TRIGGER", "ALTER EXTENSION",
    "ALTER FOREIGN DATA WRAPPER", "ALTER FOREIGN TABLE", "ALTER FUNCTION", "ALTER GROUP",
    "ALTER INDEX", "ALTER LANGUAGE", "ALTER LARGE OBJECT", "ALTER MATERIALIZED VIEW",
    "ALTER OPERATOR", "ALTER OPERATOR CLASS", "ALTER OPERATOR FAMILY", "ALTER POLICY",
    "ALTER PROCEDURE", "ALTER PUBLICATION", "ALTER ROLE", "ALTER ROUTINE", "ALTER RULE",
    "ALTER SCHEMA", "ALTER SEQUENCE", "ALTER SERVER", "ALTER STATISTICS", "ALTER SUBSCRIPTION",
    "ALTER SYSTEM", "ALTER TABLE", "ALTER TABLESPACE", "ALTER TEXT SEARCH CONFIGURATION",
    "ALTER TEXT SEARCH DICTIONARY", "ALTER TEXT SEARCH PARSER", "ALTER TEXT SEARCH TEMPLATE",
    "ALTER TRIGGER", "ALTER TYPE", "ALTER USER", "ALTER USER MAPPING", "ALTER VIEW", "ANALYZE",
    "BEGIN", "CALL", "CHECKPOINT", "CLOSE", "CLUSTER", "COMMENT", "COMMIT", "COMMIT PREPARED",
    "COPY", "CREATE ACCESS METHOD", "CREATE AGGREGATE", "CREATE CAST", "CREATE COLLATION",
    "CREATE CONVERSION", "CREATE DATABASE", "CREATE DOMAIN", "CREATE EVENT TRIGGER",
    "CREATE EXTENSION", "CREATE FOREIGN DATA WRAPPER", "CREATE FOREIGN TABLE", "CREATE FUNCTION",
    "CREATE GROUP", "CREATE INDEX", "CREATE LANGUAGE", "CREATE MATERIALIZED VIEW",
    "CREATE OPERATOR", "CREATE OPERATOR CLASS", "CREATE OPERATOR FAMILY", "CREATE POLICY",
    "CREATE PROCEDURE", "CREATE PUBLICATION", "CREATE ROLE", "CREATE RULE", "CREATE SCHEMA",
    "CREATE SEQUENCE", "CREATE SERVER", "CREATE STATISTICS", "CREATE SUBSCRIPTION", "CREATE TABLE",
    "CREATE TABLE AS", "CREATE TABLESPACE", "CREATE TEXT SEARCH CONFIGURATION",
    "CREATE TEXT SEARCH DICTIONARY", "CREATE TEXT SEARCH PARSER", "CREATE TEXT SEARCH TEMPLATE",
    "CREATE TRANSFORM", "CREATE TRIGGER", "CREATE TYPE", "CREATE USER", "CREATE USER MAPPING",
    "CREATE VIEW", "DEALLOCATE", "DECLARE", "DELETE", "DISCARD", "DO", "DROP ACCESS METHOD",
    "DROP AGGREGATE", "DROP CAST", "DROP COLLATION", "DROP CONVERSION", "DROP DATABASE",
    "DROP DOMAIN", "DROP EVENT TRIGGER", "DROP EXTENSION", "DROP FOREIGN DATA WRAPPER",
    "DROP FOREIGN TABLE", "DROP FUNCTION", "DROP GROUP", "DROP INDEX", "DROP LANGUAGE",
    "DROP MATERIALIZED VIEW", "DROP OPERATOR", "DROP OPERATOR CLASS", "DROP OPERATOR FAMILY",
    "DROP OWNED", "DROP POLICY", "DROP PROCEDURE", "DROP PUBLICATION", "DROP ROLE", "DROP ROUTINE",
    "DROP RULE", "DROP SCHEMA", "DROP SEQUENCE", "DROP SERVER", "DROP STATISTICS",
    "DROP SUBSCRIPTION", "DROP TABLE", "DROP TABLESPACE", "DROP TEXT SEARCH CONFIGURATION",
    "DROP TEXT SEARCH DICTIONARY", "DROP TEXT SEARCH PARSER", "DROP TEXT SEARCH TEMPLATE",
    "DROP TRANSFORM", "DROP TRIGGER", "DROP TYPE", "DROP USER", "DROP USER MAPPING", "DROP VIEW",
    "END", "EXECUTE", "EXPLAIN", "FETCH", "GRANT", "IMPORT FOREIGN SCHEMA", "INSERT", "LISTEN",
    "LOAD", "LOCK", "MERGE", "MOVE", "NOTIFY", "PREPARE", "PREPARE TRANSACTION", "REASSIGN OWNED",
    "REFRESH MATERIALIZED VIEW", "REINDEX", "RELEASE SAVEPOINT", "RESET", "REVOKE", "ROLLBACK",
    "ROLLBACK PREPARED", "ROLLBACK TO SAVEPOINT", "SAVEPOINT", "SECURITY LABEL", "SELECT",
    "SELECT INTO", "SET", "SET CONSTRAINTS", "SET ROLE", "SET SESSION AUTHORIZATION",
    "SET TRANSACTION", "SHOW", "START TRANSACTION", "TRUNCATE", "UNLISTEN", "UPDATE", "VACUUM",
    "VALUES",
]
# Statements the reference describes on SELECT's page and CREATE TRIGGER's.
OTHER_STATEMENTS = ["TABLE", "WITH", "CREATE CONSTRAINT TRIGGER"]

TODAY = "\n現在のサーバでの書式 (追加分を含む):\n"


class SqlHelpTest(unittest.TestCase):
    def test_every_command_of_the_server_has_an_entry(self):
        names = help_names()
        self.assertEqual(names, sorted(SERVER_COMMANDS + OTHER_STATEMENTS))
        # Each word of each name is a keyword of the server's grammar.
        out, err, code = kelmtest.sql("SELECT upper(word) FROM pg_get_keywords()", "-A", "-t")
        self.assertEqual((code, err), (0, b""))
        keywords = set(out.decode("ascii").split())
        self.assertIn("MERGE", keywords)
        words = {word for name in names for word in name.split()}
        self.assertEqual(words - keywords, set())

    def test_without_topic_lists_names_in_columns(self):
        # Today's longest names take 33 places, so two columns fit the 80 of a console.
        names = help_names()
        rows = (len(names) + 1) // 2
        expected = "Available help:\n"
        for i in range(rows):
            second = names[i + rows] if i + rows < len(names) else ""
            expected += "  %-33s%-33s\n" % (names[i], second)
        out = help_command("")
        self.assertEqual(out, expected.encode("ascii"))
        lines = out.decode("ascii").splitlines()[1:]
        self.assertEqual(len(lines), rows)
        self.assertEqual({len(line) for line in lines}, {2 + 2 * 33})
        self.assertEqual(lines[-1].split(), ["CREATE", "TYPE", "WITH"])

    def test_topic_prefix_matching(self):
        names = help_names()
        cases = [
            (" select", ["SELECT"]),
            (" SELECT ", ["SELECT", "SELECT INTO"]),
            (" drop", [n for n in names if n.startswith("DROP ")]),
            (" create t", ["CREATE TABLE", "CREATE TABLE AS", "CREATE TABLESPACE",
                           "CREATE TEXT SEARCH CONFIGURATION", "CREATE TEXT SEARCH DICTIONARY",
                           "CREATE TEXT SEARCH PARSER", "CREATE TEXT SEARCH TEMPLATE",
                           "CREATE TRANSFORM", "CREATE TRIGGER", "CREATE TYPE"]),
            (" create policy", ["CREATE POLICY"]),
            (" Alter System", ["ALTER SYSTEM"]),
            (" create extension", ["CREATE EXTENSION"]),
            (" with", ["WITH"]),
        ]
        for topic, shown in cases:
            with self.subTest(topic=topic):
                self.assertEqual(shown_commands(help_command(topic)), shown)
        self.assertEqual(len(cases[2][1]), 43)

    def test_entries_given_in_full(self):
        self.assertEqual(help_command(" abort"), sjis(
            "コマンド: ABORT\n説明: 現在のトランザクションを中断する\n書式:\n"
            "ABORT [ WORK | TRANSACTION ]\n" + TODAY +
            "ABORT [ WORK | TRANSACTION ] [ AND [ NO ] CHAIN ]\n\n"))
        self.assertEqual(help_command("   set"), sjis(
            "コマンド: SET\n説明: 実行時パラメータを設定する\n書式:\n"
            "SET 変数名 { TO | = } { 値 | '値' | DEFAULT }\n"
            "SET TIME ZONE { 'タイムゾーン' | LOCAL | DEFAULT }\n" + TODAY +
            "SET [ SESSION | LOCAL ] configuration_parameter { TO | = } { value | 'value' | DEFAULT }\n"
            "SET [ SESSION | LOCAL ] TIME ZONE { value | 'value' | LOCAL | DEFAULT }\n\n"))

    def test_commands_of_today(self):
        self.assertEqual(help_command(" create policy"), sjis(
            "コマンド: CREATE POLICY\n"
            "説明: テーブルに行単位セキュリティの新しいポリシーを定義する\n書式:\n"
            "CREATE POLICY name ON table_name\n"
            "    [ AS { PERMISSIVE | RESTRICTIVE } ]\n"
            "    [ FOR { ALL | SELECT | INSERT | UPDATE | DELETE } ]\n"
            "    [ TO { role_name | PUBLIC | CURRENT_ROLE | CURRENT_USER | SESSION_USER } [, ...] ]\n"
            "    [ USING ( using_expression ) ]\n"
            "    [ WITH CHECK ( check_expression ) ]\n\n"))
        merge = help_command(" MERGE").decode("cp932")
        self.assertTrue(merge.startswith(
            "コマンド: MERGE\n説明: 条件に応じてテーブルの行を挿入、更新、削除する\n書式:\n"
            "[ WITH with_query [, ...] ]\n"
            "MERGE INTO [ ONLY ] target_table_name [ * ] [ [ AS ] target_alias ]\n"
            "    USING data_source ON join_condition\n"
            "    when_clause [...]\n\n"
            "data_source は次の形:\n"), merge)
        for part in ("\nwhen_clause は次の形:\n", "WHEN NOT MATCHED [ AND condition ] THEN",
                     "\nmerge_delete は次の形:\n\n    DELETE\n\n"):
            self.assertIn(part, merge)
        self.assertTrue(merge.endswith("    DELETE\n\n"))
        self.assertNotIn(TODAY, merge)

    def test_select_shows_its_first_text_then_today(self):
        out = help_command(" select").decode("cp932")
        first = ("コマンド: SELECT\n説明: テーブルやビューから行を取り出す\n書式:\n"
                 "SELECT [ ALL | DISTINCT [ ON ( 式 [, ... ] ) ] ]\n"
                 "    * | 式 [ AS 出力名 ] [, ... ]\n")
        self.assertTrue(out.startswith(first), out)
        first_end = "    [ ON 結合条件 | USING ( 結合列 [, ... ] ) ]\n"
        head, today = out.split(TODAY)
        self.assertTrue(head.endswith(first_end), head)
        self.assertTrue(today.startswith("[ WITH [ RECURSIVE ] with_query [, ...] ]\nSELECT "), today)
        for part in ("    [ WINDOW window_name AS ( window_definition ) [, ...] ]\n",
                     "    [ LATERAL ] ( select ) [ AS ] alias",
                     "\nfrom_item は次のいずれか:\n", "\nwith_query は次の形:\n"):
            self.assertIn(part, today)
        self.assertTrue(today.endswith("TABLE [ ONLY ] table_name [ * ]\n\n"), today)

    def test_unknown_topic(self):
        self.assertEqual(help_command(" nosuch   "),
                         b"No help available for 'nosuch'.\n"
                         b"Try \\h with no arguments to see available help.\n")

    def test_help_from_standard_input(self):
        out = help_run(["-X"], stdin=b"\\help select\n\\h drop view\n")
        self.assertEqual(shown_commands(out), ["SELECT", "DROP VIEW"])

    def test_distribution_terms(self):
        out = help_run(["-X", "-c", "\\copyright"])
        self.assertTrue(out.startswith(b"PostgreSQL"), out)
        self.assertIn(b"\n\nPortions Copyright (c) 1996-2001, PostgreSQL Global Development Group\n\n", out)
        self.assertIn(b"\n\nPortions Copyright (c) 1996, Regents of the University of California\n\n", out)


class CommandHelpTest(unittest.TestCase):
    def test_shows_current_database_and_toggles(self):
        self.assertEqual(help_run(["-X", "-c", "\\?"]), command_help())
        out = help_run(["-X", "-q"], stdin=b"\\H\n\\x\n\\t\n\\?\n")
        self.assertIn(command_help(html="on", tuples="on", expanded="on"), out)

    def test_pager_only_when_interactive_and_named(self):
        with tempfile.TemporaryDirectory(prefix="kelm_help_") as folder:
            paged = os.path.join(folder, "paged")
            env = kelmtest.base_env(TERM="dumb", PAGER=f"cat > '{paged}'")

            # Standard streams are pipes: no pager, whatever PAGER says.
            self.assertEqual(help_run(["-X", "-c", "\\?"], env=env), command_help())
            self.assertFalse(os.path.exists(paged))

            session = kelmtest.PtySession(["-X"], env=env)
            session.read_until(b"=# ")
            session.buffer = b""
            session.send(b"\\?\n")
            session.read_until(b"=# ")  # the next prompt: the pager has ended
            session.send(b"\\q\n")
            screen, code = session.finish()
            self.assertEqual(code, 0, screen)
            with open(paged, "rb") as f:
                self.assertEqual(f.read(), command_help())
            self.assertNotIn(sjis("桁揃えモードの切り替え"), screen)

    def test_interactive_without_a_named_pager_writes_to_the_screen(self):
        # Unlike tables, the list has no default pager: a "more" on the path stays unused.
        with tempfile.TemporaryDirectory(prefix="kelm_help_") as folder:
            used = os.path.join(folder, "used")
            more = os.path.join(folder, "more")
            with open(more, "w") as f:
                f.write(f"#!/bin/sh\ncat > '{used}'\n")
            os.chmod(more, 0o755)
            for pager in (None, ""):
                with self.subTest(pager=pager):
                    env = kelmtest.base_env(TERM="dumb")
                    env["PATH"] = folder + os.pathsep + env.get("PATH", "")
                    if pager is not None:
                        env["PAGER"] = pager
                    session = kelmtest.PtySession(["-X"], env=env)
                    session.read_until(b"=# ")
                    session.buffer = b""
                    session.send(b"\\?\n")
                    session.read_until(b"=# ")
                    session.send(b"\\q\n")
                    screen, code = session.finish()
                    self.assertEqual(code, 0, screen)
                    self.assertIn(command_help().replace(b"\n", b"\r\n"), screen)
                    self.assertFalse(os.path.exists(used))


class UsageTest(unittest.TestCase):
    def usage(self, option, **settings):
        env = kelmtest.base_env()
        for name in ("PGDATABASE", "PGHOST", "PGPORT", "PGUSER", "USER"):
            env.pop(name, None)
        env.update(settings)
        return help_run([option], env=env, connect=False)

    def test_defaults_from_the_environment(self):
        self.assertEqual(
            self.usage("--help", PGDATABASE="somedb", PGHOST="/var/run/kelm", PGPORT="6543",
                       PGUSER="someone", USER="osuser"),
            filled(USAGE, DB="somedb", HOST="/var/run/kelm", PORT="6543", USER="someone"))
        self.assertEqual(
            self.usage("-?", USER="osuser"),
            filled(USAGE, DB="osuser", HOST="Unix ドメインソケット", PORT="ソース埋め込み",
                   USER="osuser"))

    def test_question_marks_without_any_name(self):
        self.assertEqual(
            self.usage("--help"),
            filled(USAGE, DB="?", HOST="Unix ドメインソケット", PORT="ソース埋め込み", USER="?"))


if __name__ == "__main__":
    kelmtest.main()
