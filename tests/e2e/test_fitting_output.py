"""Tables that fit the screen, on a pseudo-terminal of a known size: the pager
only for what is taller or wider than the terminal, values with line breaks
drawn inside their cells, \\x auto, the CSV format, and on/off settings that
take their value."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import kelmtest  # noqa: E402
from kelmtest import base_env, run_on_terminal, sjis, sql  # noqa: E402

TERMINAL = (24, 80)


def rows_query(count):
    return f"SELECT g AS n FROM generate_series(1, {count}) AS g"


class Pager(unittest.TestCase):
    def paged_and_shown(self, *args, pager_options=()):
        """Runs kelmj on a 24 by 80 terminal whose pager writes a file; returns
        (what the pager got, what the screen showed)."""
        with tempfile.TemporaryDirectory(prefix="kelm_fit_") as folder:
            paged = os.path.join(folder, "paged")
            env = base_env(PAGER=f"cat > {paged}", TERM="dumb")
            screen, code = run_on_terminal(["-X", *pager_options, *args], env=env, size=TERMINAL)
            self.assertEqual(code, 0, screen)
            if not os.path.exists(paged):
                return None, screen
            with open(paged, "rb") as got:
                return got.read(), screen

    def test_only_a_table_taller_or_wider_than_the_terminal_is_paged(self):
        paged, screen = self.paged_and_shown("-c", "SELECT 1 AS n")
        self.assertEqual((paged, screen), (None, b" n \n---\n 1\n(1 row)\n\n"))
        # 100 rows take 104 lines.
        paged, screen = self.paged_and_shown("-c", rows_query(100))
        self.assertEqual(screen, b"")
        self.assertEqual(paged, b"  n  \n-----\n" + b"".join(b" %3d\n" % i for i in range(1, 101))
                         + b"(100 rows)\n\n")
        # 23 lines fit (24, less the prompt's line); a line of 81 columns does not.
        paged, screen = self.paged_and_shown("-A", "-t", "-c", rows_query(23))
        self.assertEqual((paged, screen.count(b"\n")), (None, 23))
        paged, screen = self.paged_and_shown("-A", "-t", "-c", rows_query(24))
        self.assertEqual((len(paged.splitlines()), screen), (24, b""))
        paged, _ = self.paged_and_shown("-A", "-t", "-c", "SELECT repeat('x', 80)")
        self.assertIsNone(paged)
        paged, _ = self.paged_and_shown("-A", "-t", "-c", "SELECT repeat('x', 81)")
        self.assertEqual(paged, b"x" * 81 + b"\n")

    def test_widths_are_columns_in_the_client_encoding(self):
        # After \encoding UTF8 a kanji is 3 bytes and 2 columns: 40 of them fill the 80.
        line = "SELECT repeat('漢', {})"
        paged, screen = self.paged_and_shown("-A", "-t", "-c", "\\encoding UTF8", "-c", line.format(40))
        self.assertEqual((paged, screen), (None, "漢".encode() * 40 + b"\n"))
        paged, screen = self.paged_and_shown("-A", "-t", "-c", "\\encoding UTF8", "-c", line.format(41))
        self.assertEqual((paged, screen), ("漢".encode() * 41 + b"\n", b""))

    def test_always_pages_every_table_and_off_none(self):
        paged, screen = self.paged_and_shown("-c", "SELECT 1 AS n", pager_options=("-P", "pager=always"))
        self.assertEqual((paged, screen), (b" n \n---\n 1\n(1 row)\n\n", b""))
        paged, screen = self.paged_and_shown("-c", rows_query(100), pager_options=("-P", "pager=off"))
        self.assertIsNone(paged)
        self.assertIn(b"(100 rows)", screen)


class LineBreaks(unittest.TestCase):
    def test_a_value_with_line_breaks_stays_in_its_cell(self):
        statement = sjis("SELECT 1 AS id, E'名前\\n  説明の行\\n' AS page, 'x' AS tail")
        out, err, code = sql(statement)
        self.assertEqual((err, code), (b"", 0))
        self.assertEqual(out, kelmtest.sjis_lines(
            " id |    page    | tail ",
            "----+------------+------",
            "  1 | 名前      +| x",
            "    |   説明の行+| ",
            "    |            | ",
            "(1 row)",
            ""))
        out, _, _ = sql(statement, "-x")
        self.assertEqual(out, kelmtest.sjis_lines(
            "-[ RECORD 1 ]----",
            "id   | 1",
            "page | 名前      +",
            "     |   説明の行+",
            "     | ",
            "tail | x",
            ""))
        # Unaligned output keeps the bytes.
        out, _, _ = sql(statement, "-A", "-t")
        self.assertEqual(out, sjis("1|名前\n  説明の行\n|x\n"))


class ExpandedAuto(unittest.TestCase):
    def test_auto_expands_what_is_wider_than_the_terminal(self):
        narrow = "SELECT 1 AS a, 'short' AS b"
        wide = "SELECT 1 AS a, repeat('w', 76) AS b"  # 4 + 3 + 76 + 1 = 84 columns
        screen, code = run_on_terminal(["-X", "-n", "-q", "-c", "\\x auto", "-c", narrow,
                                        "-c", wide], size=TERMINAL)
        self.assertEqual(code, 0)
        self.assertEqual(screen, (b" a |   b   \n---+-------\n 1 | short\n(1 row)\n\n"
                                  b"-[ RECORD 1 ]" + b"-" * 67 + b"\n"
                                  b"a | 1\nb | " + b"w" * 76 + b"\n\n"))
        # Not on a terminal there is no width to exceed: the table stays as it is.
        out, _, _ = sql(wide, "-P", "expanded=auto")
        self.assertTrue(out.startswith(b" a |"), out)


class Csv(unittest.TestCase):
    def test_fields_are_quoted_as_rfc_4180_says(self):
        statement = sjis("SELECT * FROM (VALUES (1, 'a,b', 'say \"hi\"'), (2, E'two\\nlines', NULL),"
                         " (3, '東京', '')) AS t(id, \"x,y\", note)")
        out, err, code = sql(statement, "-P", "format=csv")
        self.assertEqual((err, code), (b"", 0))
        self.assertEqual(out, sjis('id,"x,y",note\n1,"a,b","say ""hi"""\n2,"two\nlines",\n'
                                   '3,東京,\n'))
        out, _, _ = sql(statement, "-P", "format=csv", "-t", "-P", "csv_fieldsep=;")
        self.assertEqual(out, sjis('1;a,b;"say ""hi"""\n2;"two\nlines";\n3;東京;\n'))


class Settings(unittest.TestCase):
    def test_a_setting_takes_its_value(self):
        script = ("\\pset tuples_only off\n\\pset tuples_only off\nSELECT 1 AS a;\n"
                  "\\pset pager off\n\\pset pager off\n\\pset pager\n"
                  "\\pset expanded maybe\n\\x\n")
        out, err, code = kelmtest.run(["-X", "-f", "/dev/stdin"], stdin=script.encode())
        self.assertEqual(code, 0)
        self.assertEqual(out, sjis("Tuples only is off.\nTuples only is off.\n a \n---\n 1\n(1 row)\n\n"
                                   "Using pager is off.\nUsing pager is off.\nUsing pager is on.\n"
                                   "拡張表示は on です。\n"))
        self.assertTrue(err.endswith(
            sjis("\\pset: expanded に指定できる値は on, off, auto のいずれかです。\n")), err)


if __name__ == "__main__":
    kelmtest.main()
