"""The command line's long forms, -1 around the -c and -f steps, and the name
the sessions give the server, against the real server."""

import os
import shutil
import tempfile
import unittest

from kelmtest import DB, HOST, PORT, USER, base_env, main, run, sjis, sql


class LongForms(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="kelm-command-line-")
        self.script = os.path.join(self.folder, "sum.sql")
        with open(self.script, "wb") as file:
            file.write(b"SELECT :A::int + :B::int AS s;\n")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def test_each_long_form_takes_its_value_after_an_equals_sign_or_as_the_next_argument(self):
        output = os.path.join(self.folder, "out.txt")
        with_equals = [f"--host={HOST}", f"--port={PORT}", f"--username={USER}", f"--dbname={DB}",
                       "--set=A=1", "--variable=B=2", f"--file={self.script}",
                       f"--output={output}", "--no-align", "--tuples-only", "--no-kelmrc",
                       "--echo-queries", "--command=SELECT 'c' AS c"]
        separate = ["--host", HOST, "--port", PORT, "--username", USER, "--dbname", DB,
                    "--set", "A=1", "--variable", "B=2", "--file", self.script,
                    "--output", output, "--no-align", "--tuples-only", "--no-kelmrc",
                    "--echo-queries", "--command", "SELECT 'c' AS c"]
        for args in (with_equals, separate):
            with self.subTest(form=args[0]):
                out, err, code = run(args, connect=False)
                self.assertEqual((out, err, code),
                                 (b"SELECT 1::int + 2::int AS s;\nSELECT 'c' AS c\n", b"", 0))
                with open(output, "rb") as file:
                    self.assertEqual(file.read(), b"3\nc\n")

    def test_a_long_form_that_is_not_known_ends_the_run(self):
        for args, message in [
                (["--no-such"], "kelm: --no-such は無効なオプションです。\n"),
                (["--file"], "kelm: オプション --file には引数が必要です。\n"),
                (["--quiet=1"], "kelm: オプション --quiet は引数をとりません。\n"),
                (["--single"], "kelm: オプション --single は曖昧です。\n")]:
            with self.subTest(args=args):
                out, err, code = run(["-X", "-c", "SELECT 1", *args])
                self.assertEqual((out, err, code),
                                 (b"", sjis(message + "詳細は 'kelmj --help' をごらんください。\n"), 1))


class SingleTransaction(unittest.TestCase):
    def setUp(self):
        sql("DROP TABLE IF EXISTS one_tx; CREATE TABLE one_tx (n int)")

    def tearDown(self):
        sql("DROP TABLE IF EXISTS one_tx")

    def count(self):
        out, _, _ = sql("SELECT count(*) FROM one_tx", "-At")
        return int(out)

    def test_the_steps_share_one_transaction(self):
        out, err, code = run(["-X", "-At", "-1", "-c", "SELECT txid_current()",
                              "-c", "INSERT INTO one_tx VALUES (1)", "-c", "SELECT txid_current()"])
        self.assertEqual((err, code), (b"", 0))
        first, insert, second = out.split(b"\n")[:3]
        self.assertEqual((first, insert), (second, b"INSERT 0 1"))
        self.assertEqual(self.count(), 1)

    def test_a_failing_step_under_on_error_stop_leaves_nothing_committed(self):
        script = os.path.join(tempfile.mkdtemp(prefix="kelm-one-tx-"), "load.sql")
        self.addCleanup(shutil.rmtree, os.path.dirname(script), True)
        with open(script, "wb") as file:
            file.write(b"INSERT INTO one_tx VALUES (2);\nINSERT INTO one_tx VALUES ('x');\n")
        cases = [
            # The second -c fails: ROLLBACK, exit 1, the third never runs.
            (["-c", "INSERT INTO one_tx VALUES (1)", "-c", "INSERT INTO one_tx VALUES ('x')",
              "-c", "INSERT INTO one_tx VALUES (3)"], 1),
            (["-c", "INSERT INTO one_tx VALUES (1)", "-f", script], 3),
        ]
        for steps, status in cases:
            with self.subTest(status=status):
                _, err, code = run(["-X", "-q", "--single-transaction", "-v", "ON_ERROR_STOP=1",
                                    *steps])
                self.assertEqual(code, status)
                self.assertIn(b"invalid input syntax for type integer", err)
                self.assertEqual(self.count(), 0)

    def test_the_start_up_file_runs_before_the_transaction(self):
        home = tempfile.mkdtemp(prefix="kelm-one-tx-home-")
        self.addCleanup(shutil.rmtree, home, True)
        with open(os.path.join(home, ".kelmrc"), "wb") as file:
            file.write(b"INSERT INTO one_tx VALUES (9);\n")
        script = os.path.join(home, "fails.sql")
        with open(script, "wb") as file:
            file.write(b"INSERT INTO one_tx VALUES (1);\nSELECT 1/0;\n")
        _, err, code = run(["-q", "-1", "-v", "ON_ERROR_STOP=1", "-f", script],
                           env=base_env(HOME=home))
        self.assertEqual(code, 3)
        self.assertIn(b"division by zero", err)
        out, _, _ = sql("SELECT string_agg(n::text, ',') FROM one_tx", "-At")
        self.assertEqual(out, b"9\n")

    def test_without_on_error_stop_the_server_rolls_the_failed_transaction_back(self):
        _, err, code = run(["-X", "-q", "-1", "-c", "INSERT INTO one_tx VALUES (1)",
                            "-c", "INSERT INTO one_tx VALUES ('x')",
                            "-c", "INSERT INTO one_tx VALUES (3)"])
        self.assertEqual(code, 1)
        self.assertIn(b"current transaction is aborted", err)
        self.assertEqual(self.count(), 0)


class ApplicationName(unittest.TestCase):
    QUERY = "SELECT application_name FROM pg_stat_activity WHERE pid = pg_backend_pid();"

    def names(self, args=(), env=None, stdin=b""):
        out, err, code = run(["-X", "-q", "-At", *args], stdin=stdin, env=env, connect=False)
        self.assertEqual((err, code), (b"", 0))
        return out.decode().split()

    def test_kelmj_names_itself_unless_the_user_gives_a_name(self):
        connect = ["-h", HOST, "-p", PORT, "-U", USER]
        # \connect names the new session too.
        self.assertEqual(self.names(connect + ["-d", DB],
                                    stdin=f"{self.QUERY}\n\\c {DB}\n{self.QUERY}\n".encode()),
                         ["kelmj", "kelmj"])
        self.assertEqual(self.names(connect + ["-d", DB, "-c", self.QUERY],
                                    env=base_env(PGAPPNAME="mine")), ["mine"])
        self.assertEqual(self.names(connect + ["-d", f"dbname={DB} application_name=given",
                                               "-c", self.QUERY]), ["given"])


if __name__ == "__main__":
    main()
