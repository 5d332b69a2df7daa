"""The history kept from one run to the next, under a pseudo-terminal."""

import os
import re
import resource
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
        if ending == b"\x04":
            time.sleep(0.3)  # the line editor takes the key only once it waits for one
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

    def test_a_planted_link_or_a_file_others_may_write_is_left_untouched(self):
        target = os.path.join(self.home, "someone_elses")
        cases = [("link", lambda path: os.symlink(target, path)),
                 ("0666", lambda path: (open(path, "wb").write(b"SELECT 'theirs';\n"),
                                        os.chmod(path, 0o666)))]
        if os.geteuid() == 0:
            cases.append(("another account's", lambda path: (
                open(path, "wb").write(b"SELECT 'theirs';\n"), os.chown(path, 65534, 65534))))
        for name, plant in cases:
            with self.subTest(name):
                with open(target, "wb") as f:
                    f.write(b"SELECT 'theirs';\n")
                path = os.path.join(self.home, f"planted_{len(name)}")
                plant(path)
                before = os.lstat(path), open(path, "rb").read()
                session = self.start("-v", f"HISTFILE={path}")
                warning = session.buffer
                self.type_line(session, b"ALTER ROLE kelm_nobody PASSWORD 'y';", DB.encode() + b"=# ")
                self.finish(session)
                self.assertEqual(warning.count(sjis("のファイル")), 1, warning)
                self.assertNotIn(sjis("コマンド履歴"), session.buffer)  # nothing more at the end
                after = os.lstat(path), open(path, "rb").read()
                self.assertEqual((after[0].st_mode, after[0].st_uid, after[1]),
                                 (before[0].st_mode, before[0].st_uid, before[1]))
                self.assertEqual(open(target, "rb").read(), b"SELECT 'theirs';\n")

    def test_two_sessions_keep_both_their_entries(self):
        first, second = self.start(), self.start()
        self.type_line(first, b"SELECT 'first' AS s;", b"(1 row)")
        self.type_line(second, b"SELECT 'second' AS s;", b"(1 row)")
        self.finish(first, b"\x04")
        self.finish(second, b"\x04")
        self.assertEqual(self.stored(), b"SELECT 'first' AS s;\nSELECT 'second' AS s;\n")

    def test_passwords_stay_in_recall_but_never_reach_the_file(self):
        session = self.start("-v", "HISTCONTROL=ignoreboth")
        secrets = [b"ALTER ROLE kelm_nobody PASSWORD 'y';", b"create user kelm_nobody password 'y';",
                   b'\\c "dbname=' + DB.encode() + b' password=sekrit"',
                   b"\\connect postgresql://u:sekrit@/" + DB.encode()]
        for line in secrets:
            self.type_line(session, line, b"# ")
        # ignorespace and ignoredups: neither is kept.
        self.type_line(session, b" SELECT 'hidden' AS h;", b"(1 row)")
        self.type_line(session, b"SELECT 6 AS n;", b"(1 row)")
        self.type_line(session, b"SELECT 6 AS n;", b"(1 row)")
        shown = self.type_line(session, b"\\s", b"SELECT 6 AS n;\r\n" + DB.encode() + b"=# ")
        self.assertEqual(shown.count(b"SELECT 6 AS n;"), 1, shown)
        self.assertNotIn(b"hidden", shown)
        self.finish(session, b"\x04")
        for line in secrets:
            self.assertIn(line + b"\r\n", shown)
        self.assertEqual(self.stored(), b"SELECT 6 AS n;\n\\s\n")

    def test_a_utf8_history_is_never_changed_by_a_session_that_only_reads_it(self):
        text = "SELECT '表' AS x;\nSELECT 'ü';\n".encode("utf-8")
        with open(self.history, "wb") as f:
            f.write(text)
        os.chmod(self.history, 0o600)
        self.finish(self.start(), b"\x04")
        self.assertEqual(self.stored(), text)
        # A session that types something adds it after those bytes, unchanged.
        session = self.start()
        self.type_line(session, b"SELECT 1 AS one;", b"(1 row)")
        self.finish(session, b"\x04")
        self.assertEqual(self.stored(), text + b"SELECT 1 AS one;\n")

    def long_history(self, charset, count=40):
        """A history file of long entries (about 2 KB each, Japanese in a
        literal), in the charset given; entry n shows marker_n."""
        with open(self.history, "wb") as f:
            for n in range(count):
                entry = f"SELECT 'marker_{n}' AS m, length('{'顧客の名前と住所 ' * 90}') AS n;\n"
                f.write(entry.encode(charset))
        os.chmod(self.history, 0o600)

    def start_on_utf8_terminal(self, *options):
        env = kelmtest.base_env(TERM="dumb", PAGER="cat", HOME=self.home, LANG="C.UTF-8",
                                LC_ALL="C.UTF-8")
        del env["KELM_CONSOLE_CONVERSION"]
        session = PtySession(["-X", "-q", *options], env=env)
        session.read_until(DB.encode() + b"=# ")
        return session

    def test_the_first_recall_and_a_search_reach_the_files_long_entries(self):
        # The file's bytes are Shift_JIS to kelmj, shown in the terminal's UTF-8:
        # a Shift_JIS file's entries come back as they were typed, a UTF-8 one's
        # as those bytes read as Shift_JIS.
        for charset in ("cp932", "utf-8"):
            with self.subTest(charset):
                self.long_history(charset)
                before = self.stored()
                session = self.start_on_utf8_terminal()
                shown = self.type_line(session, UP_ARROW, b"(1 row)")
                self.assertIn(b" marker_39 ", shown)
                if charset == "cp932":
                    self.assertIn(b" 810\r\n", shown)  # every character arrived
                # Ctrl-R is the terminal's own key until the editor holds the terminal.
                session.read_until(DB.encode() + b"=# ")
                shown = self.type_line(session, b"\x12marker_7", b"(1 row)")
                self.assertIn(b" marker_7 ", shown)
                self.finish(session, b"\x04")
                self.assertTrue(self.stored().startswith(before))

    def test_entries_typed_before_the_first_recall_come_after_the_files(self):
        self.long_history("cp932")
        session = self.start_on_utf8_terminal("-v", "HISTSIZE=5")
        self.type_line(session, b"SELECT 'typed' AS t;", b"(1 row)")
        session.read_until(DB.encode() + b"=# ")
        # \s is the first to want the entries: the last five (HISTSIZE), the
        # file's before this session's.
        shown = self.type_line(session, b"\\s", b"AS t;\r\n" + DB.encode() + b"=# ")
        self.assertEqual(re.findall(rb"'(marker_\d+|typed)'", shown),
                         [b"marker_36", b"marker_37", b"marker_38", b"marker_39", b"typed"])
        # The recall list has the same order: \s, the typed one, then the file's last.
        shown = self.type_line(session, UP_ARROW * 3, b"(1 row)")
        self.assertIn(b" marker_39 ", shown)
        self.finish(session, b"\x04")

    def test_a_failed_write_is_reported(self):
        with open(self.history, "wb") as f:
            f.write(b"SELECT 0;\n")
        os.chmod(self.history, 0o600)
        env = kelmtest.base_env(TERM="dumb", PAGER="cat", HOME=self.home)
        # No room beyond the file's size: the append fails (EFBIG, the signal ignored).
        session = PtySession(["-X", "-q"], env=env)
        session.read_until(DB.encode() + b"=# ")
        resource.prlimit(session.pid, resource.RLIMIT_FSIZE, (10, 10))
        self.type_line(session, b"SELECT 1 AS one;", b"(1 row)")
        self.finish(session, b"\x04")
        self.assertIn(sjis("コマンド履歴を ") + self.history.encode() + sjis(" に書き込めません"),
                      session.buffer)
        self.assertEqual(self.stored(), b"SELECT 0;\n")


if __name__ == "__main__":
    kelmtest.main()
