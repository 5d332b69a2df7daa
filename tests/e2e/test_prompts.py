"""Prompts and line editing at the console, under a pseudo-terminal."""

import os
import re
import select
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kelmtest  # noqa: E402
from kelmtest import PtySession, sjis  # noqa: E402

PLAIN_USER = os.environ.get("KELM_TEST_PLAIN_USER", "kelm_plain")
UP_ARROW = b"\x1b[A"


def console_env(**extra):
    # Results go straight to the terminal rather than through "more".
    return kelmtest.base_env(TERM="dumb", PAGER="cat", **extra)


def session(*options, user=None, env=None):
    args = kelmtest.connect_args(user=user) + ["-X", *options]
    return PtySession(args, env=env or console_env(), connect=False)


class PromptTest(unittest.TestCase):
    def expect_prompt(self, pty, prompt, timeout=20):
        """Waits for the prompt at the start of a line (not inside the editor's
        redisplay of a typed line), then forgets the output up to it."""
        pattern = re.compile(rb"(?:^|\n)" + re.escape(prompt))
        deadline = time.monotonic() + timeout
        while not (match := pattern.search(pty.buffer)):
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                self.fail(f"{prompt!r} not seen; got {pty.buffer!r}")
            ready, _, _ = select.select([pty.fd], [], [], remaining)
            if ready:
                try:
                    chunk = os.read(pty.fd, 4096)
                except OSError:  # the terminal's other side has closed
                    chunk = b""
                if not chunk:
                    self.fail(f"{prompt!r} not seen before EOF; got {pty.buffer!r}")
                pty.buffer += chunk
        seen = pty.buffer[:match.end()]
        pty.buffer = pty.buffer[match.end():]
        return seen

    def quit(self, pty):
        pty.send(b"\\q\n")
        _, code = pty.finish()
        self.assertEqual(code, 0)

    def test_transaction_state_in_the_prompts(self):
        # %x: empty when idle, "*" in a transaction block, "!" in a failed one.
        pty = session("-n")
        self.expect_prompt(pty, b"kelmtest=# ")
        pty.send(b"\\set PROMPT1 '[%x]%R '\n\\set PROMPT2 '<%x>%R '\n")
        self.expect_prompt(pty, b"[]= ")
        pty.send(b"BEGIN;\n")
        self.expect_prompt(pty, b"[*]= ")
        pty.send(b"SELECT\n")
        self.expect_prompt(pty, b"<*>- ")
        pty.send(b"1/0;\n")
        self.expect_prompt(pty, b"[!]= ")
        pty.send(b"ROLLBACK;\n")
        self.expect_prompt(pty, b"[]= ")
        self.quit(pty)

    def test_default_prompts_follow_the_statement(self):
        for options in ([], ["-n"]):
            with self.subTest(options=options):
                pty = session(*options, user=PLAIN_USER)
                self.expect_prompt(pty, b"kelmtest=> ")
                steps = [
                    (b"SELECT\n", b"kelmtest-> "),
                    (b"'a\n", b"kelmtest'> "),
                    (b"b' AS x, (\n", b"kelmtest(> "),
                    (b"1) AS y;\n", b"kelmtest=> "),
                ]
                for typed, prompt in steps:
                    pty.send(typed)
                    self.expect_prompt(pty, prompt)
                self.quit(pty)

    def test_dollar_quote_prompt_shows_dollar(self):
        pty = session(user=PLAIN_USER)
        self.expect_prompt(pty, b"kelmtest=> ")
        steps = [(b"SELECT $body$ a;\n", b"kelmtest$> "), (b"'b\n", b"kelmtest$> "),
                 (b"$body$ AS v;\n", b"kelmtest=> ")]
        for typed, prompt in steps:
            pty.send(typed)
            seen = self.expect_prompt(pty, prompt)
        # The value's lines stand in its cell, a "+" where it goes on.
        self.assertIn(b"  a;+\r\n 'b +\r\n \r\n", seen)
        self.quit(pty)

    def test_atomic_body_prompt_shows_b_until_its_end(self):
        pty = session(user=PLAIN_USER)
        self.expect_prompt(pty, b"kelmtest=> ")
        steps = [(b"CREATE FUNCTION pg_temp.p() RETURNS int LANGUAGE sql\n", b"kelmtest-> "),
                 (b"BEGIN ATOMIC\n", b"kelmtestB> "),
                 (b"SELECT CASE WHEN true THEN 1 END;\n", b"kelmtestB> "),
                 (b"END;\n", b"kelmtest=> ")]
        for typed, prompt in steps:
            pty.send(typed)
            seen = self.expect_prompt(pty, prompt)
        self.assertIn(b"CREATE FUNCTION", seen)
        self.quit(pty)

    def test_a_branch_not_taken_shows_at_and_runs_nothing(self):
        pty = session(user=PLAIN_USER)
        self.expect_prompt(pty, b"kelmtest=> ")
        steps = [(b"\\if false\n", b"kelmtest@> "), (b"SELECT 'not run';\n", b"kelmtest@> "),
                 (b"\\else\n", b"kelmtest=> "), (b"SELECT 'run' AS x;\n", b"kelmtest=> ")]
        seen = b""
        for typed, prompt in steps:
            pty.send(typed)
            seen += self.expect_prompt(pty, prompt)
        self.assertIn(sjis("実行しない \\if 分岐の中なので"), seen)
        self.assertNotIn(b"not run\r\n", seen)
        self.assertIn(b" run\r\n", seen)
        pty.send(b"\\endif\n")
        self.expect_prompt(pty, b"kelmtest=> ")
        self.quit(pty)

    def test_superuser_sees_hash(self):
        pty = session()
        self.expect_prompt(pty, b"kelmtest=# ")
        pty.send(b"SELECT (\n")
        self.expect_prompt(pty, b"kelmtest(# ")
        pty.send(b");\n")
        self.expect_prompt(pty, b"kelmtest=# ")
        self.quit(pty)

    def test_single_line_mode_shows_caret(self):
        pty = session("-S", user=PLAIN_USER)
        self.expect_prompt(pty, b"kelmtest^> ")
        pty.send(b"SELECT 1\n")
        seen = self.expect_prompt(pty, b"kelmtest^> ")
        self.assertIn(b"1", seen)
        self.quit(pty)

    def test_connection_escapes(self):
        for env_database, home in ((True, b"~"), (False, b"kelmtest")):
            with self.subTest(PGDATABASE=env_database):
                env = console_env()
                if not env_database:
                    env.pop("PGDATABASE", None)
                pty = session(user=PLAIN_USER, env=env)
                self.expect_prompt(pty, b"kelmtest=> ")
                pty.send(b"\\set PROMPT1 '[%n@%/:%>|%M|%~|%:PORT:]%R%# '\n")
                port = os.environ["PGPORT"].encode()
                expected = (b"[" + PLAIN_USER.encode() + b"@kelmtest:" + port + b"||" + home +
                            b"|" + port + b"]=> ")
                self.expect_prompt(pty, expected)
                self.quit(pty)

    def test_up_arrow_recalls_an_earlier_line(self):
        pty = session(user=PLAIN_USER)
        self.expect_prompt(pty, b"kelmtest=> ")
        pty.send(b"SELECT 'recall' || 'me' AS r;\n")
        seen = self.expect_prompt(pty, b"kelmtest=> ")
        self.assertEqual(seen.count(b"recallme"), 1)
        pty.send(b"SELECT 'other';\n")
        self.expect_prompt(pty, b"kelmtest=> ")
        pty.send(UP_ARROW + UP_ARROW + b"\n")
        seen = self.expect_prompt(pty, b"kelmtest=> ")
        self.assertEqual(seen.count(b"recallme"), 1)
        self.quit(pty)

    def test_without_line_editing_keys_are_text(self):
        pty = session("-n", user=PLAIN_USER)
        self.expect_prompt(pty, b"kelmtest=> ")
        pty.send(b"SELECT 'once';\n")
        self.expect_prompt(pty, b"kelmtest=> ")
        pty.send(UP_ARROW + b"\n")
        # The escape bytes became statement text.
        self.expect_prompt(pty, b"kelmtest-> ")
        self.quit(pty)

    def test_shift_jis_passes_through_the_line_editor(self):
        pty = session(user=PLAIN_USER)
        self.expect_prompt(pty, b"kelmtest=> ")
        pty.send(b"\\set PROMPT1 '" + sjis("表ソ") + b"%R '\n")
        self.expect_prompt(pty, sjis("表ソ") + b"= ")
        pty.send(b"SELECT length('" + sjis("表ソ") + b"') AS n;\n")
        seen = self.expect_prompt(pty, sjis("表ソ") + b"= ")
        self.assertRegex(seen, re.compile(rb"\r\n +2\r\n"))
        self.quit(pty)


class PipedLineTest(unittest.TestCase):
    """Lines read from a pipe: any length, NUL bytes dropped with a word."""

    def test_a_line_of_megabytes_is_read_whole(self):
        text = b"x" * (3 << 20)
        out, err, code = kelmtest.run(["-X", "-A", "-t"],
                                      stdin=b"SELECT length('" + text + b"');\n")
        self.assertEqual((out, err, code), (b"3145728\n", b"", 0))

    def test_nul_bytes_are_dropped(self):
        out, err, code = kelmtest.run(["-X", "-A", "-t"], stdin=b"SELECT 'a\0b';\nSELECT 'c';\n")
        self.assertEqual(out, b"ab\nc\n")
        self.assertIn(sjis("入力行の NUL 文字を無視しました。"), err)
        self.assertEqual(code, 0)

    def test_nul_message_names_its_script_line(self):
        with tempfile.TemporaryDirectory() as folder:
            script = os.path.join(folder, "nul.sql")
            with open(script, "wb") as f:
                f.write(b"SELECT 'a\0b';\nSELECT 'c';\nSELECT 'd\0';\n")
            out, err, code = kelmtest.run(["-X", "-A", "-t", "-f", script])
        message = sjis("入力行の NUL 文字を無視しました。\n")
        prefix = ("kelmj:" + script + ":").encode()
        self.assertEqual(out, b"ab\nc\nd\n")
        self.assertEqual(err, prefix + b"1: " + message + prefix + b"3: " + message)
        self.assertEqual(code, 0)


if __name__ == "__main__":
    kelmtest.main()
