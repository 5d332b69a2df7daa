"""The input loop: statements split at top-level semicolons, variables,
backslash commands on a line, nested scripts, exit codes and bad input.
Scripts run both piped to standard input and with -f."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kelmtest  # noqa: E402
from kelmtest import PtySession, run, sjis  # noqa: E402

PROGRAM = os.path.basename(kelmtest.KELMJ)
PLAIN_USER = os.environ.get("KELM_TEST_PLAIN_USER", "kelm_plain")
LOST = sjis("サーバへの接続が失われました。\n")


class ScriptTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="kelm-input-loop-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def script_file(self, name, script):
        path = os.path.join(self.folder, name)
        with open(path, "wb") as f:
            f.write(script)
        return path

    def run_both_ways(self, script, *options):
        """Runs the script piped and with -f, rows bare and unaligned; yields each outcome."""
        base = ["-X", "-A", "-t", "-q", *options]
        path = self.script_file("script.sql", script)
        for way, args, stdin in (("piped", base, script), ("-f", base + ["-f", path], b"")):
            with self.subTest(way=way):
                yield run(args, stdin=stdin)

    def expect_both_ways(self, script, out, code=0, err=b"", *options):
        for got_out, got_err, got_code in self.run_both_ways(script, *options):
            self.assertEqual(got_out, out)
            self.assertEqual(got_code, code, got_err)
            if err is not None:
                self.assertEqual(got_err, err)


class Splitting(ScriptTest):
    def test_statements_end_only_at_top_level_semicolons(self):
        script = b"""SELECT 'one'; SELECT 'two';
SELECT 'a;b' AS "c;d";
SELECT /* ; 'x' /* nested ; */ ; */ 'comment';
SELECT 'it''s;', 'back\\\\';
CREATE TEMP TABLE il_src (x int); CREATE TEMP TABLE il_log (x int);
CREATE RULE il_rule AS ON INSERT TO il_src
  DO ALSO (INSERT INTO il_log VALUES (1); INSERT INTO il_log VALUES (2));
INSERT INTO il_src VALUES (0);
SELECT count(*) FROM il_log;
SELECT 'cut' -- ; SELECT 'never';
, 'kept';
"""
        self.expect_both_ways(script, b"one\ntwo\na;b\ncomment\nit's;|back\\\\\n2\ncut|kept\n")

    def test_dash_comment_is_never_sent(self):
        # -e shows each statement as it goes to the server.
        script = b"SELECT 1 -- gone; SELECT 2;\n;\n"
        self.expect_both_ways(script, b"SELECT 1 \n1\n", 0, b"", "-e")

    def test_variables_are_substituted_outside_quotes(self):
        script = b"""\\set n 42
\\set tab pg_database
SELECT :n, :n::text || 'x', ':n', 3\\::int, :nosuch_il;
SELECT count(*) > 0 FROM :tab;
\\set q 'SELECT 5; SELECT 6'
:q;
"""
        for out, err, code in self.run_both_ways(script):
            # :nosuch_il stays as typed, so the server sees it.
            self.assertIn(b'syntax error at or near ":"', err)
            self.assertEqual(out, b"t\n5\n6\n")
        self.expect_both_ways(script.replace(b", :nosuch_il", b""), b"42|42x|:n|3\nt\n5\n6\n")

    def test_backslash_g_sends_the_buffer_or_repeats_the_last_statement(self):
        script = b"SELECT 'g1' \\g\n\\g\nSELECT 'g2';\n\\g\n\\echo a \\\\ SELECT 'after double backslash';\n"
        self.expect_both_ways(script, b"g1\ng1\ng2\ng2\na\nafter double backslash\n")

    def test_single_line_mode_sends_every_line(self):
        self.expect_both_ways(b"SELECT 'a'\nSELECT 'b'\n", b"a\nb\n", 0, b"", "-S")
        # Even a line that leaves a quote open goes alone.
        for out, err, code in self.run_both_ways(b"SELECT 'a\nb' AS v;\n", "-S"):
            self.assertEqual((out, code), (b"", 0))
            self.assertEqual(err.count(b"ERROR:"), 2, err)

    def test_last_statement_without_semicolon_is_sent_at_the_end(self):
        self.expect_both_ways(b"SELECT 'a';\nSELECT\n'last'", b"a\nlast\n")
        self.expect_both_ways(b"SELECT 'pending' \\q\nSELECT 'b';\n", b"pending\n")


class NestedScripts(ScriptTest):
    def test_included_script_reports_its_own_position(self):
        inner = self.script_file("inner.sql", b"SELECT 'inner';\nSELECT il_no_inner;\n")
        outer_script = (b"SELECT 'pending',\n\\i " + inner.encode() +
                        b"\n'x';\n\nSELECT il_no_outer;\n")
        outer = self.script_file("outer.sql", outer_script)
        out, err, code = run(["-X", "-A", "-t", "-q", "-f", outer])
        self.assertEqual(code, 0, err)
        # The outer statement goes on around the included one.
        self.assertEqual(out, b"inner\npending|x\n")
        lines = err.splitlines()
        self.assertTrue(lines[0].startswith(f"{PROGRAM}:{inner}:2: ERROR:".encode()), err)
        outer_errors = [line for line in lines if b"il_no_outer" in line and b"ERROR" in line]
        self.assertTrue(outer_errors[0].startswith(f"{PROGRAM}:{outer}:5: ERROR:".encode()), err)

        # Piped input has no position; the included file has.
        out, err, code = run(["-X", "-A", "-t", "-q"], stdin=outer_script)
        self.assertEqual(out, b"inner\npending|x\n")
        self.assertIn(f"{PROGRAM}:{inner}:2: ERROR:".encode(), err)
        self.assertIn(b"\nERROR:  column \"il_no_outer\"", b"\n" + err)


class ExitCodes(ScriptTest):
    def test_on_error_stop_ends_the_script_with_3(self):
        body = b"SELECT 'a';\nSELECT il_nosuch; SELECT 'same line';\nSELECT 'b'"
        self.expect_both_ways(b"\\set ON_ERROR_STOP\n" + body, b"a\n", 3, None)
        self.expect_both_ways(body, b"a\nsame line\nb\n", 0, None)
        self.expect_both_ways(b"\\set ON_ERROR_STOP\n\\il_nosuch\nSELECT 'b';\n", b"", 3, None)

    def test_terminated_backend_ends_the_script_with_2(self):
        script = b"SELECT pg_terminate_backend(pg_backend_pid());\nSELECT 'never';\n"
        for out, err, code in self.run_both_ways(script):
            self.assertEqual(code, 2)
            self.assertNotIn(b"never", out)
            self.assertIn(LOST, err)

    def test_quit_ends_the_script_with_0(self):
        self.expect_both_ways(b"SELECT 'a';\n\\q\nSELECT 'b';\n", b"a\n")


class ShiftJis(ScriptTest):
    # The second bytes of ソ (83 5C) and 表 (95 5C) are the byte of the backslash.
    def test_text_with_backslash_second_bytes_passes_untouched(self):
        script = sjis("SELECT 'ソ表' AS v;\n"
                      "SELECT 'ソ' AS ソ;\n"
                      "\\echo ソ表 'ソ表' ソ\n"
                      "\\set v '\\'表ソ\\''\n"
                      "SELECT :v;\n")
        self.expect_both_ways(script, sjis("ソ表\nソ\nソ表 ソ表 ソ\n表ソ\n"))

    def test_echo_all_shows_the_lines_as_read(self):
        script = sjis("SELECT 'ソ表';\n\\echo 表\n")
        self.expect_both_ways(script, sjis("SELECT 'ソ表';\nソ表\n\\echo 表\n表\n"), 0, b"", "-a")


class BadInput(ScriptTest):
    def test_bad_input_is_reported_and_the_next_statement_works(self):
        long_text = b"x" * (4 << 20)
        cases = [
            ("several megabytes", b"SELECT length('" + long_text + b"');\nSELECT 'next';\n", None),
            ("broken Shift_JIS", b"SELECT '\x81';\nSELECT 'next';\n", b"invalid byte sequence"),
            ("binary junk", b"\x00\x01\xff\xfe\x80\x00junk\x7f\n;\nSELECT 'next';\n", b"ERROR"),
            ("self-reference", b"\\set x ':x'\nSELECT :x;\nSELECT 'next';\n",
             sjis("変数 x の置換が 16 段を超えました")),
        ]
        for name, script, message in cases:
            with self.subTest(name):
                out, err, code = run(["-X", "-A", "-t", "-q"], stdin=script)
                self.assertEqual(code, 0, err)
                self.assertTrue(out.endswith(b"next\n"), out[-200:])
                if name == "several megabytes":
                    self.assertEqual(out, b"4194304\nnext\n")
                if message is not None:
                    self.assertIn(message, err)

    def test_backslash_at_the_end_of_a_line_stays_for_the_server(self):
        for script in (b"\\\nSELECT 'lost';\nSELECT 'next';\n",
                       b"SELECT 'lost' \\\n;\nSELECT 'next';\n",
                       b"\\p\\\nSELECT 'lost';\nSELECT 'next';\n"):
            with self.subTest(script=script):
                for out, err, code in self.run_both_ways(script):
                    self.assertEqual((out[-5:], code), (b"next\n", 0), err)
                    self.assertNotIn(b"lost", out)
                    self.assertIn(b'syntax error at or near "\\"', err)
                    self.assertNotIn(sjis("無効なコマンド"), err)

    def test_unterminated_quote_goes_to_the_server_at_the_end(self):
        self.expect_both_ways(b"SELECT 'ok';\nSELECT 'never closed;\n", b"ok\n", 0, None)
        for _, err, _ in self.run_both_ways(b"SELECT 'never closed;\n"):
            self.assertIn(b"unterminated quoted string", err)


SKK_DICTIONARY = "/usr/share/skk/SKK-JISYO.L"


def skk_words_with_backslash_bytes(count):
    """Headwords of Debian's SKK dictionary whose Shift_JIS form holds a 0x5C second byte."""
    words = []
    with open(SKK_DICTIONARY, "rb") as f:
        for raw in f:
            if raw.startswith(b";"):
                continue
            for candidate in raw.split(b"/")[1:-1]:
                try:
                    word = candidate.split(b";")[0].decode("euc_jp").encode("cp932")
                except (UnicodeDecodeError, UnicodeEncodeError):
                    continue
                if b"\\" in word and b"'" not in word and word not in words:
                    words.append(word)
            if len(words) >= count:
                return words
    return words


class ServerStringRules(ScriptTest):
    """Quotes are read as today's server reads them (standard_conforming_strings)."""

    def test_a_backslash_before_the_closing_quote_ends_the_literal(self):
        script = (b"CREATE TEMP TABLE keep (x int);\n"
                  b"CREATE TEMP TABLE t (a int, b text);\n"
                  b"CREATE TEMP VIEW v AS SELECT 'D:\\'::text AS p;\n"
                  b"COPY t FROM stdin;\n"
                  b"1\tit's fine; DROP TABLE keep;\n"
                  b"\\.\n"
                  b"SELECT b FROM t; SELECT count(*) FROM keep; SELECT p FROM v;\n"
                  b"select 'C:\\temp\\' as p;\n"
                  b"select 2;\n")
        self.expect_both_ways(script, b"it's fine; DROP TABLE keep;\n0\nD:\\\nC:\\temp\\\n2\n")

    def test_japanese_text_with_backslashes_keeps_its_statements_apart(self):
        words = skk_words_with_backslash_bytes(40)
        self.assertEqual(len(words), 40)
        # Each literal ends in a real backslash right before its quote.
        script = b"".join(b"SELECT '" + word + b"\\';\n" for word in words)
        self.expect_both_ways(script, b"".join(word + b"\\\n" for word in words))

    def test_standard_conforming_strings_off_keeps_the_backslash_rule(self):
        # -e shows each statement as it goes to the server. The server refuses
        # \' with a Shift_JIS client; what counts is where the statements end.
        # A SET takes effect from the next statement on, on its own line too,
        # as the server reads the statements; E'...' keeps its escapes.
        script = (b"SET standard_conforming_strings = off;\n"
                  b"SELECT 'C:\\\\temp', 'a\\'; SELECT 2';\n"
                  b"SET standard_conforming_strings = on; SELECT 'same line\\'; SELECT 'b';\n"
                  b"SELECT 'next line\\', E'\\'; c';\n")
        for out, err, code in self.run_both_ways(script, "-e"):
            self.assertEqual(out, b"SET standard_conforming_strings = off;\n"
                                  b"SELECT 'C:\\\\temp', 'a\\'; SELECT 2';\n"
                                  b"SET standard_conforming_strings = on;\n"
                                  b" SELECT 'same line\\';\nsame line\\\n"
                                  b" SELECT 'b';\nb\n"
                                  b"SELECT 'next line\\', E'\\'; c';\n")
            self.assertEqual(err.count(b"unsafe use of \\' in a string literal"), 2, err)


class DollarQuotes(ScriptTest):
    def test_bodies_hold_semicolons_comments_commands_and_other_tags(self):
        script = sjis("""\\set v 'substituted'
CREATE FUNCTION pg_temp.f(n int) RETURNS text LANGUAGE plpgsql AS $fn$
BEGIN
  -- 数えます; it's a comment
  /* a ; comment
\\echo never run :v
  */ RETURN 'n=' || n || ';' || $$ $x$ ; $$ || ':v;';
END
$fn$;
SELECT pg_temp.f(3);
SELECT $1 || $$;$$, :v;
""")
        for out, err, code in self.run_both_ways(script):
            self.assertEqual(code, 0, err)
            self.assertEqual(out, sjis("n=3; $x$ ; :v;\n"))
            # $1 is a parameter, not a tag: the last statement reaches the server whole.
            self.assertIn(b"there is no parameter $1", err)
        self.expect_both_ways(sjis("SELECT $$a;b$$, $表$ソ;$表$, $tag$ :v $tag$;\n"),
                              sjis("a;b|ソ;| :v \n"))


class WindowsLineEnds(ScriptTest):
    def test_carriage_return_before_line_feed_is_dropped(self):
        script = (b"\\set v '\\'x\\''\r\n"
                  b"SELECT :v = 'x', 'two\r\nlines' = E'two\\nlines', length('a\rb');\r\n"
                  b"\\echo done\r\n"
                  b"SELECT $$\r\n$$ = E'\\n'\r\n")
        self.expect_both_ways(script, b"t|t|3\ndone\nt\n")


class ArgumentCharacters(ScriptTest):
    def test_a_lone_lead_byte_does_not_swallow_the_closing_quote(self):
        self.expect_both_ways(b"\\echo '\x83' tail\nSELECT 'next';\n", b"\x83 tail\nnext\n")


class SubstitutionLimit(ScriptTest):
    def test_a_line_that_would_grow_too_far_is_refused(self):
        # Nine levels of eight references to a 64-byte value: 8 GiB if followed.
        lines = [b"\\set v0 " + b"x" * 64]
        for level in range(1, 10):
            lines.append(b"\\set v%d '%s'" % (level, b" ".join([b":v%d" % (level - 1)] * 8)))
        script = b"\n".join(lines) + b"\nSELECT 1; SELECT length(':v9');\nSELECT :v9;\nSELECT 'next';\n"
        for out, err, code in self.run_both_ways(script):
            self.assertEqual((out, code), (b"1\n3\nnext\n", 0), err)
            self.assertIn(sjis("変数 v0 を置換すると置換された値が 1 行で 256 MB を超えます。"), err)


def console(*options, db=None, user=None):
    args = kelmtest.connect_args(db=db, user=user) + ["-X", *options]
    env = kelmtest.base_env(TERM="dumb", PAGER="cat")
    return PtySession(args, env=env, connect=False)


def wait_for(session, marker):
    """Reads until marker and forgets what was read."""
    seen = session.read_until(marker)
    session.buffer = b""
    return seen


class Console(unittest.TestCase):
    def test_ignoreeof_counts_end_of_file_keys(self):
        hint = sjis('"\\q" で ') + PROGRAM.encode() + sjis(" を抜けます.")
        for editing in ([], ["-n"]):
            with self.subTest(options=editing):
                session = console("-v", "IGNOREEOF=2", *editing, user=PLAIN_USER)
                prompt = kelmtest.DB.encode() + b"=> "
                wait_for(session, prompt)
                for _ in range(2):
                    session.send(b"\x04")
                    self.assertIn(hint, wait_for(session, prompt))
                session.send(b"\x04")
                output, code = session.finish()
                self.assertEqual(code, 0)
                self.assertNotIn(hint, output)

    def test_ignoreeof_limit_in_c_notation(self):
        hint = sjis('"\\q" で ') + PROGRAM.encode() + sjis(" を抜けます.")
        prompt = kelmtest.DB.encode() + b"=> "
        cases = [("0x1", [], 1), ("010", [], 8), ("2x", [], 10), ("", [], 10), ("2", ["-q"], 2)]
        for value, options, limit in cases:
            with self.subTest(value=value, options=options):
                session = console("-v", f"IGNOREEOF={value}", *options, user=PLAIN_USER)
                wait_for(session, prompt)
                for _ in range(limit):
                    session.send(b"\x04")
                    self.assertEqual(hint in wait_for(session, prompt), not options)
                session.send(b"\x04")
                output, code = session.finish()
                self.assertEqual((output, code), (b"\r\n" if options else b"\\q\r\n", 0))

    def test_prompt_names_the_innermost_open_part(self):
        session = console(user=PLAIN_USER)
        wait_for(session, kelmtest.DB.encode() + b"=> ")
        steps = [(b"SELECT ((/* x\n", b"*"), (b"*/ 'a\n", b"'"), (b"b') || \"c\n", b'"'),
                 (b"\") AS e\n", b"-"), (b"\\set ON_ERROR_STOP\n", b"-"),
                 (b"; SELECT 'rest'\n", b"-"), (b"\\p\n", b"-")]
        for typed, kind in steps:
            session.send(typed)
            seen = wait_for(session, kelmtest.DB.encode() + kind + b"> ")
        # Typed input keeps what follows a failed statement for the next one.
        self.assertIn(b"\n SELECT 'rest'\r\n", seen)
        session.send(b"\\q\n")
        self.assertEqual(session.finish()[1], 0)

    def test_failed_reset_leaves_the_terminal_without_connection(self):
        database = f"il_reset_{os.getpid()}"
        _, err, code = kelmtest.sql(f"CREATE DATABASE {database} OWNER {PLAIN_USER}")
        self.assertEqual(code, 0, err)
        try:
            session = console(db=database, user=PLAIN_USER)
            wait_for(session, database.encode() + b"=> ")
            # Another session closes the database, so the reset cannot reconnect.
            _, err, code = kelmtest.sql(f"ALTER DATABASE {database} ALLOW_CONNECTIONS false")
            self.assertEqual(code, 0, err)
            session.send(b"SELECT pg_terminate_backend(pg_backend_pid());\n")
            seen = wait_for(session, b"!> ")
            self.assertIn(b"Attempting reset: Failed.", seen)
            session.send(b"SELECT 1;\n")
            seen = wait_for(session, b"!> ")
            self.assertIn(sjis("現在どのデータベースにも接続していません。"), seen)
            session.send(b"\\q\n")
            self.assertEqual(session.finish()[1], 0)
        finally:
            kelmtest.sql(f"DROP DATABASE IF EXISTS {database}")


if __name__ == "__main__":
    kelmtest.main()
