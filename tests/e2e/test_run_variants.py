"""The variants of \\g against the real server: \\gx, \\gset, \\gexec, \\gdesc,
\\bind, and \\watch stopped by Ctrl-C under a pseudo-terminal."""

import os
import select
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kelmtest  # noqa: E402
from kelmtest import DB, PtySession, command_in, own_database, sjis, sjis_lines, sql  # noqa: E402

VARIANTS_DB = "kelm_run_variants"


def piped(*lines):
    """The lines as one script on standard input, in the test's database."""
    return command_in(VARIANTS_DB, None, stdin=sjis_lines(*lines))


class RunVariants(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        own_database(cls, VARIANTS_DB)

    def test_gset_takes_exactly_one_row(self):
        out, err, code = piped(
            r"SELECT 1 AS a, '名前''s' AS b, NULL AS gone \gset v_",
            r"\set v_gone was_set",
            r"SELECT 1 AS a, '名前''s' AS b, NULL AS gone \gset v_",
            r"\echo :v_a :v_b x :v_gone y",
            # Refused: no variable changes.
            r"SELECT 9 AS a WHERE false \gset v_",
            r"SELECT 9 AS a FROM generate_series(1, 2) \gset v_",
            r"\echo :v_a",
            # A column that makes no variable name is reported and skipped.
            r"""SELECT 5 AS "x-y", 6 AS ok \gset""",
            r"\echo :ok",
        )
        self.assertEqual(out, sjis("1 名前's x  y\n1\n6\n"))
        self.assertEqual(err, sjis(
            "\\gset: 問い合わせが行を返しませんでした。\n"
            "\\gset: 問い合わせが 2 行以上を返しました (2 行)。\n"
            "\\gset: \"x-y\" は変数名にならないので飛ばします。\n"))
        self.assertEqual(code, 0)
        # The refusal fails the command: ON_ERROR_STOP ends the script there.
        out, err, code = piped(r"\set ON_ERROR_STOP on", r"SELECT 1 WHERE false \gset",
                               r"\echo not reached")
        self.assertEqual((out, code), (b"", 3))

    def test_gexec_runs_each_cell_of_a_catalog_query(self):
        out, err, code = piped(
            "CREATE SCHEMA 元;",
            "CREATE TABLE 元.甲 (a int); CREATE TABLE 元.乙 (b text); CREATE TABLE 元.丙 (c date);",
            r"\set ECHO queries",
            "SELECT format('CREATE TABLE public.%I (LIKE 元.%I)', relname || '_写', relname)",
            "  FROM pg_catalog.pg_class WHERE relnamespace = '元'::regnamespace",
            r"  ORDER BY relname \gexec",
            r"\unset ECHO",
            "SELECT relname FROM pg_catalog.pg_class WHERE relname LIKE '%\\_写' ORDER BY 1;",
        )
        self.assertEqual(err, b"")
        self.assertEqual(code, 0)
        self.assertIn(sjis(
            "CREATE TABLE public.\"丙_写\" (LIKE 元.\"丙\")\nCREATE TABLE\n"
            "CREATE TABLE public.\"乙_写\" (LIKE 元.\"乙\")\nCREATE TABLE\n"
            "CREATE TABLE public.\"甲_写\" (LIKE 元.\"甲\")\nCREATE TABLE\n"), out)
        self.assertTrue(out.endswith(sjis(" 丙_写\n 乙_写\n 甲_写\n(3 rows)\n\n")), out)
        # ON_ERROR_STOP stops at the first cell that fails; the cells after it never run.
        out, err, code = piped(r"\set ON_ERROR_STOP on",
                               r"SELECT 'SELECT 1/0', 'CREATE TABLE 未作成 (a int)' \gexec")
        self.assertEqual((err, code), (b"ERROR:  division by zero\n", 3))
        out, err, code = piped("SELECT to_regclass('未作成') IS NULL AS absent;")
        self.assertIn(b" t\n", out)

    def test_gexec_echoes_under_echo_all_skips_nulls_and_goes_on_after_a_failure(self):
        out, err, code = piped(
            r"\set ECHO all",
            r"SELECT 'SELECT 1/0', NULL, 'SELECT ''後'' AS 列' \gexec",
        )
        self.assertEqual(out, sjis(
            "SELECT 'SELECT 1/0', NULL, 'SELECT ''後'' AS 列' \\gexec\n"
            "SELECT 1/0\n"
            "SELECT '後' AS 列\n 列 \n----\n 後\n(1 row)\n\n"))
        self.assertEqual((err, code), (b"ERROR:  division by zero\n", 0))

    def test_gdesc_shows_columns_without_running(self):
        out, err, code = piped(
            "CREATE TABLE 記録 (番号 int, 名前 varchar(10));",
            r"""INSERT INTO 記録 VALUES (1, 'a') RETURNING 番号, 名前 AS "氏名", now() \gdesc""",
            "SELECT count(*) FROM 記録;",
            r"CREATE TABLE 別 (a int) \gdesc",
        )
        self.assertEqual(err, b"")
        self.assertEqual(code, 0)
        self.assertEqual(out, sjis(
            "CREATE TABLE\n"
            "  列  |            型            \n"
            "------+--------------------------\n"
            " 番号 | integer\n"
            " 氏名 | character varying(10)\n"
            " now  | timestamp with time zone\n"
            "(3 rows)\n\n"
            " count \n-------\n     0\n(1 row)\n\n"
            "この文は結果を返さないか、結果に列がありません。\n"))

    def test_gx_and_bind(self):
        out, err, code = piped(
            r"SELECT 1 AS 番号, 'a' AS 名前 \gx",
            r"SELECT $1::int + $2::int AS sum, $3 AS word \bind 3 4 '語' \g",
            "SELECT 2 AS plain;",
        )
        self.assertEqual(err, b"")
        self.assertEqual(out, sjis(
            "-[ RECORD 1 ]\n番号 | 1\n名前 | a\n\n"
            " sum | word \n-----+------\n   7 | 語\n(1 row)\n\n"
            " plain \n-------\n     2\n(1 row)\n\n"))


def read_times(session, marker, times, timeout=20):
    """Reads until the marker has been shown so many times."""
    deadline = time.monotonic() + timeout
    while session.buffer.count(marker) < times:
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            raise AssertionError(f"{marker!r} not seen {times} times; got {session.buffer!r}")
        ready, _, _ = select.select([session.fd], [], [], remaining)
        if ready:
            chunk = os.read(session.fd, 4096)
            if not chunk:
                raise AssertionError(f"end of output; got {session.buffer!r}")
            session.buffer += chunk


class Watch(unittest.TestCase):
    PROMPT = DB.encode() + b"=# "

    def test_watch_until_ctrl_c(self):
        session = PtySession(["-X", "-n"])
        session.read_until(self.PROMPT)
        session.send(b"SELECT 42 AS answer \\watch 0.5\r")
        title = sjis(" (0.5 秒ごと)")
        read_times(session, b"(1 row)", 3)
        session.send(b"\x03")
        # Back at the prompt, in the same session.
        read_times(session, self.PROMPT, 2)
        session.send(b"SELECT 7 AS after;\r")
        session.read_until(b"     7\r\n(1 row)")
        session.send(b"\\q\r")
        screen, code = session.finish()
        self.assertEqual(code, 0, screen)
        runs = screen.count(title)
        self.assertGreaterEqual(runs, 3, screen)
        # Each run under its title, the runs stopped by the interrupt.
        self.assertEqual(screen.count(b"    42\r\n(1 row)"), runs, screen)
        self.assertNotIn(b"ERROR", screen)

    def test_ctrl_c_cancels_the_run_going_on(self):
        session = PtySession(["-X", "-n"])
        session.read_until(self.PROMPT)
        session.send(b"SELECT pg_sleep(30) AS kelm_watched \\watch 1\r")
        # Interrupted once the server runs it.
        for _ in range(200):
            out, _, _ = sql("SELECT count(*) FROM pg_stat_activity"
                            " WHERE query LIKE 'SELECT pg_sleep(30) AS kelm_watched%'", "-A", "-t")
            if out == b"1\n":
                break
            time.sleep(0.05)
        session.send(b"\x03")
        session.read_until(b"ERROR:  canceling statement due to user request\r\n" + self.PROMPT)
        session.send(b"SELECT 7 AS after;\r")
        session.read_until(b"     7\r\n(1 row)")
        session.send(b"\\q\r")
        screen, code = session.finish()
        self.assertEqual(code, 0, screen)


if __name__ == "__main__":
    kelmtest.main()
