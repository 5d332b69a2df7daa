"""Ctrl-C at the console: it drops the line being typed, cancels what runs and
goes back to the prompt in the same session; the history is written however
the run ends. Under a pseudo-terminal, against the real server."""

import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from kelmtest import KELMJ, PtySession, base_env, connect_args, main, sjis, sql

CTRL_C = b"\x03"
CANCELED = b"ERROR:  canceling statement due to user request"


class CtrlCAtTheConsole(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="kelm-interrupt-")
        self.history = os.path.join(self.folder, "history")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def session(self, *options):
        env = base_env(TERM="dumb", PAGER="cat", HOME=self.folder)
        pty = PtySession(["-X", "-v", f"HISTFILE={self.history}", *options], env=env)
        self.prompt(pty)
        return pty

    @staticmethod
    def prompt(pty):
        """Waits for the next prompt; a key right after it is typed at it."""
        pty.read_until(b"=# ")
        pty.buffer = b""
        time.sleep(0.2)

    def send_at_prompt(self, pty, line, marker):
        pty.send(line)
        seen = pty.read_until(marker)
        self.prompt(pty)
        return seen

    def test_the_line_being_typed_is_dropped_and_a_fresh_prompt_comes(self):
        for options in ([], ["-n"]):
            with self.subTest(options=options):
                pty = self.session(*options)
                # A statement begun on an earlier line goes with it.
                pty.send(b"SELECT 'dropped'\n")
                pty.read_until(b"-# ")
                time.sleep(0.2)
                pty.send(b"|| 'too'" + CTRL_C)
                self.prompt(pty)
                seen = self.send_at_prompt(pty, b"SELECT 'kept' AS x;\n", b"(1 row)")
                self.assertIn(b" kept\r\n", seen)
                self.assertNotIn(b"dropped", seen)
                pty.send(b"\\q\n")
                _, code = pty.finish()
                self.assertEqual(code, 0)
        with open(self.history, "rb") as file:
            self.assertEqual(file.read(), b"SELECT 'kept' AS x;\n\\q\n")

    def test_ctrl_z_at_the_editor_keeps_the_line_being_typed(self):
        # The session here cannot stop (its process group has no shell), but
        # the editor gives the terminal back and takes it again all the same.
        pty = self.session()
        pty.send(b"SELECT 'a")
        time.sleep(0.3)
        pty.send(b"\x1a")
        time.sleep(0.3)
        seen = self.send_at_prompt(pty, b"b' AS x;\n", b"(1 row)")
        self.assertIn(b" ab\r\n", seen)
        pty.send(b"\\q\n")
        self.assertEqual(pty.finish()[1], 0)

    def test_a_statement_is_cancelled_and_the_session_and_its_transaction_stay(self):
        pty = self.session()
        before = self.send_at_prompt(pty, b"SELECT pg_backend_pid() AS pid;\n", b"(1 row)")
        self.send_at_prompt(pty, b"BEGIN;\n", b"BEGIN\r\n")
        # The rest of the line goes with the interrupted statement.
        pty.send(b"SELECT pg_sleep(30); SELECT 'rest of the line' AS r;\n")
        time.sleep(1)
        pty.send(CTRL_C)
        pty.read_until(CANCELED)
        self.assertNotIn(b"rest of the line\r\n", pty.read_until(b"=# "))
        self.prompt(pty)
        # The transaction is as the server left it: failed, until its end.
        seen = self.send_at_prompt(pty, b"SELECT 1;\n", b"end of transaction block")
        self.assertIn(b"current transaction is aborted", seen)
        self.send_at_prompt(pty, b"COMMIT;\n", b"ROLLBACK\r\n")
        after = self.send_at_prompt(pty, b"SELECT pg_backend_pid() AS pid;\n", b"(1 row)")
        self.assertEqual(before.split(b"\r\n")[2], after.split(b"\r\n")[2])
        pty.send(b"\\q\n")
        self.assertEqual(pty.finish()[1], 0)

    def test_a_client_copy_is_cancelled_and_an_included_script_stops(self):
        table = f"kelm_interrupt_{os.getpid()}"
        sql(f"CREATE TABLE {table} (n int)")
        self.addCleanup(sql, f"DROP TABLE {table}")
        # Another session holds the table, so that the \copy waits for it.
        holder = subprocess.Popen(
            [KELMJ, *connect_args(), "-X", "-q", "-c",
             f"LOCK TABLE {table} IN ACCESS EXCLUSIVE MODE; SELECT pg_sleep(8)"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=base_env())
        self.addCleanup(holder.wait)
        time.sleep(1)
        pty = self.session()
        pty.send(f"\\copy {table} to '{self.folder}/out'\n".encode())
        time.sleep(1)
        pty.send(CTRL_C)
        pty.read_until(CANCELED)
        self.prompt(pty)

        script = os.path.join(self.folder, "slow.sql")
        with open(script, "wb") as file:
            file.write(b"SELECT pg_sleep(30);\nSELECT 'not after the interrupt' AS x;\n")
        pty.send(f"\\i {script}\n".encode())
        time.sleep(1)
        pty.send(CTRL_C)
        pty.read_until(CANCELED)
        self.prompt(pty)
        seen = self.send_at_prompt(pty, b"SELECT 'back' AS y;\n", b"(1 row)")
        self.assertNotIn(b"not after", pty.buffer + seen)
        pty.send(b"\\q\n")
        self.assertEqual(pty.finish()[1], 0)

    def test_the_history_is_written_when_a_signal_ends_the_run(self):
        for number in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=number):
                pty = self.session()
                self.send_at_prompt(pty, b"SELECT 'remembered' AS r;\n", b"(1 row)")
                # During a statement: it is cancelled, then the run ends.
                pty.send(b"SELECT pg_sleep(30);\n")
                time.sleep(1)
                os.kill(pty.pid, number)
                _, code = pty.finish()
                self.assertEqual(code, -number)
                with open(self.history, "rb") as file:
                    self.assertEqual(file.read(), b"SELECT 'remembered' AS r;\nSELECT pg_sleep(30);\n")
                os.remove(self.history)

    def test_the_history_is_written_when_a_lost_connection_ends_the_run(self):
        # A script of \\i that loses the connection ends kelmj with 2.
        script = os.path.join(self.folder, "lose.sql")
        with open(script, "wb") as file:
            file.write(b"SELECT pg_terminate_backend(pg_backend_pid());\n")
        pty = self.session()
        pty.send(f"\\i {script}\n".encode())
        _, code = pty.finish()
        self.assertEqual(code, 2)
        with open(self.history, "rb") as file:
            self.assertEqual(file.read(), f"\\i {script}\n".encode())


if __name__ == "__main__":
    main()
