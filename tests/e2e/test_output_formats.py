"""kelmj -c with each output format and print option against the real server,
compared byte for byte with the table it must print."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kelmtest  # noqa: E402
from kelmtest import base_env, run, run_on_terminal, sjis, sql  # noqa: E402

SKK_DICTIONARY = "/usr/share/skk/SKK-JISYO.L"
NO_SPACE = b"No space left on device\n"

# Integers and numerics right-aligned, text left; a null; 表 ends in a backslash
# byte and ボ in an opening brace byte in Shift_JIS, which LaTeX keeps as they are.
QUERY = sjis("SELECT * FROM (VALUES (1, '表ボ'::text, 1.5::numeric), (22, NULL, -2))"
             " AS t(id, name, amount) ORDER BY id")
TABLE = sjis("表ボ")
LATEX_TABLE = TABLE

CASES = [
    ("aligned, border 1", [],
     b" id | name | amount \n"
     b"----+------+--------\n"
     b"  1 | " + TABLE + b" |    1.5\n"
     b" 22 |      |     -2\n"
     b"(2 rows)\n"
     b"\n"),
    ("aligned, border 0", ["-P", "border=0"],
     b"id name amount\n"
     b"-- ---- ------\n"
     b" 1 " + TABLE + b"    1.5\n"
     b"22" + b" " * 10 + b"-2\n"
     b"(2 rows)\n"
     b"\n"),
    ("aligned, border 2", ["-P", "border=2"],
     b"+----+------+--------+\n"
     b"| id | name | amount |\n"
     b"+----+------+--------+\n"
     b"|  1 | " + TABLE + b" |    1.5 |\n"
     b"| 22 |      |     -2 |\n"
     b"+----+------+--------+\n"
     b"(2 rows)\n"
     b"\n"),
    ("aligned, title", ["-P", "title=Hello"],
     b"       Hello\n"
     b" id | name | amount \n"
     b"----+------+--------\n"
     b"  1 | " + TABLE + b" |    1.5\n"
     b" 22 |      |     -2\n"
     b"(2 rows)\n"
     b"\n"),
    ("aligned, null display", ["-P", "null=(null)"],
     b" id |  name  | amount \n"
     b"----+--------+--------\n"
     b"  1 | " + TABLE + b"   |    1.5\n"
     b" 22 | (null) |     -2\n"
     b"(2 rows)\n"
     b"\n"),
    ("aligned, tuples only", ["-t"],
     b"  1 | " + TABLE + b" |    1.5\n"
     b" 22 |      |     -2\n"
     b"\n"),
    ("aligned, expanded", ["-x"],
     b"-[ RECORD 1 ]\n"
     b"id     | 1\n"
     b"name   | " + TABLE + b"\n"
     b"amount | 1.5\n"
     b"-[ RECORD 2 ]\n"
     b"id     | 22\n"
     b"name   | \n"
     b"amount | -2\n"
     b"\n"),
    ("unaligned", ["-A"],
     b"id|name|amount\n1|" + TABLE + b"|1.5\n22||-2\n(2 rows)\n"),
    ("unaligned, separators", ["-A", "-F", ",", "-R", ";"],
     b"id,name,amount;1," + TABLE + b",1.5;22,,-2;(2 rows)\n"),
    ("unaligned, tuples only", ["-A", "-t"],
     b"1|" + TABLE + b"|1.5\n22||-2\n"),
    ("unaligned, expanded", ["-A", "-x"],
     b"id|1\nname|" + TABLE + b"\namount|1.5\n\nid|22\nname|\namount|-2\n"),
    ("html", ["-H"],
     b"<table border=1>\n"
     b"  <tr>\n"
     b"    <th align=center>id</th>\n"
     b"    <th align=center>name</th>\n"
     b"    <th align=center>amount</th>\n"
     b"  </tr>\n"
     b"  <tr valign=top>\n"
     b"    <td align=right>1</td>\n"
     b"    <td align=left>" + TABLE + b"</td>\n"
     b"    <td align=right>1.5</td>\n"
     b"  </tr>\n"
     b"  <tr valign=top>\n"
     b"    <td align=right>22</td>\n"
     b"    <td align=left>&nbsp;</td>\n"
     b"    <td align=right>-2</td>\n"
     b"  </tr>\n"
     b"</table>\n"
     b"(2 rows)<br>\n"
     b"\n"),
    ("html, attributes, border 3, tuples only", ["-H", "-T", "width=90%", "-P", "border=3", "-t"],
     b"<table border=3 width=90%>\n"
     b"  <tr valign=top>\n"
     b"    <td align=right>1</td>\n"
     b"    <td align=left>" + TABLE + b"</td>\n"
     b"    <td align=right>1.5</td>\n"
     b"  </tr>\n"
     b"  <tr valign=top>\n"
     b"    <td align=right>22</td>\n"
     b"    <td align=left>&nbsp;</td>\n"
     b"    <td align=right>-2</td>\n"
     b"  </tr>\n"
     b"</table>\n"
     b"\n"),
    ("html, expanded", ["-H", "-x"],
     b"<table border=1>\n"
     b"\n  <tr><td colspan=2 align=center>Record 1</td></tr>\n"
     b"  <tr valign=top>\n    <th>id</th>\n    <td align=right>1</td>\n  </tr>\n"
     b"  <tr valign=top>\n    <th>name</th>\n    <td align=left>" + TABLE + b"</td>\n  </tr>\n"
     b"  <tr valign=top>\n    <th>amount</th>\n    <td align=right>1.5</td>\n  </tr>\n"
     b"\n  <tr><td colspan=2 align=center>Record 2</td></tr>\n"
     b"  <tr valign=top>\n    <th>id</th>\n    <td align=right>22</td>\n  </tr>\n"
     b"  <tr valign=top>\n    <th>name</th>\n    <td align=left>&nbsp;</td>\n  </tr>\n"
     b"  <tr valign=top>\n    <th>amount</th>\n    <td align=right>-2</td>\n  </tr>\n"
     b"</table>\n"
     b"\n"),
    ("latex", ["-P", "format=latex"],
     b"\\begin{tabular}{r|l|r}\n"
     b"id & name & amount \\\\\n"
     b"\\hline\n"
     b"1 & " + LATEX_TABLE + b" & 1.5 \\\\\n"
     b"22 &  & -2 \\\\\n"
     b"\\end{tabular}\n"
     b"\n"
     b"(2 rows) \\\\\n"
     b"\n"),
    ("latex, border 2, title", ["-P", "format=l", "-P", "border=2", "-P", "title=50%"],
     b"\\begin{center}\n"
     b"50\\%\n"
     b"\\end{center}\n"
     b"\n"
     b"\\begin{tabular}{|r|l|r|}\n"
     b"\\hline\n"
     b"id & name & amount \\\\\n"
     b"\\hline\n"
     b"1 & " + LATEX_TABLE + b" & 1.5 \\\\\n"
     b"22 &  & -2 \\\\\n"
     b"\\hline\n"
     b"\\end{tabular}\n"
     b"\n"
     b"(2 rows) \\\\\n"
     b"\n"),
    ("latex, expanded", ["-P", "format=latex", "-x"],
     b"\\begin{tabular}{c|l}\n"
     b"\\multicolumn{2}{c}{Record 1} \\\\\n"
     b"\\hline\n"
     b"id & 1 \\\\\n"
     b"name & " + LATEX_TABLE + b" \\\\\n"
     b"amount & 1.5 \\\\\n"
     b"\\multicolumn{2}{c}{Record 2} \\\\\n"
     b"\\hline\n"
     b"id & 22 \\\\\n"
     b"name &  \\\\\n"
     b"amount & -2 \\\\\n"
     b"\\end{tabular}\n"
     b"\n"
     b"\n"),
]

BAD_FORMAT = sjis(
    "\\pset: 指定できるフォーマットは unaligned, aligned, html, latex, csv のいずれかです。\n")


class OutputFormats(unittest.TestCase):
    def test_formats(self):
        for name, options, expected in CASES:
            with self.subTest(name):
                out, err, code = sql(QUERY, *options)
                self.assertEqual((out, err, code), (expected, b"", 0))

    def test_row_count_footers(self):
        cases = [
            ("SELECT 1 AS a", b" a \n---\n 1\n(1 row)\n\n"),
            ("SELECT 1 AS a WHERE false", b" a \n---\n(0 rows)\n\n"),
        ]
        for statement, expected in cases:
            with self.subTest(statement):
                self.assertEqual(sql(statement), (expected, b"", 0))
        self.assertEqual(sql("SELECT 1 AS a WHERE false", "-A"), (b"a\n(0 rows)\n", b"", 0))
        self.assertEqual(sql("SELECT 1 AS a WHERE false", "-x"), (b"(No rows)\n\n", b"", 0))

    def test_bad_format_value_stops_startup(self):
        program = os.path.basename(kelmtest.KELMJ)
        out, err, code = sql(QUERY, "-P", "format=x")
        self.assertEqual(code, 1)
        self.assertEqual(out, b"")
        self.assertEqual(err, BAD_FORMAT + sjis(
            program + ": 印刷パラメータ format をセットできませんでした。\n"))

    def test_refused_settings_are_reported_with_the_script_position(self):
        with tempfile.TemporaryDirectory(prefix="kelm_pset_") as folder:
            script = os.path.join(folder, "s.sql")
            with open(script, "wb") as f:
                f.write(b"\\pset nosuch\n\\pset format x\n\\pset format h\n")

            def at(line):
                return f"{os.path.basename(kelmtest.KELMJ)}:{script}:{line}: ".encode()
            self.assertEqual(run(["-X", "-f", script]),
                             (sjis("出力フォーマットは html です。\n"),
                              at(1) + b"\\pset: unknown option: nosuch\n" + at(2) + BAD_FORMAT, 0))

    def test_pager_takes_standard_output_only(self):
        pager_env = base_env(PAGER="sed 's/^/P:/'", TERM="dumb")
        # pager=always pages every table, as the pager did before tables fitted.
        screen, code = run_on_terminal(["-X", "-P", "pager=always", "-c", "SELECT 1 AS a"],
                                       env=pager_env)
        self.assertEqual((screen, code), (b"P: a \nP:---\nP: 1\nP:(1 row)\nP:\n", 0))
        # The pager option toggles.
        screen, code = run_on_terminal(["-X", "-P", "pager", "-c", "SELECT 1 AS a"],
                                       env=pager_env)
        self.assertEqual((screen, code), (b" a \n---\n 1\n(1 row)\n\n", 0))
        # Standard output that is no terminal (a pipe here) is never paged.
        out, _, code = sql("SELECT 1 AS a", env=pager_env)
        self.assertEqual((out, code), (b" a \n---\n 1\n(1 row)\n\n", 0))
        with tempfile.TemporaryDirectory() as folder:
            target = os.path.join(folder, "out.txt")
            out, _, code = sql("SELECT 1 AS a", "-o", target, env=pager_env)
            self.assertEqual((out, code), (b"", 0))
            with open(target, "rb") as written:
                self.assertEqual(written.read(), b" a \n---\n 1\n(1 row)\n\n")

    def test_pager_quitting_early_does_not_end_kelmj(self):
        screen, code = run_on_terminal(
            ["-X", "-c", "SELECT g FROM generate_series(1, 200000) AS g"],
            env=base_env(PAGER="head -n 1", TERM="dumb"))
        self.assertEqual((screen, code), (b"   g    \n", 0))

    def test_million_rows(self):
        statement = "SELECT g FROM generate_series(1, 1000000) AS g"
        lines = [b" " + str(i).encode().rjust(7) + b"\n" for i in range(1, 1000001)]
        expected = b"    g    \n---------\n" + b"".join(lines) + b"(1000000 rows)\n\n"
        out, err, code = sql(statement, timeout=300)
        self.assertEqual((err, code), (b"", 0))
        self.assertTrue(out == expected, "aligned output of a million rows differs")
        out, err, code = sql(statement, "-A", "-t", timeout=300)
        self.assertTrue(out == b"".join(b"%d\n" % i for i in range(1, 1000001)),
                        "unaligned output of a million rows differs")


def one_column(value):
    """The aligned table of a one-row column "a" holding value (bytes)."""
    width = max(len(value), 1)
    header = b" " + b" " * ((width - 1) // 2) + b"a" + b" " * (width - 1 - (width - 1) // 2) + b" "
    return header + b"\n-" + b"-" * width + b"-\n " + value + b"\n(1 row)\n\n"


def dictionary_words(character, count):
    """The first count distinct words of Debian's SKK dictionary that hold the
    character, as Shift_JIS bytes."""
    words = []
    with open(SKK_DICTIONARY, "rb") as dictionary:
        for line in dictionary:
            text = line.decode("euc_jp", errors="ignore")
            if text.startswith(";") or " /" not in text:
                continue
            for candidate in text.split(" /", 1)[1].split("/"):
                word = candidate.split(";")[0]
                if character not in word or "'" in word:
                    continue
                try:
                    encoded = word.encode("cp932")
                except UnicodeEncodeError:
                    continue
                if encoded not in words:
                    words.append(encoded)
                if len(words) == count:
                    return words
    return words


class LatexOfJapaneseText(unittest.TestCase):
    def test_trail_bytes_stay_with_their_characters(self):
        # Dictionary words with ソ, 表 and 能 (trail byte 0x5C) and ボ (0x7B);
        # only the real backslash, brace and dollar of the last row are escaped.
        words = [word for character in "ソ表能ボ" for word in dictionary_words(character, 3)]
        self.assertEqual(len(words), 12)
        rows = words + [sjis("C:\\表\\{能}$")]
        values = b", ".join(b"('" + row + b"')" for row in rows)
        out, err, code = sql(b"SELECT w FROM (VALUES " + values + b") AS t(w)",
                             "-P", "format=latex", "-t")
        expected = (b"\\begin{tabular}{l}\n"
                    + b"".join(word + b" \\\\\n" for word in words)
                    + sjis("C:\\backslash表\\backslash\\{能\\}\\$")
                    + b" \\\\\n\\end{tabular}\n\n\n")
        self.assertEqual((out, err, code), (expected, b"", 0))


class ColumnsInTheClientEncoding(unittest.TestCase):
    """After \\encoding UTF8 the rows are UTF-8, whose characters are not as
    wide as their bytes: the table is drawn by columns (kanji and kana two,
    half-width katakana one, a combining mark none, an emoji of 4 bytes two)."""

    def test_a_japanese_table_after_encoding_utf8(self):
        select = ("SELECT * FROM (VALUES (1, '漢字かな'), (22, 'ｱｲｳ'), (333, 'cafe\u0301😀'))"
                  " AS t(番号, 名前) ORDER BY 1;\n")
        script = ("\\encoding UTF8\n\\pset title 一覧\n" + select + "\\x\n" + select).encode()
        out, err, code = run(["-X", "-q"], stdin=script)
        self.assertEqual((out.decode("utf-8"), err, code), (
            "      一覧\n"
            " 番号 |   名前   \n"
            "------+----------\n"
            "    1 | 漢字かな\n"
            "   22 | ｱｲｳ\n"
            "  333 | cafe\u0301😀\n"
            "(3 rows)\n"
            "\n"
            "一覧\n"
            "-[ RECORD 1 ]--\n"
            "番号 | 1\n"
            "名前 | 漢字かな\n"
            "-[ RECORD 2 ]--\n"
            "番号 | 22\n"
            "名前 | ｱｲｳ\n"
            "-[ RECORD 3 ]--\n"
            "番号 | 333\n"
            "名前 | cafe\u0301😀\n"
            "\n", b"", 0))

    def test_rows_after_set_client_encoding_in_the_same_statement_text(self):
        out, err, code = run(["-X", "-c", sjis("SET client_encoding TO 'UTF8'; SELECT 'ｱｲｳ' AS x, 1 AS n")])
        self.assertEqual((out.decode("utf-8"), err, code),
                         ("  x  | n \n-----+---\n ｱｲｳ | 1\n(1 row)\n\n", b"", 0))


class Pager(unittest.TestCase):
    def test_empty_pager_counts_as_unset(self):
        with tempfile.TemporaryDirectory(prefix="kelm_pager_") as folder:
            more = os.path.join(folder, "more")
            with open(more, "w") as f:
                f.write("#!/bin/sh\nsed 's/^/M:/'\n")
            os.chmod(more, 0o755)
            env = base_env(PAGER="")
            env["PATH"] = folder + os.pathsep + env.get("PATH", "")
            env["TERM"] = "dumb"
            screen, code = run_on_terminal(["-X", "-P", "pager=always", "-c", "SELECT 1 AS a"],
                                           env=env)
            self.assertEqual((screen, code), (b"M: a \nM:---\nM: 1\nM:(1 row)\nM:\n", 0))


class OnceOnlyTarget(unittest.TestCase):
    def test_g_file_takes_one_result_and_leaves_the_query_output(self):
        with tempfile.TemporaryDirectory(prefix="kelm_g_") as folder:
            target = os.path.join(folder, "once.txt")
            piped = os.path.join(folder, "piped.txt")
            script = ("\\o |sed 's/^/O:/'\nSELECT 1 AS a \\g " + target
                      + "\nSELECT 2 AS a;\nSELECT 3 AS a \\g |sed 's/^/G:/' > " + piped
                      + "\nSELECT 4 AS a;\n")
            out, err, code = run(["-X"], stdin=script.encode())
            self.assertEqual((err, code), (b"", 0))

            def prefixed(prefix, value):
                return b"".join(prefix + line + b"\n" for line in one_column(value).split(b"\n")[:-1])
            with open(target, "rb") as f:
                self.assertEqual(f.read(), one_column(b"1"))
            with open(piped, "rb") as f:
                self.assertEqual(f.read(), prefixed(b"G:", b"3"))
            self.assertEqual(out, prefixed(b"O:", b"2") + prefixed(b"O:", b"4"))


class WriteFailures(unittest.TestCase):
    """Output that cannot be written fails its statement, with the C library's text."""

    def test_each_failed_statement_is_reported_once(self):
        cases = [
            ("\\o", b"\\o /dev/full\nSELECT 1 AS a;\nSELECT 2 AS a;\n\\o\nSELECT 3 AS a;\n",
             one_column(b"3"), NO_SPACE * 2),
            ("\\g", b"SELECT 1 AS a \\g /dev/full\nSELECT 2 AS a;\n",
             one_column(b"2"), NO_SPACE),
            ("status line", b"CREATE TEMP TABLE t (a int);\n\\o /dev/full\nINSERT INTO t VALUES (1);\n",
             b"CREATE TABLE\n", NO_SPACE),
            ("typed COPY TO STDOUT", b"\\o /dev/full\nCOPY (SELECT 1) TO STDOUT;\n\\o\nSELECT 3 AS a;\n",
             one_column(b"3"), NO_SPACE),
            # What was still buffered when the target is closed.
            ("closing \\o", b"\\o /dev/full\n\\qecho lost\n\\o\nSELECT 3 AS a;\n",
             one_column(b"3"), NO_SPACE),
        ]
        for name, script, expected_out, expected_err in cases:
            with self.subTest(name):
                self.assertEqual(run(["-X", "-q"] if name == "closing \\o" else ["-X"],
                                     stdin=script),
                                 (expected_out, expected_err, 0))

    def test_commands_that_print_to_the_query_output_fail_as_statements_do(self):
        for command in [b"\\d", b"\\d pg_class", b"\\dT", b"\\l", b"\\z", b"\\lo_list",
                        b"\\qecho lost"]:
            with self.subTest(command):
                script = b"\\set ON_ERROR_STOP\n\\o /dev/full\n" + command + b"\n\\echo not reached\n"
                self.assertEqual(run(["-X", "-q"], stdin=script), (b"", NO_SPACE, 3))

    def test_failure_stops_a_script_and_sets_the_exit_code(self):
        with tempfile.TemporaryDirectory(prefix="kelm_full_") as folder:
            script = os.path.join(folder, "s.sql")
            with open(script, "wb") as f:
                f.write(b"\\set ON_ERROR_STOP 1\nSELECT 1;\nSELECT 2;\n")
            program = os.path.basename(kelmtest.KELMJ)
            prefix = f"{program}:{script}:2: ".encode()
            self.assertEqual(run(["-X", "-o", "/dev/full", "-f", script]),
                             (b"", prefix + NO_SPACE, 3))
        self.assertEqual(sql("SELECT 1", "-o", "/dev/full"), (b"", NO_SPACE, 1))

    def test_full_standard_output(self):
        with open("/dev/full", "wb") as full:
            proc = subprocess.run([kelmtest.KELMJ] + kelmtest.connect_args()
                                  + ["-X", "-P", "pager", "-c", "SELECT 1"],
                                  stdout=full, stderr=subprocess.PIPE, env=base_env(),
                                  timeout=60, start_new_session=True)
        self.assertEqual((proc.stderr, proc.returncode), (NO_SPACE, 1))

    def test_a_pipe_the_user_quit_stays_silent(self):
        script = (b"\\set ON_ERROR_STOP 1\n\\o |true\n"
                  b"SELECT g FROM generate_series(1, 200000) AS g;\n\\o\nSELECT 1 AS a;\n")
        self.assertEqual(run(["-X"], stdin=script), (one_column(b"1"), b"", 0))


if __name__ == "__main__":
    kelmtest.main()
