"""A connection that goes away — an immediate shutdown, a crash restart,
pg_terminate_backend — during \\copy in either direction, between two
statements and under -c: a script ends with exit 2 and the message, typed input
gets one reset, and nothing passes for a finished copy."""

import os
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kelmtest import (KELMJ, PtySession, ThrowawayServer, base_env, run, sjis,  # noqa: E402
                      sql)

LOST = sjis("サーバへの接続が失われました。\n")


def kelmj_on(server, *args, stdin=b"", timeout=60):
    proc = subprocess.run([KELMJ, *server.args(), "-X", *args], input=stdin,
                          capture_output=True, env=base_env(), timeout=timeout,
                          start_new_session=True)
    return proc.stdout, proc.stderr, proc.returncode


def started_on(server, script, *args):
    """kelmj reading a script from a pipe, already sent, while the test acts on the server."""
    proc = subprocess.Popen([KELMJ, *server.args(), "-X", *args], stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=base_env(),
                            start_new_session=True)
    proc.stdin.write(script)
    proc.stdin.flush()
    return proc


def wait_for(condition, what, timeout=30):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError(f"{what} did not happen")
        time.sleep(0.05)


class ThrowawayServerCase(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = ThrowawayServer()
        cls.folder = tempfile.mkdtemp(prefix="kelm-lost-")
        os.chmod(cls.folder, 0o755)

    @classmethod
    def tearDownClass(cls):
        cls.server.remove()
        subprocess.run(["rm", "-rf", cls.folder])

    def setUp(self):
        # A case before may have left the server down.
        if kelmj_on(self.server, "-c", "SELECT 1")[2] != 0:
            self.server.start()

    def copy_backends(self):
        out, _, _ = kelmj_on(self.server, "-A", "-t", "-c",
                             "SELECT count(*) FROM pg_stat_activity WHERE query LIKE 'COPY%'")
        return out.strip() not in (b"", b"0")

    def cut(self, how):
        if how == "immediate shutdown":
            self.server.stop("immediate")
        else:
            out, err, code = kelmj_on(self.server, "-c",
                                      "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                      "WHERE query LIKE 'COPY%' AND pid <> pg_backend_pid()")
            self.assertEqual(code, 0, err)


class CopyCutShort(ThrowawayServerCase):
    def test_copy_from_a_fifo_cut_by_a_shutdown_or_a_termination(self):
        kelmj_on(self.server, "-c", "CREATE TABLE IF NOT EXISTS loaded (n int)")
        for how in ("immediate shutdown", "pg_terminate_backend"):
            with self.subTest(how):
                self.setUp()
                fifo = os.path.join(self.folder, "rows")
                if not os.path.exists(fifo):
                    os.mkfifo(fifo)
                script = b"\\copy loaded from '" + fifo.encode() + b"'\nSELECT 'after' AS a;\n"
                proc = started_on(self.server, script)
                with open(fifo, "wb") as rows:
                    rows.write(b"".join(b"%d\n" % i for i in range(1000)))
                    rows.flush()
                    wait_for(self.copy_backends, "the copy")
                    self.cut(how)
                    try:
                        for _ in range(50):
                            rows.write(b"".join(b"%d\n" % i for i in range(10000)))
                            rows.flush()
                    except BrokenPipeError:
                        pass
                out, err = proc.communicate(timeout=60)
                self.assertEqual(proc.returncode, 2, err)
                self.assertTrue(err.endswith(LOST), err)
                self.assertNotIn(b"after", out)

    def test_copy_to_a_file_cut_short_leaves_no_file(self):
        self.assertEqual(kelmj_on(self.server, "-c", "CREATE TABLE IF NOT EXISTS big AS "
                                  "SELECT g AS n, repeat('x', 40) AS t "
                                  "FROM generate_series(1, 1000000) AS g")[2], 0)
        for how in ("immediate shutdown", "pg_terminate_backend"):
            with self.subTest(how):
                self.setUp()
                target = os.path.join(self.folder, "big.txt")
                script = b"\\copy big to '" + target.encode() + b"'\nSELECT 'after' AS a;\n"
                proc = started_on(self.server, script)
                wait_for(lambda: os.path.exists(target) and os.path.getsize(target) > 0,
                         "the first rows")
                # Held still while the server is cut off, so the copy cannot finish first.
                os.kill(proc.pid, signal.SIGSTOP)
                try:
                    self.cut(how)
                finally:
                    os.kill(proc.pid, signal.SIGCONT)
                out, err = proc.communicate(timeout=60)
                self.assertEqual(proc.returncode, 2, err)
                self.assertIn(sjis(f"{target}: コピーが完了しなかったため、ファイルを削除しました。\n"),
                              err)
                self.assertTrue(err.endswith(LOST), err)
                self.assertFalse(os.path.exists(target))
                self.assertNotIn(b"after", out)


class ServerGoneBetweenStatements(ThrowawayServerCase):
    def test_a_script_ends_with_2(self):
        # The next line meets the lost connection as a statement, a catalog
        # list, a large-object command or a \copy.
        cases = [("immediate shutdown", "SELECT 'second';"), ("crash restart", "SELECT 'second';"),
                 ("immediate shutdown", "\\dt"), ("immediate shutdown", "\\lo_list"),
                 ("immediate shutdown", "\\copy pg_namespace to stdout")]
        for how, second in cases:
            with self.subTest(how=how, second=second):
                self.setUp()
                proc = started_on(self.server, b"SELECT 'first';\n", "-A", "-t")
                self.assertEqual(proc.stdout.readline(), b"first\n")
                self.server.stop("immediate")
                if how == "crash restart":
                    self.server.start()
                proc.stdin.write(second.encode() + b"\nSELECT 'third';\n")
                proc.stdin.close()
                out, err = proc.stdout.read(), proc.stderr.read()
                proc.wait(timeout=60)
                self.assertEqual((out, proc.returncode), (b"", 2), err)
                self.assertTrue(err.endswith(LOST), err)

    def test_typed_input_resets_once_and_goes_on(self):
        session = PtySession([*self.server.args(), "-X", "-n"], connect=False)
        session.read_until(b"=# ")
        self.server.stop("immediate")
        self.server.start()
        session.send(b"SELECT 'second' AS s;\r")
        session.read_until(b"Attempting reset: Succeeded.\r\n")
        session.read_until(b"=# ")
        session.send(b"SELECT 'third' AS s;\r")
        session.read_until(b" third")
        session.send(b"\\q\r")
        _, code = session.finish()
        self.assertEqual(code, 0)

    def test_a_reset_follows_the_server_it_reaches(self):
        # A host list: the reset after the first server goes reaches the second,
        # and HOST and PORT name the second.
        other = ThrowawayServer()
        self.addCleanup(other.remove)
        target = (f"host={self.server.socket},{other.socket} "
                  f"port={self.server.port},{other.port} dbname=postgres")
        session = PtySession(["-X", "-n", "-d", target], connect=False)
        session.read_until(b"=# ")
        self.server.stop("immediate")
        session.send(b"SELECT 1;\r")
        session.read_until(b"Succeeded.")
        session.read_until(b"=# ")
        session.send(b"\\echo :HOST :PORT\r")
        session.read_until(f"{other.socket} {other.port}\r\n".encode())
        session.send(b"\\q\r")
        self.assertEqual(session.finish()[1], 0)

    def test_a_failed_reset_keeps_the_server_for_the_next_connect(self):
        # The environment names another server; after a reset that fails, \c
        # still starts from the connection's own socket and port, never from it.
        other = ThrowawayServer()
        self.addCleanup(other.remove)
        kelmj_on(other, "-c", "ALTER SYSTEM SET log_connections = on")
        kelmj_on(other, "-c", "SELECT pg_reload_conf()")
        log = os.path.join(other.root, "server.log")
        wait_for(lambda: kelmj_on(other, "-c", "SELECT 1") and
                 b"connection received" in open(log, "rb").read(), "logging of connections")
        reached_before = open(log, "rb").read().count(b"connection received")
        env = base_env(TERM="dumb", PAGER="cat", PGHOST=other.socket, PGPORT=other.port)
        session = PtySession([*self.server.args(), "-X", "-n"], env=env, connect=False)
        session.read_until(b"=# ")
        self.server.stop()
        session.send(b"SELECT 1;\r")
        session.read_until(b"Attempting reset: Failed.\r\n")
        session.read_until(b"!# ")
        self.server.start()
        session.send(b"\\c postgres\r")
        session.read_until(b"=# ")
        session.send(b"SHOW port;\r")
        session.read_until(f" {self.server.port}\r\n".encode())
        session.send(b"\\q\r")
        self.assertEqual(session.finish()[1], 0)
        self.assertEqual(open(log, "rb").read().count(b"connection received"), reached_before)


class MinusC(unittest.TestCase):
    def test_a_lost_connection_under_minus_c_exits_2(self):
        out, err, code = run(["-X", "-c", "SELECT pg_terminate_backend(pg_backend_pid())"])
        self.assertEqual((out, code), (b"", 2), err)
        self.assertTrue(err.endswith(LOST), err)

class BackendEndedMidStatement(ThrowawayServerCase):
    def test_fifty_terminations_all_end_with_2_and_the_message(self):
        # Statements short and long, so the termination meets each phase: a
        # statement being sent, running, its result being read, between two.
        script = b"".join(b"SELECT pg_sleep(0.0%d), repeat('x', 5000);\n" % (n % 3)
                          for n in range(400))
        outcomes = []
        for trial in range(50):
            proc = started_on(self.server, b"", "-q", "-o", "/dev/null")
            proc.stdin.write(script)
            proc.stdin.close()
            time.sleep(0.05 + (trial % 10) * 0.02)
            kelmj_on(self.server, "-c", "SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                                        " WHERE query LIKE 'SELECT pg_sleep%' AND pid <> pg_backend_pid()")
            err = proc.stderr.read()
            proc.wait(timeout=60)
            outcomes.append((proc.returncode, err.endswith(LOST), err[-300:]))
        self.assertEqual([o for o in outcomes if o[:2] != (2, True)], [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
