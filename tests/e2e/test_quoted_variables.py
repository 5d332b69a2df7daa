""":'name' and :"name" against the real server: a variable's value as a string
literal or an identifier, quoted through the connection, wherever :name is
substituted, and nowhere inside quotes, comments or COPY data."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kelmtest  # noqa: E402
from kelmtest import command_in, own_database, sjis, sjis_lines  # noqa: E402

QUOTED_DB = "kelm_quoted_variables"


class QuotedVariables(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        own_database(cls, QUOTED_DB)

    def test_literal_and_identifier_with_a_quote(self):
        out, err, code = command_in(QUOTED_DB, None, "-A", "-t", stdin=sjis_lines(
            r"\set who 'オ\'ブライエン 太郎'",
            r"\set tbl '名簿 \"甲\"'",
            'CREATE TABLE :"tbl" (名前 text, 備考 text);',
            "INSERT INTO :\"tbl\" VALUES (:'who', ':''who'' /* :''who'' */');",
            'COPY :"tbl" FROM STDIN;',
            ":'who'\t:\"tbl\"",
            r"\.",
            "SELECT 名前, 備考 FROM :\"tbl\" WHERE 名前 = :'who' OR 名前 = ':''who''' -- :'who'",
            "  ORDER BY 2;",
            # Arguments of commands take them too; an unset name stays as typed.
            "\\echo :'who' :\"tbl\" :'nosuch'",
            "SELECT :'nosuch' AS typed;",
        ))
        self.assertEqual(out, sjis(
            "CREATE TABLE\nINSERT 0 1\n"
            ":'who'|:\"tbl\"\n"
            "オ'ブライエン 太郎|:'who' /* :'who' */\n"
            "'オ''ブライエン 太郎' \"名簿 \"\"甲\"\"\" :'nosuch'\n"))
        self.assertTrue(err.startswith(b"ERROR:  syntax error at or near \":\""), err)
        self.assertEqual(code, 0)


if __name__ == "__main__":
    kelmtest.main()
