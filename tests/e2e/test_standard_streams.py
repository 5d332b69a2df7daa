"""Standard output and standard error are doors: what kelmj and brannock
write there reaches a pipe or a file in the system's charset. Standard input
and COPY data are content: bytes in the client encoding, so that dumps and
copies between two runs come back exactly."""

import os
import shutil
import subprocess
import tempfile
import unittest

from kelmtest import (KELMJ, PtySession, base_env, connect_args, main, run, run_on_terminal, sjis,
                      sql)

UTF8 = base_env(KELM_SYSTEM_CHARSET="UTF-8", KELM_CONSOLE_CONVERSION="on")


def pg_program(name):
    bindir = os.environ.get("KELM_PG_BINDIR", "")
    path = os.path.join(bindir, name)
    return path if os.access(path, os.X_OK) else shutil.which(name)


class Doors(unittest.TestCase):
    def test_help_and_rows_reach_a_pipe_in_the_systems_charset(self):
        out, err, code = run(["--help"], env=UTF8, connect=False)
        self.assertEqual((err, code), (b"", 0))
        self.assertIn("使い方", out.decode("utf-8"))
        out, err, code = run(["-X", "-A", "-t", "-c",
                              "SELECT '東京都' UNION ALL SELECT '大阪府'"], env=UTF8)
        self.assertEqual(out.decode("utf-8").splitlines(), ["東京都", "大阪府"])
        grep = subprocess.run(["grep", "東京"], input=out, stdout=subprocess.PIPE)
        self.assertEqual(grep.stdout, "東京都\n".encode())
        # Messages too, the server's and kelmj's own.
        out, err, code = run(["-X", "-c", "SELECT 1/0", "-c", r"\nosuch"], env=UTF8)
        self.assertEqual(err.decode("utf-8").splitlines()[0], "ERROR:  division by zero")
        self.assertIn("は無効なコマンドです。", err.decode("utf-8"))

    def test_cp932_keeps_shift_jis_bytes(self):
        env = base_env(KELM_SYSTEM_CHARSET="CP932", KELM_CONSOLE_CONVERSION="on")
        out, err, code = run(["-X", "-A", "-t", "-c", sjis("SELECT '東京都'")], env=env)
        self.assertEqual((out, err, code), (sjis("東京都\n"), b"", 0))

    def test_brannock_help_reaches_a_pipe_in_the_systems_charset(self):
        brannock = os.path.join(os.path.dirname(os.path.dirname(KELMJ)), "manager", "brannock")
        if not os.access(brannock, os.X_OK):
            self.skipTest("brannock not built")
        proc = subprocess.run([brannock, "--help"], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, env=UTF8, timeout=30)
        self.assertIn("使い方", proc.stdout.decode("utf-8"))

    def test_copy_data_between_two_runs_is_a_byte_exact_round_trip(self):
        table = f"rt{os.getpid()}"
        self.addCleanup(sql, f"DROP TABLE IF EXISTS {table}")
        values = "(1, '髙橋①㈱ｶﾅ'), (2, E'タブ\\t改行\\r\\n表ソ能\\\\')"
        run(["-X", "-c", f"CREATE TABLE {table} (a int, b text)",
             "-c", sjis(f"INSERT INTO {table} VALUES {values}")])
        data, err, code = run(["-X", "-c", fr"\copy {table} to stdout"], env=UTF8)
        self.assertEqual((err, code), (b"", 0))
        # Content: the client encoding's bytes, not the system's.
        self.assertIn(sjis("橋①"), data)
        self.assertNotIn("橋".encode(), data)
        out, err, code = run(["-X", "-c", fr"\copy {table} from stdin"], stdin=data, env=UTF8)
        self.assertEqual((err, code), (b"", 0))
        out, _, _ = run(["-X", "-A", "-t", "-c",
                         f"SELECT count(*), count(DISTINCT b) FROM {table}"])
        self.assertEqual(out, b"4|2\n")


class Utf8Content(unittest.TestCase):
    """After \\encoding UTF8 on a UTF-8 terminal, UTF-8 goes in and comes out
    unchanged: a script's text is stored exactly and its rows are shown as
    they are, while kelmj's own texts stay readable."""

    def test_a_utf8_script_after_encoding_utf8(self):
        table = f"u8{os.getpid()}"
        self.addCleanup(sql, f"DROP TABLE IF EXISTS {table}")
        text = "𠮷野家の東京店 ①㈱ é"
        with tempfile.NamedTemporaryFile("wb", suffix=".sql", delete=False) as script:
            script.write(f"CREATE TABLE {table} (v text);\n"
                         f"INSERT INTO {table} VALUES ('{text}');\n".encode("utf-8"))
        self.addCleanup(os.unlink, script.name)
        env = base_env(TERM="dumb", PAGER="cat", LC_ALL="C.UTF-8", LANG="C.UTF-8")
        env.pop("KELM_CONSOLE_CONVERSION")
        env.pop("KELM_SYSTEM_CHARSET", None)
        session = PtySession(["-X"], env=env)
        session.read_until(b"=# ")
        for line in (r"\encoding UTF8", rf"\i {script.name}", f"SELECT v, v = '{text}' AS 同じ FROM {table};",
                     r"\encoding SJIS", "SELECT '東京' AS 列;", r"\q"):
            session.send(line.encode("utf-8") + b"\r")
        shown, code = session.finish()
        self.assertEqual(code, 0, shown)
        # The line editor's echo of a line typed ahead may be cut mid-character.
        shown = shown.decode("utf-8", "replace")
        self.assertIn(f" {text} | t", shown)
        self.assertIn(" 東京\r\n", shown)
        out, _, _ = run(["-X", "-A", "-t", "-c", f"SELECT encode(convert_to(v, 'UTF8'), 'hex') FROM {table}"])
        self.assertEqual(out.strip().decode(), text.encode("utf-8").hex())

    def test_names_and_command_lines_follow_the_client_encoding(self):
        folder = tempfile.mkdtemp(prefix="kelm_u8_")
        self.addCleanup(shutil.rmtree, folder)
        source = os.path.join(folder, "日本語.csv")
        with open(source, "wb") as stream:
            stream.write("id,名前\n1,𠮷野家\n".encode("utf-8"))
        target = os.path.join(folder, "出力.csv")
        lines = [r"\encoding UTF8", "CREATE TEMP TABLE u (id int, 名前 text);",
                 rf"\copy u from '{source}' csv header",
                 rf"\copy u from program 'cat {source}' csv header",
                 r"\! echo 東京", "SELECT 名前 FROM u;", rf"\copy u to '{target}' csv",
                 r"\echo 𠮷 と 東京"]
        out, err, code = run(["-X", "-A", "-t"], env=UTF8,
                             stdin="".join(line + "\n" for line in lines).encode("utf-8"))
        self.assertEqual((out.decode("utf-8"), err, code),
                         ("CREATE TABLE\nCOPY 1\nCOPY 1\n東京\n𠮷野家\n𠮷野家\n𠮷 と 東京\n", b"", 0))
        with open(target, "rb") as stream:
            self.assertEqual(stream.read(), "1,𠮷野家\n1,𠮷野家\n".encode("utf-8"))

    def test_catalog_lists_show_utf8_names(self):
        lines = [r"\encoding UTF8", "CREATE TEMP TABLE 𠮷野家 (名前 text PRIMARY KEY);",
                 r"\dt 𠮷野家", r"\d 𠮷野家"]
        out, err, code = run(["-X"], env=UTF8,
                             stdin="".join(line + "\n" for line in lines).encode("utf-8"))
        shown = out.decode("utf-8")
        self.assertEqual((err, code), (b"", 0))
        self.assertIn("リレーション一覧", shown)
        self.assertIn(" | 𠮷野家 | table |", shown)
        self.assertIn('テーブル "𠮷野家"', shown)
        self.assertIn(" 名前 ", shown)
        self.assertIn("Index: 𠮷野家_pkey", shown)

    def test_a_utf8_script_name_in_a_message(self):
        folder = tempfile.mkdtemp(prefix="kelm_u8_")
        self.addCleanup(shutil.rmtree, folder)
        script = os.path.join(folder, "日本語.sql")
        with open(script, "wb") as stream:
            stream.write(b"SELECT 1/0;\n")
        out, err, code = run(["-X"], env=UTF8,
                             stdin=f"\\encoding UTF8\n\\i {script}\n".encode("utf-8"))
        self.assertEqual(err.decode("utf-8"), f"kelmj:{script}:1: ERROR:  division by zero\n")

    def test_the_kits_own_client_encoding_option(self):
        env = dict(UTF8, KELM_CLIENT_ENCODING="UTF8")
        out, err, code = run(["-X", "-A", "-t", "-c", "SELECT '𠮷野家' || current_setting('client_encoding')".encode("utf-8")],
                             env=env)
        self.assertEqual((out.decode("utf-8"), err, code), ("𠮷野家UTF8\n", b"", 0))
        out, err, code = run(["-X", "-c", "SELECT 1"], env=dict(UTF8, KELM_CLIENT_ENCODING="bogus"))
        self.assertEqual((out, code), (b"", 1))
        self.assertEqual(err.decode("utf-8"), "KELM_CLIENT_ENCODING: bogus: 無効なエンコーディング名です。\n")

    def test_rows_reach_the_console_from_the_encoding_they_are_in(self):
        # A SET earlier in the same statement text: the rows that follow are
        # UTF-8, and a pipe gets them as such, drawn by their columns.
        out, err, code = run(["-X", "-c", "SET client_encoding TO 'UTF8'; "
                              "SELECT '日本ｱ' AS x, 1 AS n"], env=UTF8)
        self.assertEqual((out.decode("utf-8"), err, code),
                         ("   x   | n \n-------+---\n 日本ｱ | 1\n(1 row)\n\n", b"", 0))
        # COPY and \copy text to a terminal, after \encoding UTF8 and in
        # Shift_JIS: shown from each.
        kanji = "COPY (SELECT U&'\\65E5\\672C') TO STDOUT"
        screen, code = run_on_terminal(["-X", "-c", "\\encoding UTF8", "-c", kanji,
                                        "-c", "\\" + kanji.lower()], env=UTF8)
        self.assertEqual((screen.decode("utf-8"), code), ("日本\n日本\n", 0))
        screen, code = run_on_terminal(["-X", "-c", kanji, "-c", "\\" + kanji.lower()], env=UTF8)
        self.assertEqual((screen.decode("utf-8"), code), ("日本\n日本\n", 0))


class DumpPipes(unittest.TestCase):
    """pg_dump's output restores through kelmj's standard input exactly, in
    the database's encoding and in Shift_JIS."""

    names = [f"dump{os.getpid()}_{kind}" for kind in ("src", "utf8", "sjis")]

    @classmethod
    def setUpClass(cls):
        if pg_program("pg_dump") is None:
            raise unittest.SkipTest("pg_dump not found")
        for name in cls.names:
            sql(f"CREATE DATABASE {name}")
            cls.addClassCleanup(sql, f"DROP DATABASE IF EXISTS {name}")

    def dump(self, db, *options):
        args = [pg_program("pg_dump"), *options, *connect_args(db=db)[:-2]]
        proc = subprocess.run(args, stdout=subprocess.PIPE, check=True)
        # The restriction key of a dump is new each time.
        return b"\n".join(line for line in proc.stdout.split(b"\n")
                          if not line.startswith((b"\\restrict", b"\\unrestrict")))

    def test_both_dumps_restore_exactly(self):
        source, in_utf8, in_sjis = self.names
        statements = [
            "CREATE TABLE 顧客 (id int, 名前 text, メモ text);",
            "INSERT INTO 顧客 VALUES (1, '東京''s あ''い', E'タブ\\t改行\\r\\n髙﨑①㈱ｶﾅ'),"
            " (2, '表ソ能\\', 'x');",
            "CREATE FUNCTION 挨拶() RETURNS text LANGUAGE sql AS $$ SELECT 'あ'';' $$;",
            "COMMENT ON TABLE 顧客 IS '取引先の一覧';",
        ]
        _, err, code = run(connect_args(db=source) + ["-X", "-v", "ON_ERROR_STOP=1"],
                           stdin=b"".join(sjis(s) + b"\n" for s in statements), connect=False)
        self.assertEqual((err, code), (b"", 0))
        for target, options in ((in_utf8, ()), (in_sjis, ("-E", "SJIS"))):
            dumped = self.dump(source, *options)
            out, err, code = run(connect_args(db=target) + ["-X", "-q", "-v", "ON_ERROR_STOP=1"],
                                 stdin=dumped, connect=False)
            self.assertEqual((err, code), (b"", 0), options)
            self.assertEqual(self.dump(target), self.dump(source), options)


if __name__ == "__main__":
    main()
