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
    order. The names themselves are pinned once, by the unit test of the table."""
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
    "\n詳細は、kelm の中で \"\\?\" (内部コマンド) または \"\\help\"(SQL \n"
    "コマンド) で調べるか、PostgreSQL マニュアルの kelm の章を参照のこと\n"
)

COMMAND_HELP = (
    " \\a            桁揃えモードの切り替え\n"
    " \\c[onnect] [dbname|- [user]]\n"
    "                新しいデータベースに接続 (現在は '<DB>')\n"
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
    " \\dn [name]    スキーマの一覧を表示 (+ で説明も)\n"
    " \\do           演算子の一覧を表示\n"
    " \\dT           データ型の一覧を表示\n"
    " \\du [name]    ロールの一覧を属性、所属ロールとともに表示 (+ で説明も)\n"
    " \\e [file]     現在のクエリーバッファ、または(外部エディタ)で [file] を編集\n"
    " \\echo <text>  標準出力にテキストを出力\n"
    " \\encoding <encoding>  クライアントのエンコーディングを設定\n"
    " \\f <sep>      フィールド区切り文字を変更\n"
    " \\g [file]     バックエンドにクエリーを送信 \n"
    "\t\t(し、結果を [file] または |パイプ へ)\n"
    " \\h [cmd]      SQL コマンドの文法ヘルプを表示、* で全コマンド\n"
    " \\H            HTML モードのトグル (現在 <HTML>)\n"
    " \\i <file>     <file> からクエリーを読み込んで実行\n"
    " \\l            データベース一覧を表示\n"
    " \\lo_export, \\lo_import, \\lo_list, \\lo_unlink\n"
    "                ラージオブジェクトの操作\n"
    " \\o [file]     クエリーの結果をすべて [file], または |パイプ に出力\n"
    " \\p            現在のクエリーバッファの内容を表示\n"
    " \\pset <opt>   テーブル出力オプションの設定。\n"
    "\t\t<opt> = {format|border|expanded|fieldsep|\n"
    "                null|recordsep|tuples_only|title|tableattr|pager|\n"
    "                csv_fieldsep}\n"
    " \\q            kelmj の終了\n"
    " \\qecho <text> クエリー出力ストリームにテキストを出力 (\\o を参照)\n"
    " \\r            クエリーバッファをリセット(クリア)\n"
    " \\s [file]     ヒストリを表示または [file] に保存\n"
    " \\set <var> <value>  内部変数を設定\n"
    " \\t            行のみを表示 (現在 <TUPLES>)\n"
    " \\T <tags>     HTML テーブルタグ\n"
    " \\timing [on|off]  問い合わせごとの所要時間の表示を切り替え\n"
    " \\unset <var>  内部変数を削除\n"
    " \\w <file>     現在のクエリーバッファを <file> に保存\n"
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


class SqlHelpTest(unittest.TestCase):
    def test_table_holds_67_sorted_names(self):
        names = help_names()
        self.assertEqual(len(names), 67)
        self.assertEqual(names, sorted(set(names)))

    def test_without_topic_lists_names_in_three_columns(self):
        names = help_names()
        rows = 23
        expected = "Available help:\n"
        for i in range(rows):
            expected += "  %-26s%-26s" % (names[i], names[i + rows])
            if i + 2 * rows < len(names):
                expected += "%-26s" % names[i + 2 * rows]
            expected += "\n"
        out = help_command("")
        self.assertEqual(out, expected.encode("ascii"))
        lines = out.decode("ascii").splitlines()[1:]
        self.assertEqual(len(lines), 23)
        # Rows 0 to 20 hold three names, the last two rows two.
        self.assertEqual([len(line) for line in lines[-3:]], [2 + 3 * 26, 2 + 2 * 26, 2 + 2 * 26])
        self.assertEqual(lines[-1].split(), ["CREATE", "TABLE", "AS", "FETCH"])

    def test_topic_prefix_matching(self):
        names = help_names()
        cases = [
            (" select", ["SELECT"]),
            (" SELECT ", ["SELECT", "SELECT INTO"]),
            (" drop", [n for n in names if n.startswith("DROP ")]),
            (" create t", ["CREATE TABLE", "CREATE TABLE AS", "CREATE TRIGGER", "CREATE TYPE"]),
        ]
        for topic, shown in cases:
            with self.subTest(topic=topic):
                self.assertEqual(shown_commands(help_command(topic)), shown)
        self.assertEqual(len(cases[2][1]), 14)

    def test_entries_given_in_full(self):
        self.assertEqual(help_command(" abort"), sjis(
            "コマンド: ABORT\n説明: 現在のトランザクションを中断する\n書式:\n"
            "ABORT [ WORK | TRANSACTION ]\n\n"))
        self.assertEqual(help_command("   set"), sjis(
            "コマンド: SET\n説明: 実行時パラメータを設定する\n書式:\n"
            "SET 変数名 { TO | = } { 値 | '値' | DEFAULT }\n"
            "SET TIME ZONE { 'タイムゾーン' | LOCAL | DEFAULT }\n\n"))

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
