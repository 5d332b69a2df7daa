"""The history kept from one run to the next, under a pseudo-terminal."""

import os
import stat
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kelmtest  # noqa: E402
from kelmtest import DB, PtySession, run, sjis  # noqa: E402

UP_ARROW = b"\x1b[A"
PW_USER = os.environ.get("KELM_TEST_PW_USER", "kelm_pw")
PASSWORD = os.environ.get("KELM_TEST_PASSWORD", "")


class History(unittest.TestCase):
    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="kelm_history_")
        self.history = os.path.join(self.home, ".kelmj_history")

    def start(self, *options):
        env = kelmtest.base_env(TERM="dumb", PAGER="cat", HOME=self.home)
        session = PtySession(["-X", "-q", *options], env=env)
        session.read_until(DB.encode() + b"=# ")
        return session

    def type_line(self, session, typed, expected):
        session.buffer = b""
        session.send(typed + b"\r")
        return session.read_until(expected)

    def finish(self, session, ending=b"\\q\r"):
        session.send(ending)
        self.assertEqual(session.finish()[1], 0)

    def stored(self):
        with open(self.history, "rb") as f:
            return f.read()

    def test_written_at_the_end_and_reread_by_the_next_start(self):
        session = self.start()
        self.type_line(session, b"SELECT 1 AS first;", b"(1 row)")
        self.type_line(session, b"SELECT", DB.encode() + b"-# ")
        self.type_line(session, b"2 AS second;", b"(1 row)")
        self.finish(session)
        # The statement typed over two lines is one entry.
        self.assertEqual(self.stored(), b"SELECT 1 AS first;\nSELECT\x012 AS second;\n\\q\n")
        self.assertEqual(stat.S_IMODE(os.stat(self.history).st_mode), 0o600)

        session = self.start()
        session.buffer = b""
        session.send(UP_ARROW + UP_ARROW + b"\r")
        shown = session.read_until(b"(1 row)\r\n\r\n" + DB.encode() + b"=# ")
        self.assertIn(b" second ", shown)
        time.sleep(0.3)
        # The end of input writes the history too.
        self.finish(session, b"\x04")
        self.assertTrue(self.stored().endswith(b"\\q\nSELECT\x012 AS second;\n"), self.stored())

    def test_histfile_and_histsize(self):
        other = os.path.join(self.home, "other_history")
        session = self.start("-v", f"HISTFILE={other}", "-v", "HISTSIZE=2")
        for number in (1, 2, 3):
            self.type_line(session, f"SELECT {number} AS n;".encode(), b"(1 row)")
        self.finish(session)
        with open(other, "rb") as f:
            self.assertEqual(f.read(), b"SELECT 3 AS n;\n\\q\n")
        self.assertFalse(os.path.exists(self.history))

    def test_show_and_write_the_history(self):
        target = os.path.join(self.home, "saved")
        session = self.start()
        self.type_line(session, b"SELECT", DB.encode() + b"-# ")
        self.type_line(session, sjis("'表' AS x;"), b"(1 row)")
        shown = self.type_line(session, b"\\s", sjis("'表' AS x;") + b"\r\n")
        self.assertIn(b"\\s\r\nSELECT\r\n" + sjis("'表' AS x;") + b"\r\n", shown)
        session.read_until(DB.encode() + b"=# ")
        # The message is not for -q.
        session.send(b"\\unset QUIET\r")
        session.read_until(DB.encode() + b"=# ")
        shown = self.type_line(session, f"\\s {target}".encode(), "書き込みました。".encode("cp932"))
        self.finish(session)
        self.assertIn(sjis(f"{target} にコマンド履歴を書き込みました。"), shown)
        with open(target, "rb") as f:
            self.assertEqual(f.read(), b"SELECT\n" + sjis("'表' AS x;") + b"\n\\s\n\\unset QUIET\n")

    def test_nothing_typed_at_a_password_question_is_stored(self):
        session = self.start()
        self.type_line(session, f"\\c - {PW_USER}".encode(), b"Password: ")
        session.send(PASSWORD.encode() + b"\r")
        session.read_until(DB.encode() + b"=> ")
        self.finish(session)
        self.assertNotIn(PASSWORD.encode(), self.stored())
        self.assertIn(f"\\c - {PW_USER}".encode(), self.stored())

    def test_without_line_editing_there_is_no_history(self):
        session = self.start("-n")
        self.type_line(session, b"SELECT 1 AS first;", b"(1 row)")
        shown = self.type_line(session, b"\\s", sjis("ありません。"))
        self.assertIn(sjis("\\s: 行編集を使っていないので、コマンド履歴はありません。"), shown)
        self.finish(session)
        self.assertFalse(os.path.exists(self.history))


if __name__ == "__main__":
    kelmtest.main()
