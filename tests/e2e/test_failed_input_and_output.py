"""A read that fails is no end of the input, a write that fails is no success,
the pager only in front of a terminal, and an interrupt that cancels the
statement it ends."""

import os
import pty
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kelmtest import (KELMJ, PtySession, base_env, connect_args, run,  # noqa: E402
                      run_on_terminal, sjis, sql)

PROGRAM = os.path.basename(os.environ.get("KELMJ", "kelmj"))
NO_SPACE = b"No space left on device\n"


class ReadErrors(unittest.TestCase):
    def test_a_read_that_fails_in_copy_data_keeps_none_of_it(self):
        table = f"kelm_failed_copy_read_{os.getpid()}"
        self.assertEqual(sql(f"CREATE TABLE {table} (n int)")[2], 0)
        self.addCleanup(sql, f"DROP TABLE {table}")
        # Standard input is a terminal that is not kelmj's own: when its other
        # end closes, the next read fails with EIO and no hang-up signal comes.
        master, slave = pty.openpty()
        proc = subprocess.Popen([KELMJ, *connect_args(), "-X"], stdin=slave,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                env=base_env(), start_new_session=True)
        os.close(slave)
        os.write(master, f"COPY {table} FROM STDIN;\n1\n".encode())
        time.sleep(1)  # both lines are read
        os.close(master)
        _, err = proc.communicate(timeout=20)
        self.assertIn(b"Input/output error", err)
        self.assertEqual(sql(f"SELECT count(*) FROM {table}", "-A", "-t"), (b"0\n", b"", 0))

    def test_a_script_that_cannot_be_read_fails(self):
        # /proc/self/mem opens, and its first read fails with EIO.
        with tempfile.TemporaryDirectory(prefix="kelm_read_") as folder:
            including = os.path.join(folder, "outer.sql")
            with open(including, "wb") as f:
                f.write(b"\\i /proc/self/mem\n\\echo after\n")
            cases = [
                ("-f", ["-f", "/proc/self/mem"], 1, "/proc/self/mem"),
                ("-f with ON_ERROR_STOP", ["-v", "ON_ERROR_STOP=", "-f", "/proc/self/mem"], 3,
                 "/proc/self/mem"),
                ("\\i", ["-v", "ON_ERROR_STOP=", "-f", including], 3, "/proc/self/mem"),
            ]
            for name, args, status, file_name in cases:
                with self.subTest(name):
                    out, err, code = run(["-X", *args])
                    self.assertEqual((out, code), (b"", status), err)
                    self.assertIn(f"{file_name}:1: {file_name}: Input/output error\n".encode(), err)


    @unittest.skipIf("ASAN_OPTIONS" in os.environ,
                     "the sanitizer's shadow memory lies beyond any address-space cap")
    def test_a_line_too_long_for_memory_is_out_of_memory(self):
        import resource
        import threading
        cap = 512 << 20

        def limited():
            resource.setrlimit(resource.RLIMIT_AS, (cap, cap))
            os.setsid()

        proc = subprocess.Popen([KELMJ, *connect_args(), "-X"], stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                env=base_env(), preexec_fn=limited)

        def feed():
            chunk = b"x" * (1 << 20)
            try:
                proc.stdin.write(b"SELECT 1;\n")
                for _ in range(2 * cap >> 20):
                    proc.stdin.write(chunk)
                proc.stdin.close()
            except BrokenPipeError:
                pass
        writer = threading.Thread(target=feed)
        writer.start()
        out, err = proc.stdout.read(), proc.stderr.read()
        proc.wait(timeout=120)
        writer.join()
        self.assertEqual(proc.returncode, 1, err)
        self.assertTrue(err.endswith(sjis("メモリ不足です。\n")), err)


class WriteChecks(unittest.TestCase):
    def test_writes_to_a_full_disk_fail(self):
        cases = [
            ("a result", ["-c", "SELECT 1"]),
            ("\\echo", ["-c", "\\echo hello"]),
            ("\\?", ["-c", "\\?"]),
        ]
        for name, args in cases:
            with self.subTest(name), open("/dev/full", "wb") as full:
                proc = subprocess.run([KELMJ, *connect_args(), "-X", *args], stdout=full,
                                      stderr=subprocess.PIPE, env=base_env(), timeout=60,
                                      start_new_session=True)
                self.assertEqual(proc.returncode, 1, proc.stderr)
                self.assertTrue(proc.stderr.endswith(NO_SPACE), proc.stderr)

    def test_usage_to_a_full_disk_fails(self):
        for option in ("--help", "-?"):
            with self.subTest(option), open("/dev/full", "wb") as full:
                proc = subprocess.run([KELMJ, option], stdout=full, stderr=subprocess.PIPE,
                                      env=base_env(), timeout=60)
                self.assertEqual((proc.stderr, proc.returncode),
                                 (f"{PROGRAM}: ".encode() + NO_SPACE, 1))


class PagerRule(unittest.TestCase):
    # The pager of every table (always), and the one a tall table starts.
    RUNS = [(["-P", "pager=always", "-c", "SELECT 1 AS a"], b" a \n---\n 1\n(1 row)\n\n"),
            (["-c", "SELECT g AS a FROM generate_series(1, 100) AS g"], b"\n 100\n(100 rows)\n\n")]

    def test_a_pager_that_cannot_start_gives_way_to_the_screen(self):
        for args, table_end in self.RUNS:
            screen, code = run_on_terminal(["-X", *args],
                                           env=base_env(PAGER="/nonexistent", TERM="dumb"))
            self.assertEqual(code, 0, screen)
            self.assertIn(sjis("ページャ /nonexistent を起動できません。結果を直接出力します。\n"),
                          screen)
            self.assertTrue(screen.endswith(table_end), screen)
        # The help of the commands goes through the same rule.
        screen, code = run_on_terminal(["-X", "-c", "\\?"],
                                       env=base_env(PAGER="/nonexistent", TERM="dumb"))
        self.assertEqual(code, 0, screen)
        self.assertIn(sjis("ページャ /nonexistent を起動できません。結果を直接出力します。\n"), screen)
        self.assertIn(b" \\q ", screen)

    def test_a_failing_pager_is_reported(self):
        for args, table_end in self.RUNS:
            screen, code = run_on_terminal(["-X", *args],
                                           env=base_env(PAGER="cat; exit 3", TERM="dumb"))
            self.assertEqual(code, 0, screen)
            self.assertIn(table_end, screen)
            self.assertIn(sjis("ページャ cat; exit 3 が終了コード 3 で終わりました。\n"), screen)

    def test_no_pager_for_a_file_or_a_pipe(self):
        # A pager that would swallow the table: it never starts.
        env = base_env(PAGER="true")
        self.assertEqual(sql("SELECT 1 AS a", env=env), (b" a \n---\n 1\n(1 row)\n\n", b"", 0))


class Interrupt(unittest.TestCase):
    def empty_table(self, name):
        table = f"{name}_{os.getpid()}"
        self.assertEqual(sql(f"CREATE TABLE {table} (n int)")[2], 0)
        self.addCleanup(sql, f"DROP TABLE {table}")
        return table

    def assert_ctrl_c_cancels(self, session, table, interactive=False):
        """Ctrl-C while the session's INSERT of a row sleeps ends kelmj (at the
        console it reports the cancel and goes back to the prompt), and the row
        never commits."""
        time.sleep(1)  # the statement is running now
        session.send(b"\x03")
        if interactive:
            session.read_until(b"canceling statement due to user request")
            session.send(b"\\q\n")
        _, code = session.finish()
        self.assertEqual(code != 0, not interactive)
        time.sleep(3)  # past the end of the sleep: a statement left running would commit
        self.assertEqual(sql(f"SELECT count(*) FROM {table}", "-A", "-t"), (b"0\n", b"", 0))

    def test_ctrl_c_cancels_the_statement_it_ends(self):
        table = self.empty_table("kelm_interrupted")
        session = PtySession(["-X", "-c", f"INSERT INTO {table} SELECT 1 FROM pg_sleep(3)"])
        self.assert_ctrl_c_cancels(session, table)

    def test_ctrl_c_cancels_on_the_backend_of_now_after_a_reset(self):
        table = self.empty_table("kelm_interrupted_reset")
        session = PtySession(["-X", "-n"])
        session.send(b"SELECT 1 AS before_reset;\n")
        session.read_until(b"(1 row)")
        # The backend goes; the terminal resets the connection to a new one,
        # and the statement after the next is interrupted there.
        session.send(b"SELECT pg_terminate_backend(pg_backend_pid());\n")
        session.read_until(b"Succeeded.")
        session.send(b"SELECT 2 AS after_reset;\n")
        session.read_until(b"(1 row)")
        session.send(f"INSERT INTO {table} SELECT 1 FROM pg_sleep(3);\n".encode())
        self.assert_ctrl_c_cancels(session, table, interactive=True)

if __name__ == "__main__":
    unittest.main(verbosity=2)
