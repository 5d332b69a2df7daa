"""Large-object commands of kelmj end to end: \\lo_import, \\lo_export, \\lo_unlink,
\\lo_list and \\dl against a database of their own, with the transaction block
handling that LO_TRANSACTION chooses."""

import os
import re
import tempfile
import unittest

from kelmtest import PtySession, connect_args, main, own_database, run, sjis, sql

DB = f"kelm_lo_{os.getpid()}"
PLAIN_USER = os.environ.get("KELM_TEST_PLAIN_USER", "kelm_plain")
CONTENT = b"large\x00object\xff\x5c bytes\n" * 50
# Apostrophe, backslash, and a double-byte character whose trail byte is 0x5C.
COMMENT = "it's a \\ 表コメント"
COMMENT_ARGUMENT = "'it\\'s a \\\\ 表コメント'"


def script(*lines):
    return "".join(line + "\n" for line in lines).encode("cp932")


def piped(*lines, user=None):
    """Runs the lines as kelmj's piped input on the test database."""
    return run(["-X", *connect_args(db=DB, user=user)], stdin=script(*lines), connect=False)


def command(text):
    """Runs one backslash command with -c on the test database."""
    return run(["-X", *connect_args(db=DB), "-c", text], connect=False)


def hidden(query):
    return sjis(f"******* 問い合わせ ******\n{query}\n*************************\n\n")


EMPTY_LIST = sjis("ラージオブジェクト\n"
                  " ID | Description \n"
                  "----+-------------\n"
                  "(0 rows)\n\n")


def one_object_list(oid):
    """The list holding one object without a comment (OIDs have five digits here)."""
    return sjis(" ラージオブジェクト\n"
                "  ID   | Description \n"
                "-------+-------------\n"
                f" {oid} | \n"
                "(1 row)\n\n")


class LargeObjects(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        own_database(cls, DB)

    def setUp(self):
        out, err, code = command("SELECT lo_unlink(oid) FROM pg_largeobject_metadata")
        self.assertEqual((err, code), (b"", 0))
        self._folder = tempfile.TemporaryDirectory(prefix="kelm_lo_")
        self.addCleanup(self._folder.cleanup)
        self.source = self.path("source.bin")
        with open(self.source, "wb") as stream:
            stream.write(CONTENT)

    def path(self, name):
        return os.path.join(self._folder.name, name)

    def import_one(self):
        """Imports the source file; returns the new OID that LASTOID holds."""
        out, err, code = piped(rf"\lo_import {self.source}", r"\echo :LASTOID")
        self.assertEqual((err, code), (b"", 0))
        oid = int(out.split(b"\n")[1])
        self.assertEqual(out, b"lo_import %d\n%d\n" % (oid, oid))
        return oid

    def test_import_list_export_unlink(self):
        copy = self.path("copy.bin")
        out, err, code = piped(
            rf"\lo_import {self.source}",
            r"\echo :LASTOID",
            rf"\lo_import {self.source} {COMMENT_ARGUMENT}",
            r"\echo :LASTOID",
            rf"\lo_export :LASTOID {copy}",
            r"\lo_list",
            r"\dl",
        )
        self.assertEqual((err, code), (b"", 0))
        lines = out.split(b"\n")
        plain, commented = int(lines[1]), int(lines[3])
        self.assertEqual(len(str(plain)), 5)
        self.assertEqual(lines[0], b"lo_import %d" % plain)
        self.assertEqual(lines[2], b"lo_import %d" % commented)
        table = sjis(" " * 5 + "ラージオブジェクト\n"
                     "  ID   |     Description     \n"
                     "-------+---------------------\n"
                     f" {plain} | \n"
                     f" {commented} | {COMMENT}\n"
                     "(2 rows)\n\n")
        self.assertEqual(b"\n".join(lines[4:]), b"lo_export\n" + table + table)
        with open(copy, "rb") as stream:
            self.assertEqual(stream.read(), CONTENT)

        out, err, code = piped(rf"\lo_unlink {commented}",
                               f"SELECT count(*) FROM pg_description WHERE objoid = {commented};",
                               r"\pset tuples_only", r"\lo_list")
        self.assertEqual((err, code), (b"", 0))
        self.assertEqual(out, sjis(
            f"lo_unlink {commented}\n"
            " count \n-------\n     0\n(1 row)\n\n"
            "Showing only tuples.\n") + one_object_list(plain))

    def test_failures_show_the_client_library_message_and_end_the_block(self):
        oid = self.import_one()
        missing = self.path("missing.bin")
        cases = [
            (rf"\lo_import {missing}",
             f'could not open file "{missing}": No such file or directory\n'),
            (rf"\lo_export 4294967295 {self.path('out.bin')}",
             "ERROR:  large object 4294967295 does not exist\n"),
            (rf"\lo_export not-a-number {self.path('out.bin')}",
             "ERROR:  large object 0 does not exist\n"),
            (rf"\lo_export {oid} {self.path('no/such/folder/out.bin')}",
             f'could not open file "{self.path("no/such/folder/out.bin")}": '
             "No such file or directory\n"),
            (r"\lo_unlink -1", "ERROR:  large object 4294967295 does not exist\n"),
        ]
        for line, message in cases:
            with self.subTest(line=line):
                self.assertEqual(command(line), (b"", sjis(message), 1))
                # The own block was rolled back: nothing is left open.
                out, err, code = piped(line, "COMMIT;")
                self.assertEqual(err, sjis(message) +
                                 b"WARNING:  there is no transaction in progress\n")
                self.assertEqual(out, b"COMMIT\n")
        self.assertFalse(os.path.exists(self.path("out.bin")))
        self.assertEqual(command(r"\lo_list"), (one_object_list(oid), b"", 0))

    def test_a_parse_error_in_the_line_stops_the_command(self):
        # An unterminated comment, or a bad quote among surplus arguments: the file
        # is not imported, no object is unlinked, nothing is exported.
        oid = self.import_one()
        exported = self.path("out.bin")
        for line in [rf"\lo_import {self.source} 'unterminated comment",
                     f"\\lo_import {self.source} 'comment' \"surplus",
                     rf"\lo_unlink {oid} `no end",
                     rf"\lo_export {oid} {exported} 'x"]:
            with self.subTest(line=line):
                self.assertEqual(command(line),
                                 (b"", sjis("行末でパースエラーを検出しました。\n"), 1))
        self.assertFalse(os.path.exists(exported))
        self.assertEqual(command(r"\lo_list"), (one_object_list(oid), b"", 0))

    def test_an_ordinary_user_comments_and_unlinks_its_own_objects(self):
        out, err, code = piped(rf"\lo_import {self.source} 'note'", r"\echo :LASTOID",
                               r"\set id :LASTOID", r"\lo_list", r"\lo_unlink :id", r"\lo_list",
                               user=PLAIN_USER)
        self.assertEqual((err, code), (b"", 0))
        oid = int(out.split(b"\n")[1])
        self.assertEqual(out, b"lo_import %d\n%d\n" % (oid, oid) + sjis(
            " ラージオブジェクト\n"
            "  ID   | Description \n"
            "-------+-------------\n"
            f" {oid} | note\n"
            "(1 row)\n\n") + b"lo_unlink %d\n" % oid + EMPTY_LIST)

    def test_transaction_statements_for_each_mode(self):
        cases = [
            (None, ["ROLLBACK", "BEGIN", "COMMIT"]),
            ("commit", ["COMMIT", "BEGIN", "COMMIT"]),
            ("Commit", ["ROLLBACK", "BEGIN", "COMMIT"]),
        ]
        for mode, queries in cases:
            with self.subTest(mode=mode):
                setting = [rf"\set LO_TRANSACTION {mode}"] if mode else []
                out, err, code = piped(*setting, r"\set ECHO_HIDDEN",
                                       rf"\lo_import {self.source} 'c'", r"\unset ECHO_HIDDEN",
                                       r"\echo :LASTOID")
                self.assertEqual((err, code), (b"", 0))
                oid = int(out.split(b"\n")[-2])
                insert = f"COMMENT ON LARGE OBJECT {oid} IS 'c'"
                sent = queries[:2] + [insert] + queries[2:]
                self.assertEqual(out, b"".join(hidden(q) for q in sent) +
                                 b"lo_import %d\n%d\n" % (oid, oid))

        out, err, code = piped(r"\set ECHO_HIDDEN", rf"\lo_unlink {oid}")
        self.assertEqual((err, code), (b"", 0))
        self.assertEqual(out, hidden("ROLLBACK") + hidden("BEGIN") + hidden("COMMIT") +
                         b"lo_unlink %d\n" % oid)

    def test_an_open_block_is_ended_first(self):
        mark = "SELECT count(*) FROM pg_class WHERE relname = 'lo_mark';"
        rolled_back = "警告: 実行中のトランザクションはロールバックされました.\n"
        committed = "警告: 実行中のトランザクションはコミットされました.\n"
        cases = [
            ([], rolled_back, 0),
            ([r"\set LO_TRANSACTION commit"], committed, 1),
            ([r"\set QUIET"], "", 0),
        ]
        for setting, warning, marks in cases:
            with self.subTest(setting=setting):
                out, err, code = piped(*setting, r"\pset tuples_only", "BEGIN;",
                                       "CREATE TEMP TABLE lo_mark (x int);",
                                       rf"\lo_import {self.source}", r"\echo :LASTOID", mark)
                self.assertEqual((err, code), (b"", 0))
                oid = int(out.split(b"\n")[-4])
                shown = "" if setting == [r"\set QUIET"] else "Showing only tuples.\nBEGIN\nCREATE TABLE\n"
                self.assertEqual(out, sjis(shown + warning) +
                                 b"lo_import %d\n%d\n     %d\n\n" % (oid, oid, marks))

    def test_another_notice_from_ending_the_block_is_passed_on(self):
        # A deferred trigger speaks at the COMMIT that ends the user's block. Its
        # notice is cut to 79 bytes and reaches the error stream without the
        # script position; a notice means no warning about the block.
        words = "0123456789" * 10
        script_path = self.path("notice.sql")
        with open(script_path, "wb") as stream:
            stream.write(script(
                r"\set LO_TRANSACTION commit",
                "BEGIN;",
                "CREATE TEMP TABLE lo_checked (x int);",
                "CREATE FUNCTION pg_temp.lo_note() RETURNS trigger LANGUAGE plpgsql AS "
                f"'BEGIN RAISE NOTICE ''{words}''; RETURN NULL; END';",
                "CREATE CONSTRAINT TRIGGER lo_note AFTER INSERT ON lo_checked DEFERRABLE "
                "INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION pg_temp.lo_note();",
                "INSERT INTO lo_checked VALUES (1);",
                rf"\lo_import {self.source}",
            ))
        out, err, code = run(["-X", *connect_args(db=DB), "-f", script_path], connect=False)
        self.assertEqual((err, code), (("NOTICE:  " + words)[:79].encode(), 0))
        self.assertRegex(out, b"\\ABEGIN\nCREATE TABLE\nCREATE FUNCTION\nCREATE TRIGGER\n"
                         b"INSERT 0 1\nlo_import \\d+\n\\Z")

    def test_nothing_leaves_the_block_to_the_user(self):
        out, err, code = piped(r"\set LO_TRANSACTION nothing", r"\set ECHO_HIDDEN",
                               "BEGIN;", rf"\lo_import {self.source}", r"\unset ECHO_HIDDEN",
                               "ROLLBACK;", r"\lo_list")
        self.assertEqual(err, b"")
        self.assertRegex(out, b"\\ABEGIN\nlo_import \\d+\nROLLBACK\n" +
                         re.escape(EMPTY_LIST) + b"\\Z")

        # Outside a block every large-object call is a transaction of its own,
        # so the descriptor opened by the import is gone before it is written.
        out, err, code = piped(r"\set LO_TRANSACTION nothing", rf"\lo_import {self.source}")
        self.assertEqual((out, err), (b"", b"ERROR:  invalid large-object descriptor: 0\n"))

    def test_without_a_connection(self):
        # The failed \c leaves no connection; the rest of its line still runs.
        out, err, code = piped(r"\c kelm_lo_no_such_database "
                               rf"\lo_import {self.source} \lo_export 1 x \lo_unlink 1 \lo_list")
        self.assertTrue(err.endswith(sjis(
            "kelmj: \\lo_import: データベースに接続されていません\n"
            "kelmj: \\lo_export: データベースに接続されていません\n"
            "kelmj: \\lo_unlink: データベースに接続されていません\n"
            "現在どのデータベースにも接続していません。\n")), err)
        self.assertEqual(out, b"")

    def test_without_a_connection_at_the_console(self):
        # A database that refuses new connections makes the reset after the
        # lost connection fail, which leaves the terminal without one.
        gone = f"{DB}_gone"
        self.assertEqual(sql(f"CREATE DATABASE {gone}")[2], 0)
        self.addCleanup(sql, f"DROP DATABASE {gone} WITH (FORCE)")
        session = PtySession(["-X", *connect_args(db=gone)], connect=False)
        session.read_until(b"=# ")
        self.assertEqual(sql(f"ALTER DATABASE {gone} ALLOW_CONNECTIONS false")[2], 0)
        session.send(b"SELECT pg_terminate_backend(pg_backend_pid());\n")
        session.read_until(b"Failed.\r\n")
        session.send(rf"\lo_import {self.source}".encode() + b"\n")
        message = sjis("\\lo_import: データベースに接続されていません\r\n")
        shown = session.read_until(message)
        session.send(b"\\q\n")
        session.finish()
        self.assertNotIn(b"kelmj: " + message, shown)


if __name__ == "__main__":
    main()
