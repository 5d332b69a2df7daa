"""The patterns of the catalog commands as people type them: an unquoted dot
between schema and name, * and ? as wildcards, double quotes keeping case and
the wildcards' characters, and a refused expression reported by its pattern."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import kelmtest  # noqa: E402
from kelmtest import sjis  # noqa: E402

DB = f"kelm_pat_{os.getpid()}"
OWNER = os.environ["PGUSER"]

OBJECTS = """\
CREATE SCHEMA 販売;
CREATE TABLE 販売.注文 (a int);
CREATE TABLE 販売.顧客 (a int);
CREATE TABLE 顧客 (a int);
CREATE TABLE 顧問 (a int);
CREATE TABLE 客室 (a int);
CREATE TABLE "A*" (a int);
CREATE TABLE "AB" (a int);
CREATE TABLE ab (a int);
CREATE FUNCTION 販売.f1() RETURNS int LANGUAGE sql AS 'SELECT 1';
CREATE FUNCTION 販売.g1() RETURNS int LANGUAGE sql AS 'SELECT 1';
"""


def listed(command):
    """The rows a list prints unaligned and without its title and header."""
    out, err, code = kelmtest.command_in(DB, command, "-A", "-t")
    return out.decode("cp932").splitlines(), err.decode("cp932"), code


class NamePatterns(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        kelmtest.own_database(cls, DB)
        _, err, code = kelmtest.command_in(DB, None, "-q", stdin=sjis(OBJECTS))
        assert code == 0 and not err, err.decode("cp932", "replace")

    def test_relations(self):
        cases = [
            # A part that is only * matches every name of the schema, or every schema.
            ("\\dt 販売.*", [f"販売|注文|table|{OWNER}", f"販売|顧客|table|{OWNER}"]),
            ("\\dt *.顧客", [f"public|顧客|table|{OWNER}", f"販売|顧客|table|{OWNER}"]),
            # * is any run, no longer "any number of the character before".
            ("\\dt 顧*", [f"public|顧問|table|{OWNER}", f"public|顧客|table|{OWNER}"]),
            ("\\dt ?客", [f"public|顧客|table|{OWNER}"]),
            # Quotes keep the case and make * literal: the one table named A*.
            ("\\dt \"A*\"", [f"public|A*|table|{OWNER}"]),
            ("\\dt \"A\"*", [f"public|A*|table|{OWNER}", f"public|AB|table|{OWNER}"]),
            ("\\dt A*", [f"public|ab|table|{OWNER}"]),
            # Without wildcards a name still finds the names it begins.
            ("\\dt 顧", [f"public|顧問|table|{OWNER}", f"public|顧客|table|{OWNER}"]),
        ]
        for command, rows in cases:
            with self.subTest(command):
                self.assertEqual(listed(command), (rows, "", 0))

    def test_other_lists(self):
        for command in ("\\df 販売.f*", "\\df *.f?"):
            functions, err, code = listed(command)
            self.assertEqual((err, code), ("", 0))
            # Schema, result, name, arguments.
            self.assertEqual([row.split("|")[::2] for row in functions], [["販売", "f1"]], command)
        self.assertEqual(listed("\\dn 販*")[0], [f"販売|{OWNER}"])
        self.assertEqual(listed("\\dn *売")[0], [f"販売|{OWNER}"])

    def test_describe_takes_each_relation_a_pattern_matches(self):
        titles = lambda out: [line.strip() for line in out.decode("cp932").splitlines()
                              if line.strip().startswith("テーブル")]
        for command, shown in [("\\d 販売.*", ['テーブル "販売.注文"', 'テーブル "販売.顧客"']),
                               ("\\d 顧?", ['テーブル "顧問"', 'テーブル "顧客"']),
                               ("\\d 顧客", ['テーブル "顧客"'])]:
            with self.subTest(command):
                out, err, code = kelmtest.command_in(DB, command)
                self.assertEqual((titles(out), err, code), (shown, b"", 0))
        out, err, code = kelmtest.command_in(DB, "\\d nosuch*")
        self.assertEqual((out, code), (b"", 1))
        self.assertEqual(err, sjis('"nosuch*" に当てはまるリレーションはありません。\n'))

    def test_a_refused_expression_names_the_pattern(self):
        out, err, code = kelmtest.command_in(DB, "\\dt 販売.(")
        self.assertEqual((out, code), (b"", 1))
        self.assertEqual(err, sjis('パターン "販売.(" は正規表現として正しくありません。\n'))


if __name__ == "__main__":
    kelmtest.main()
