"""Tab completion at the console, under a pseudo-terminal: what a completed
word does once the line is entered shows what Tab made of it."""

import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kelmtest  # noqa: E402
from kelmtest import DB, PtySession, sjis, sql  # noqa: E402

# Thirty kanji: longer than the server's 63-byte name limit in UTF-8, which cuts
# it to 21 characters; completion offers the name the server holds.
LONG_TABLE = "販売顧客情報管理台帳一覧表明細記録保存用途別区分集計結果履歴"
HELD_TABLE = LONG_TABLE[:21]
COLUMN = "顧客番号"
# Seventy ASCII letters: the server cuts them to 63, the name it holds.
LONG_ASCII = "compl_long_" + "n" * 59
HELD_ASCII = LONG_ASCII[:63]
# Names with LIKE's wildcards and escape in them, each beside names those
# would match if they were not taken as they stand.
WILDCARD_TABLES = ["compl%p_\\x", "complAp_\\x", "compl%pB\\x",
                   "表%p_\\x", "表Ap_\\x", "表%pB\\x"]


def utf8_console_env(home):
    env = kelmtest.base_env(TERM="dumb", PAGER="cat", HOME=home, LANG="C.UTF-8",
                            LC_ALL="C.UTF-8")
    del env["KELM_CONSOLE_CONVERSION"]
    return env


class Completion(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        wildcards = ", ".join(f'"{name}"' for name in WILDCARD_TABLES)
        script = (f"DROP TABLE IF EXISTS compl_ascii_table, \"{HELD_TABLE}\", {HELD_ASCII},"
                  f" {wildcards};"
                  "CREATE TABLE compl_ascii_table (alpha int, \"表ソ\" text);"
                  "INSERT INTO compl_ascii_table VALUES (7, NULL);"
                  f"CREATE TABLE {LONG_TABLE} ({COLUMN} int);"
                  f"INSERT INTO {LONG_TABLE} VALUES (4242);"
                  "DROP SEQUENCE IF EXISTS compl_sequence; CREATE SEQUENCE compl_sequence;"
                  f"CREATE TABLE {LONG_ASCII} ();"
                  + "".join(f'CREATE TABLE "{name}" ();' for name in WILDCARD_TABLES))
        out, err, code = sql(script.encode("cp932"))
        assert code == 0, err

    @classmethod
    def tearDownClass(cls):
        wildcards = ", ".join(f'"{name}"' for name in WILDCARD_TABLES)
        sql(f"DROP TABLE IF EXISTS compl_ascii_table, \"{HELD_TABLE}\", {HELD_ASCII}, {wildcards};"
            "DROP SEQUENCE IF EXISTS compl_sequence".encode("cp932"))

    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="kelm_completion_")
        self.session = PtySession(["-X"], env=utf8_console_env(self.home))
        self.addCleanup(self.close)
        self.session.read_until(DB.encode() + b"=# ")
        time.sleep(0.2)

    def close(self):
        try:
            os.kill(self.session.pid, 9)
            os.waitpid(self.session.pid, 0)
        except (ProcessLookupError, ChildProcessError):
            pass
        subprocess.run(["rm", "-rf", self.home])

    def type_line(self, text, expected, timeout=20):
        """Types the text (Tabs and all, in UTF-8) with a pause after each Tab,
        then Enter; returns what came back up to the expected text."""
        self.session.buffer = b""
        for piece in text.split("\t")[:-1]:
            self.session.send(piece.encode() + b"\t")
            time.sleep(0.3)
        self.session.send(text.split("\t")[-1].encode() + b"\r")
        return self.session.read_until(expected.encode(), timeout=timeout)

    def test_words_complete(self):
        folder = tempfile.mkdtemp(prefix="kelm_completion_files_", dir=self.home)
        with open(os.path.join(folder, "completion_script.sql"), "w") as f:
            f.write("\\echo from-the-completed-file\n")
        rows = [
            ("a command", "\\tim\t", "時間計測は on です。"),
            ("a command's effect", "SELECT 1 AS one;", " ミリ秒"),
            ("a command of today's scripts", "\\errverb\t", "サーバからのエラーはまだありません。"),
            ("a conditional command", "\\endi\t", "\\endif: 対応する \\if がありません。"),
            ("a keyword", "sel\t 5 AS five;", "five"),
            ("an ASCII table", "SELECT alpha FROM compl_ascii_ta\t;", "(1 row)"),
            ("a Japanese table and its column",
             f"SELECT * FROM 販売顧\tWHERE 顧\t= 4242;", "4242\r\n(1 row)"),
            ("a quoted column, inside its quotes",
             "SELECT alpha FROM compl_ascii_table WHERE \"表\tIS NULL;", "(1 row)"),
            ("a table in a schema", "SELECT alpha FROM public.compl_ascii_ta\t;", "(1 row)"),
            # A start longer than the name limit is cut as the server cuts it (an
            # open quote left unclosed would leave the statement unfinished).
            ("an ASCII start over the limit", f'SELECT 0 AS n FROM "{LONG_ASCII}\t;', "(0 rows)"),
            ("a Japanese start over the limit", f'SELECT 0 AS n FROM "{LONG_TABLE}\t;', "(1 row)"),
            # %, _ and \ are themselves in a start, not LIKE's.
            ("an ASCII name with % _ and \\", 'SELECT 0 AS n FROM "compl%p_\\\t;', "(0 rows)"),
            ("a Japanese name with % _ and \\", 'SELECT 0 AS n FROM "表%p_\\\t;', "(0 rows)"),
            ("a sequence", "SELECT last_value FROM compl_seq\t;", "(1 row)"),
            ("a function", "SELECT pg_backend_pi\t() > 0 AS f;", "(1 row)"),
            ("a database", "ALTER DATABASE kelmte\tRESET work_mem;", "ALTER DATABASE"),
            ("a file name", f"\\i {folder}/completion_scr\t", "from-the-completed-file"),
            ("a variable", "\\set compl_value 31\rSELECT :compl_val\tAS v;", "31\r\n(1 row)"),
        ]
        for label, typed, expected in rows:
            with self.subTest(label):
                self.type_line(typed, expected)
                self.session.read_until(DB.encode() + b"=# ")

    def test_column_of_a_table_named_on_an_earlier_line(self):
        self.session.send(b"SELECT \"\xe8\xa1\xa8\xe3\x82\xbd\" IS NULL AS empty\r")
        self.session.read_until(DB.encode() + b"-# ")
        shown = self.type_line("FROM compl_ascii_table WHERE al\t= 7;", "(1 row)")
        self.assertIn(b" t\r\n", shown)

    def test_lookups_leave_the_transaction_alone(self):
        # Inside a transaction the lookup runs; the transaction goes on.
        self.type_line("BEGIN;", "BEGIN\r\n")
        self.type_line("SELECT alpha FROM compl_ascii_ta\t;", "(1 row)")
        # In a failed transaction the lookups' own connection still answers,
        # and the transaction stays as the user left it.
        self.type_line("SELECT nosuch;", "ERROR")
        shown = self.type_line("SELECT alpha FROM compl_ascii_ta\t;", "aborted")
        self.assertIn(b"compl_ascii_table", shown)
        self.type_line("ROLLBACK;", "ROLLBACK\r\n")
        # Outside one no transaction is left open behind the user's back.
        self.type_line("SELECT alpha FROM compl_ascii_ta\t;", "(1 row)")
        self.type_line("BEGIN;", "BEGIN\r\n")
        shown = self.type_line("COMMIT;", "COMMIT\r\n")
        self.assertNotIn(b"WARNING", shown)

    def test_a_tab_takes_no_snapshot_and_sets_nothing_up(self):
        # The snapshot of a REPEATABLE READ transaction comes from its first
        # statement, not from the Tab before it; SET TRANSACTION still works.
        self.type_line("BEGIN;", "BEGIN\r\n")
        self.session.buffer = b""
        self.session.send(b"SELECT alpha FROM compl_ascii_ta\t")
        self.session.read_until(b"compl_ascii_table ")
        self.session.send(b"\x15")  # the line is dropped unrun
        out, err, code = sql("INSERT INTO compl_ascii_table VALUES (99)")
        self.assertEqual(code, 0, err)
        self.addCleanup(sql, "DELETE FROM compl_ascii_table WHERE alpha = 99")
        self.type_line("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ;", "SET\r\n")
        self.type_line("SELECT count(*) AS seen FROM compl_ascii_table WHERE alpha = 99;", "(1 row)")
        shown = self.session.buffer
        self.assertIn(b"------\r\n    1\r\n", shown)
        self.type_line("COMMIT;", "COMMIT\r\n")

    def test_no_operator_of_another_schema_runs_during_a_tab(self):
        # A database whose search_path puts public first, with the operators a
        # lookup uses (=, LIKE, >=, <, +) there, each logging every call.
        db = f"kelm_compl_ops_{os.getpid()}"
        sql(f"CREATE DATABASE {db}")
        self.addCleanup(sql, f"DROP DATABASE IF EXISTS {db} WITH (FORCE)")
        setup = f"""ALTER DATABASE {db} SET search_path = public, pg_catalog;
CREATE TABLE public.calls (n int); CREATE TABLE public.compl_trap_table (x int);
CREATE FUNCTION public.eq(name, name) RETURNS bool VOLATILE LANGUAGE sql
  AS 'INSERT INTO public.calls VALUES (1); SELECT $1 OPERATOR(pg_catalog.=) $2';
CREATE OPERATOR public.= (leftarg = name, rightarg = name, function = public.eq);
CREATE FUNCTION public.ceq("char", "char") RETURNS bool VOLATILE LANGUAGE sql
  AS 'INSERT INTO public.calls VALUES (1); SELECT $1 OPERATOR(pg_catalog.=) $2';
CREATE OPERATOR public.= (leftarg = "char", rightarg = "char", function = public.ceq);
CREATE FUNCTION public.like(name, text) RETURNS bool VOLATILE LANGUAGE sql
  AS 'INSERT INTO public.calls VALUES (1); SELECT $1 OPERATOR(pg_catalog.~~) $2';
CREATE OPERATOR public.~~ (leftarg = name, rightarg = text, function = public.like);
CREATE FUNCTION public.ge(name, name) RETURNS bool VOLATILE LANGUAGE sql
  AS 'INSERT INTO public.calls VALUES (1); SELECT $1 OPERATOR(pg_catalog.>=) $2';
CREATE OPERATOR public.>= (leftarg = name, rightarg = name, function = public.ge);
CREATE FUNCTION public.lt(name, name) RETURNS bool VOLATILE LANGUAGE sql
  AS 'INSERT INTO public.calls VALUES (1); SELECT $1 OPERATOR(pg_catalog.<) $2';
CREATE OPERATOR public.< (leftarg = name, rightarg = name, function = public.lt);
CREATE FUNCTION public.plus(int, int) RETURNS int VOLATILE LANGUAGE sql
  AS 'INSERT INTO public.calls VALUES (1); SELECT $1 OPERATOR(pg_catalog.+) $2';
CREATE OPERATOR public.+ (leftarg = int, rightarg = int, function = public.plus);"""
        out, err, code = kelmtest.command_in(db, setup.replace("\n", " "))
        self.assertEqual(code, 0, err)
        session = PtySession(["-X", "-d", db], env=utf8_console_env(self.home))
        self.session, previous = session, self.session
        self.addCleanup(lambda: setattr(self, "session", previous))
        session.read_until(b"=# ")
        self.type_line("SELECT count(*) AS calls FROM public.calls;", "(1 row)")
        before = self.session.buffer.split(b"-------\r\n")[1].split(b"\r\n")[0]
        self.type_line("SELECT x FROM compl_trap_ta\t;", "(0 rows)")
        self.type_line("SELECT x FROM public.compl_trap_ta\t;", "(0 rows)")
        self.type_line("SELECT count(*) AS calls FROM public.calls;", "(1 row)")
        self.assertIn(b"-------\r\n" + before + b"\r\n", self.session.buffer)
        session.send(b"\\q\r")
        session.finish()

    def test_names_in_a_database_not_in_utf8(self):
        # In EUC_JP a start that is not ASCII is looked up as a LIKE prefix,
        # cut by the server to its name limit in that encoding (31 kanji).
        db = f"kelm_compl_euc_{os.getpid()}"
        out, err, code = sql(f"CREATE DATABASE {db} ENCODING 'EUC_JP' LC_COLLATE 'C'"
                             " LC_CTYPE 'C' TEMPLATE template0")
        self.assertEqual(code, 0, err)
        self.addCleanup(sql, f"DROP DATABASE IF EXISTS {db} WITH (FORCE)")
        longer = LONG_TABLE * 2
        setup = ("".join(f'CREATE TABLE "{name}" ();' for name in WILDCARD_TABLES)
                 + f"CREATE TABLE {longer} ({COLUMN} int); INSERT INTO {longer} VALUES (4242);")
        out, err, code = kelmtest.command_in(db, setup)
        self.assertEqual(code, 0, err)
        session = PtySession(["-X", "-d", db], env=utf8_console_env(self.home))
        self.session, previous = session, self.session
        self.addCleanup(lambda: setattr(self, "session", previous))
        session.read_until(b"=# ")
        rows = [
            ("a Japanese name with % _ and \\", 'SELECT 0 AS n FROM "表%p_\\\t;', "(0 rows)"),
            ("an ASCII name with % _ and \\", 'SELECT 0 AS n FROM "compl%p_\\\t;', "(0 rows)"),
            ("a Japanese start over the limit", f'SELECT * FROM "{longer}\t;', "4242\r\n(1 row)"),
            ("a Japanese column", f"SELECT * FROM {longer[:31]} WHERE 顧\t= 4242;",
             "4242\r\n(1 row)"),
        ]
        for label, typed, expected in rows:
            with self.subTest(label):
                self.type_line(typed, expected)
                session.read_until(b"=# ")
        session.send(b"\\q\r")
        session.finish()

    def test_names_follow_the_users_own_search_path(self):
        out, err, code = sql("CREATE SCHEMA compl_path_schema;"
                             " CREATE TABLE compl_path_schema.compl_path_table (p int)")
        self.assertEqual(code, 0, err)
        self.addCleanup(sql, "DROP SCHEMA compl_path_schema CASCADE")
        self.type_line("SET search_path = compl_path_schema, public;", "SET\r\n")
        self.type_line("SELECT p FROM compl_path_ta\t;", "(0 rows)")

    def test_a_slow_lookup_is_abandoned(self):
        # A first Tab opens the lookups' own connection (each line is dropped
        # with Ctrl-U; the echo shows when the keyboard is given back) ...
        self.type_line("SELECT 1 FROM compl_ascii_ta\t\x15\\echo opened", "opened\r\n")
        # ... then another connection holds the catalog, so the lookup would wait.
        holder = subprocess.Popen(
            [kelmtest.KELMJ, *kelmtest.connect_args(), "-X", "-q", "-c",
             "BEGIN; LOCK TABLE pg_catalog.pg_class IN ACCESS EXCLUSIVE MODE;"
             " SELECT pg_sleep(4); COMMIT;"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=kelmtest.base_env(),
            start_new_session=True)
        self.addCleanup(holder.wait)
        self.type_line("BEGIN;", "BEGIN\r\n")
        time.sleep(0.5)
        started = time.monotonic()
        self.type_line("SELECT 1 FROM compl_ascii_ta\t\x15\\echo alive", "alive\r\n")
        waited = time.monotonic() - started
        holder.wait()
        # The transaction was not harmed by the cancelled lookup.
        self.type_line("SELECT alpha FROM compl_ascii_table;", "(1 row)")
        self.type_line("COMMIT;", "COMMIT\r\n")
        self.assertLess(waited, 3.0)


if __name__ == "__main__":
    kelmtest.main()
