"""Backslash commands of kelmj end to end: piped scripts, -f and -c against the
test cluster; output bytes, error bytes and exit codes."""

import os
import re
import tempfile
import unittest

from kelmtest import main, run, sjis


def script(*lines):
    return "".join(line + "\n" for line in lines).encode("cp932")


def piped(*lines, options=()):
    """Runs the lines as kelmj's piped standard input; returns (out, err, code)."""
    return run(["-X", *options], stdin=script(*lines))


def backslash(command):
    """Runs one backslash command with -c; returns (out, err, code)."""
    return run(["-X", "-c", command])


def read(path):
    with open(path, "rb") as stream:
        return stream.read()


class Folder(unittest.TestCase):
    def setUp(self):
        self._folder = tempfile.TemporaryDirectory(prefix="kelm_commands_")
        self.folder = self._folder.name

    def tearDown(self):
        self._folder.cleanup()

    def path(self, name):
        return os.path.join(self.folder, name)


class Variables(unittest.TestCase):
    def test_set_unset_and_echo(self):
        out, err, code = piped(
            r"\set greeting hello",
            r"\set joined a 'b c' d",
            r"\echo :greeting world",
            r"\echo :joined",
            r"\unset greeting",
            r"\echo x :greeting y",
            r"\echo -n no newline",
            r"\echo '-n' is a word",
            r"\set 1-bad value",
            r"\unset",
        )
        self.assertEqual(out, b"hello world\nab cd\nx  y\nno newline-n is a word\n")
        self.assertEqual(err, sjis("\\set: エラー\n\\unset: 必要な引数がありません。\n"))
        self.assertEqual(code, 0)

    def test_set_lists_variables_in_order_of_first_assignment(self):
        out, err, code = piped(r"\set zeta 1", r"\set alpha 2", r"\set zeta 3", r"\set")
        listing = out.split(b"\n")
        self.assertIn(b"zeta = '3'", listing)
        self.assertLess(listing.index(b"zeta = '3'"), listing.index(b"alpha = '2'"))
        self.assertEqual(listing[-3:], [b"zeta = '3'", b"alpha = '2'", b""])
        self.assertIn(b"DBNAME = '", out)
        self.assertEqual((err, code), (b"", 0))

    def test_encoding_is_shown_and_set(self):
        self.assertEqual(backslash(r"\encoding"), (b"SJIS\n", b"", 0))
        out, err, code = piped(r"\encoding EUC_JP", r"\encoding", r"\echo :ENCODING",
                               r"\encoding NO_SUCH_ENCODING", r"\encoding")
        self.assertEqual(out, b"EUC_JP\nEUC_JP\nEUC_JP\n")
        self.assertEqual(err, sjis("NO_SUCH_ENCODING: 無効なエンコーディング名です。\n"))
        self.assertEqual(code, 0)


class Output(Folder):
    def test_query_echo_follows_output_to_a_file_and_back(self):
        target = self.path("out.txt")
        out, err, code = piped(
            r"\o " + target,
            r"\qecho to the file",
            r"\echo to the terminal",
            "SELECT 1 AS n;",
            r"\o",
            r"\qecho back on standard output",
        )
        self.assertEqual(out, b"to the terminal\nback on standard output\n")
        self.assertEqual(read(target), b"to the file\n n \n---\n 1\n(1 row)\n\n")
        self.assertEqual((err, code), (b"", 0))

    def test_output_to_a_pipe_takes_the_whole_rest_of_the_line(self):
        target = self.path("piped.txt")
        out, err, code = piped(r"\o | tr a-z A-Z > " + target, "SELECT 'x' AS c;", r"\o")
        self.assertEqual(read(target), b" C \n---\n X\n(1 ROW)\n\n")
        self.assertEqual((out, err, code), (b"", b"", 0))

    def test_send_with_a_target_file_serves_one_result(self):
        target = self.path("once.txt")
        out, err, code = piped("SELECT 2 AS m \\g " + target, "SELECT 3 AS k;")
        self.assertEqual(read(target), b" m \n---\n 2\n(1 row)\n\n")
        self.assertEqual(out, b" k \n---\n 3\n(1 row)\n\n")
        self.assertEqual((err, code), (b"", 0))

    def test_send_and_write_to_a_pipe(self):
        sent, written = self.path("sent.txt"), self.path("written.txt")
        out, err, code = piped("SELECT 'y' AS c \\g | tr a-z A-Z > " + sent,
                               "SELECT 'w' AS d", r"\w | tr a-z A-Z > " + written, r"\r")
        self.assertEqual(read(sent), b" C \n---\n Y\n(1 ROW)\n\n")
        self.assertEqual(read(written), b"SELECT 'W' AS D\n")
        self.assertEqual((out, err, code), (b"Query buffer reset (cleared).\n", b"", 0))

    def test_output_target_that_cannot_be_opened(self):
        target = self.path("missing/out.txt")
        out, err, code = backslash(r"\o " + target)
        self.assertEqual(err, (target + ": No such file or directory\n").encode())
        self.assertEqual(code, 1)


class QueryBuffer(Folder):
    def test_write_print_and_reset(self):
        target = self.path("buffer.sql")
        out, err, code = piped("SELECT 4", r"\w " + target, r"\p", r"\r", r"\p", r"\w")
        self.assertEqual(read(target), b"SELECT 4\n")
        self.assertEqual(out, b"SELECT 4\nQuery buffer reset (cleared).\nQuery buffer is empty.\n")
        self.assertEqual(err, sjis("\\w: 必要な引数がありません。\n"))
        self.assertEqual(code, 0)

    def test_quiet_drops_the_confirmations(self):
        out, err, code = piped(r"\r", r"\p", options=["-q"])
        self.assertEqual((out, err, code), (b"", b"", 0))

    def test_double_backslash_hands_the_rest_back_as_query_text(self):
        out, err, code = piped("\\echo a \\\\ SELECT 5 AS f;")
        self.assertEqual(out, b"a\n f \n---\n 5\n(1 row)\n\n")
        self.assertEqual((err, code), (b"", 0))

    def test_print_then_send_on_one_line(self):
        out, err, code = piped("SELECT 6 AS s \\p\\g")
        self.assertEqual(out, b"SELECT 6 AS s \n s \n---\n 6\n(1 row)\n\n")
        self.assertEqual((err, code), (b"", 0))


class Scripts(Folder):
    def write(self, name, *lines):
        path = self.path(name)
        with open(path, "wb") as stream:
            stream.write(script(*lines))
        return path

    def test_include_nests_and_prefixes_errors_with_the_script_position(self):
        missing = self.path("missing.sql")
        inner = self.write("inner.sql", r"\echo inner", r"\nosuch", r"\i " + missing,
                           r"\i", r"\echo inner end")
        outer = self.write("outer.sql", r"\echo outer", r"\i " + inner, r"\nosuch",
                           r"\echo outer end")
        out, err, code = run(["-X", "-f", outer])
        self.assertEqual(out, b"outer\ninner\ninner end\nouter end\n")
        self.assertEqual(err, sjis(
            f"kelmj:{inner}:2: \\nosuch は無効なコマンドです。\n"
            f"kelmj:{inner}:3: {missing}: No such file or directory\n"
            f"kelmj:{inner}:4: \\i: 問い合わせの引数が足りません。\n"
            f"kelmj:{outer}:3: \\nosuch は無効なコマンドです。\n"))
        self.assertEqual(code, 0)

    def test_server_errors_in_an_included_script_carry_its_position(self):
        inner = self.write("bad.sql", "SELECT 1 AS ok;", "SELECT nosuchcolumn;")
        out, err, code = piped(r"\i " + inner)
        self.assertTrue(err.startswith(f"kelmj:{inner}:2: ERROR:".encode()), err)
        self.assertIn(b"nosuchcolumn", err)
        self.assertEqual(out, b" ok \n----\n  1\n(1 row)\n\n")

    def test_a_script_that_includes_itself_stops_at_64_levels(self):
        loop = self.path("loop.sql")
        self.write("loop.sql", r"\echo level", r"\i " + loop, r"\echo back")
        refusal = sjis(f"kelmj:{loop}:2: {loop}: スクリプトの入れ子が 64 段を超えるため読み込みません。\n")
        out, err, code = run(["-X", "-f", loop])
        self.assertEqual(out, b"level\n" * 64 + b"back\n" * 64)
        self.assertEqual((err, code), (refusal, 0))
        # The refused include fails as an unreadable file does.
        out, err, code = run(["-X", "-v", "ON_ERROR_STOP=1", "-f", loop])
        self.assertEqual((out, err, code), (b"level\n" * 64, refusal, 3))

    def test_f_of_a_missing_file_exits_1(self):
        missing = self.path("missing.sql")
        out, err, code = run(["-X", "-f", missing])
        self.assertEqual((out, err, code), (b"", (missing + ": No such file or directory\n").encode(), 1))


class Restricted(Folder):
    """What pg_dump writes around a dump: between \\restrict KEY and \\unrestrict KEY
    no other backslash command runs, and none of their text is scanned."""

    def test_commands_are_refused_while_sql_and_copy_data_go_on(self):
        shell_marker, quote_marker = self.path("shell.txt"), self.path("quote.txt")
        key = "Ab3dE6gH9jK2mN5pQ8sT1vW4yZ7bC0eF3hJ6kM9nP2rS5uV8xY1zA4cD7fG0iL3o"
        out, err, code = piped(
            rf"\restrict {key}",
            rf"\! echo shell > {shell_marker}",
            rf"\echo `echo quote > {quote_marker}`",
            r"\set x 1",
            "SELECT 'SQL goes on' AS s;",
            "CREATE TEMP TABLE kept (a text);",
            "COPY kept FROM stdin;",
            r"\! COPY data, not a command",
            "表示",
            r"\.",
            "SELECT a FROM kept;",
            r"\unrestrict not-the-key",
            r"\echo still refused",
            rf"\unrestrict {key}",
            r"\echo free again :x")
        refused = "制限モード中のため実行しません（\\unrestrict で解除します）。\n"
        self.assertEqual(err, sjis(f"\\!: {refused}\\echo: {refused}\\set: {refused}"
                                   f"\\unrestrict: キーが一致しません。\n\\echo: {refused}"))
        self.assertEqual(out, sjis(
            "      s      \n-------------\n SQL goes on\n(1 row)\n\n"
            "CREATE TABLE\n"
            "             a              \n----------------------------\n"
            " ! COPY data, not a command\n 表示\n(2 rows)\n\n"
            "free again \n"))  # x was never set
        self.assertEqual(code, 0)
        self.assertFalse(os.path.exists(shell_marker))
        self.assertFalse(os.path.exists(quote_marker))

    def test_a_refused_command_fails_a_script_under_on_error_stop(self):
        out, err, code = piped(r"\restrict k", r"\q", "SELECT 1;",
                               options=("-v", "ON_ERROR_STOP=1"))
        self.assertEqual((out, code), (b"", 3))
        self.assertEqual(err, sjis("\\q: 制限モード中のため実行しません（\\unrestrict で解除します）。\n"))


class CommandLine(unittest.TestCase):
    def test_quit_succeeds(self):
        self.assertEqual(backslash(r"\q"), (b"", b"", 0))

    def test_unknown_command_fails(self):
        self.assertEqual(backslash(r"\nosuch"), (b"", sjis("\\nosuch は無効なコマンドです。\n"), 1))
        self.assertEqual(backslash("\\"), (b"", sjis("\\ は無効なコマンドです。\n"), 1))

    def test_surplus_arguments_are_reported_and_ignored(self):
        out, err, code = backslash(r"\q extra 'two words'")
        self.assertEqual(err, sjis("\\q: 余分な引数 'extra' は無視されます。\n"
                                   "\\q: 余分な引数 'two words' は無視されます。\n"))
        self.assertEqual((out, code), (b"", 0))

    def test_without_line_editing_there_is_no_history_to_save(self):
        message = sjis("\\s: 行編集を使っていないので、コマンド履歴はありません。\n")
        with tempfile.TemporaryDirectory(prefix="kelm_commands_") as folder:
            target = os.path.join(folder, "history")
            self.assertEqual(backslash(r"\s " + target), (b"", message, 1))
            self.assertFalse(os.path.exists(target))
        self.assertEqual(backslash(r"\s"), (b"", message, 1))

    def test_timing(self):
        out, err, code = run(["-X", "-A", "-t"], stdin=b"\\timing\nSELECT 1;\n\\timing off\n"
                             b"SELECT 2;\n\\timing on\n\\timing maybe\n")
        self.assertEqual(code, 0)
        self.assertRegex(out, re.compile(sjis(r"^時間計測は on です。\n1\n時間: [0-9]+\.[0-9]{3} ミリ秒\n"
                                              r"時間計測は off です。\n2\n時間計測は on です。\n$")))
        self.assertEqual(err, sjis("\\timing: 値 'maybe' は無効です。on か off を指定してください。\n"))

    def test_missing_arguments_fail(self):
        for command, message in [(r"\pset", "\\pset: 必要な引数がありません。\n"),
                                 (r"\lo_import", "\\lo_import: 必要な引数がありません。\n")]:
            with self.subTest(command=command):
                self.assertEqual(backslash(command), (b"", sjis(message), 1))


if __name__ == "__main__":
    main()
