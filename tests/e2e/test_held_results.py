"""Results held back: a script's statements that answer at once leave their
output in the buffer for the next ones to take along (a block a time instead of
a write each). Whatever is held is still seen in time -- before a statement that
takes its time, before a line that has not come yet -- and in order with
standard error when both go to one file, and it survives a signal that ends
the run. Against the real server, through pipes and files."""

import array
import fcntl
import os
import select
import shutil
import signal
import subprocess
import tempfile
import termios
import time
import unittest

from kelmtest import KELMJ, base_env, connect_args, main, write_file

# The statement that takes its time; the test ends it (Ctrl-C cancels it).
SLOW = b"SELECT pg_sleep(120);"
# How long a result may take to be seen; far less than SLOW sleeps, far more
# than a loaded machine needs.
PATIENCE = 60


def table(value):
    """The aligned table of one row of a number in column a, its title centred."""
    left = (len(value) - 1) // 2
    title = b" " * left + b"a" + b" " * (len(value) - 1 - left)
    return (b" " + title + b" \n" + b"-" * (len(value) + 2) + b"\n " + value
            + b"\n(1 row)\n\n")


class SeenInTime(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="kelm-held-")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def start(self, args):
        return subprocess.Popen([KELMJ, *connect_args(), "-X", *args], stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=base_env(),
                                start_new_session=True)

    def read_until(self, proc, expected):
        """What the pipe gave until it holds the expected bytes, or the patience ran out."""
        seen = b""
        deadline = time.monotonic() + PATIENCE
        while expected not in seen and time.monotonic() < deadline:
            ready, _, _ = select.select([proc.stdout], [], [], deadline - time.monotonic())
            if not ready:
                break
            chunk = os.read(proc.stdout.fileno(), 65536)
            if not chunk:
                break
            seen += chunk
        return seen

    def end(self, proc):
        # Ctrl-C outside an interactive run cancels the running statement and ends the run.
        proc.send_signal(signal.SIGINT)
        proc.communicate(timeout=PATIENCE)

    def test_results_come_before_a_statement_that_takes_its_time(self):
        # The first result proves the stream writable; the second is the one held.
        two = b"SELECT 1 AS a;\nSELECT 2 AS a;\n"
        cases = [
            ("lines of a script", two + SLOW + b"\n"),
            ("one line", b"SELECT 1 AS a; SELECT 2 AS a; " + SLOW + b"\n"),
            ("a later result of one query", two + b"SELECT 3 AS a \\; " + SLOW + b"\n"),
            ("\\gexec cells", b"SELECT x FROM (VALUES (1, 'SELECT 1 AS a'), (2, 'SELECT 2 AS a'),"
                              b" (3, 'SELECT pg_sleep(120)')) AS v(n, x) ORDER BY n \\gexec\n"),
        ]
        for name, script in cases:
            with self.subTest(name):
                proc = self.start(["-f", write_file(self.folder, "slow.sql", script)])
                seen = self.read_until(proc, table(b"2"))
                self.end(proc)
                self.assertEqual(seen, table(b"1") + table(b"2"))

    def test_results_written_to_a_file_come_before_a_statement_that_takes_its_time(self):
        target = os.path.join(self.folder, "out.txt")
        script = f"\\o {target}\nSELECT 1 AS a;\nSELECT 2 AS a;\n".encode() + SLOW + b"\n"
        proc = self.start(["-f", write_file(self.folder, "to_file.sql", script)])
        deadline = time.monotonic() + PATIENCE
        written = b""
        while written != table(b"1") + table(b"2") and time.monotonic() < deadline:
            time.sleep(0.05)
            with open(target, "rb") as f:
                written = f.read()
        self.end(proc)
        self.assertEqual(written, table(b"1") + table(b"2"))

    def test_results_come_before_a_line_that_has_not_come_yet(self):
        proc = self.start([])
        proc.stdin.write(b"SELECT 1 AS a;\nSELECT 2 AS a;\n")
        proc.stdin.flush()
        seen = self.read_until(proc, table(b"2"))
        proc.stdin.write(b"SELECT 3 AS a;\n")
        out, err = proc.communicate(timeout=PATIENCE)
        self.assertEqual((seen, out, err, proc.returncode),
                         (table(b"1") + table(b"2"), table(b"3"), b"", 0))


class OrderWithStandardError(unittest.TestCase):
    def test_messages_and_results_keep_their_order_in_one_file(self):
        script = (b"SELECT 1 AS a;\nSELECT 2 AS a;\nSELECT 1/0;\nSELECT 3 AS a;\n"
                  b"DO $$ BEGIN RAISE NOTICE 'noticed'; END $$;\nSELECT 4 AS a;\n"
                  b"\\warn warned\nSELECT 5 AS a;\n\\d no_such_relation\nSELECT 6 AS a;\n"
                  b"SELECT x FROM (VALUES (1, 'SELECT 7 AS a'), (2, 'SELECT 1/0'),"
                  b" (3, 'SELECT 8 AS a')) AS v(n, x) ORDER BY n \\gexec\n")
        with tempfile.TemporaryDirectory(prefix="kelm-held-") as folder:
            path = write_file(folder, "order.sql", script)
            both = os.path.join(folder, "both.txt")
            with open(both, "wb") as f:
                code = subprocess.run([KELMJ, *connect_args(), "-X", "-f", path], stdout=f,
                                      stderr=f, env=base_env(), timeout=PATIENCE,
                                      start_new_session=True).returncode
            with open(both, "rb") as f:
                written = f.read()
        at = f"{os.path.basename(KELMJ)}:{path}:".encode()
        zero = b"ERROR:  division by zero\n"
        self.assertEqual((written, code), (
            table(b"1") + table(b"2") + at + b"3: " + zero + table(b"3")
            + at + b"5: NOTICE:  noticed\nDO\n" + table(b"4") + b"warned\n" + table(b"5")
            + b'"no_such_relation" ' + "という名前のリレーションはありません。\n".encode("cp932")
            + table(b"6") + table(b"7") + at + b"11: " + zero + table(b"8"), 0))


class EndingSignals(unittest.TestCase):
    def test_a_signal_that_ends_the_run_leaves_whole_results_behind(self):
        # Many cells answering at once: what they printed is held most of the
        # time, and must be written, not lost, when the run is ended.
        script = b"SELECT 'SELECT ' || n || ' AS a' FROM generate_series(1, 1000000) AS n \\gexec\n"
        for ending in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(ending.name), tempfile.TemporaryDirectory(prefix="kelm-held-") as folder:
                path = write_file(folder, "cells.sql", script)
                target = os.path.join(folder, "out.txt")
                with open(target, "wb") as f:
                    proc = subprocess.Popen([KELMJ, *connect_args(), "-X", "-f", path], stdout=f,
                                            stderr=subprocess.DEVNULL, env=base_env(),
                                            start_new_session=True)
                    deadline = time.monotonic() + PATIENCE
                    while os.path.getsize(target) < 200000 and time.monotonic() < deadline:
                        time.sleep(0.02)
                    proc.send_signal(ending)
                    proc.wait(timeout=PATIENCE)
                with open(target, "rb") as f:
                    written = f.read()
                self.assertEqual(proc.returncode, -ending)
                results = written.split(b"\n\n")
                self.assertEqual(results[-1], b"")  # no result cut short
                for n, result in enumerate(results[:-1], start=1):
                    self.assertEqual(result + b"\n\n", table(str(n).encode()))

    def test_a_signal_ends_a_run_whose_held_write_is_stuck(self):
        # The reader of the pipe stops reading: the write of what is held
        # cannot end, and the signal that waited for it ends the run anyway.
        script = b"SELECT 'SELECT ' || n || ' AS a' FROM generate_series(1, 1000000) AS n \\gexec\n"
        with tempfile.TemporaryDirectory(prefix="kelm-held-") as folder:
            path = write_file(folder, "cells.sql", script)
            reader, writer = os.pipe()
            proc = subprocess.Popen([KELMJ, *connect_args(), "-X", "-f", path], stdout=writer,
                                    stderr=subprocess.DEVNULL, env=base_env(),
                                    start_new_session=True)
            os.close(writer)
            try:
                deadline = time.monotonic() + PATIENCE
                while self.unread(reader) < 32768 and time.monotonic() < deadline:
                    time.sleep(0.02)
                time.sleep(0.2)  # the pipe is full: the next write blocks
                proc.send_signal(signal.SIGTERM)
                code = proc.wait(timeout=PATIENCE)
            finally:
                if proc.poll() is None:
                    proc.kill()
                    proc.wait()
                os.close(reader)
        self.assertEqual(code, -signal.SIGTERM)

    @staticmethod
    def unread(descriptor):
        waiting = array.array("i", [0])
        fcntl.ioctl(descriptor, termios.FIONREAD, waiting)
        return waiting[0]


if __name__ == "__main__":
    main()
