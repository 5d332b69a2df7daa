"""Schemas in the catalog commands against the real server, with Japanese names
in Shift_JIS: schema.name in \\d and the relation lists, the Schema column, what
the search path shows, other connections' temporary tables, \\dn and \\du."""

import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kelmtest  # noqa: E402
from kelmtest import KELMJ, PtySession, base_env, connect_args, run, sjis, sql  # noqa: E402

DB = f"kelm_schemas_{os.getpid()}"
PLAIN_USER = os.environ.get("KELM_TEST_PLAIN_USER", "kelm_plain")
assert PLAIN_USER == "kelm_plain", "the tables below hold this name"

# 顧客 on the search path and in 販売, with other columns; a schema whose quoted
# name holds a dot and capitals. Owners are fixed roles, so widths are known.
OBJECTS = f"""\
CREATE SCHEMA 販売;
CREATE TABLE 販売.顧客 (番号 integer PRIMARY KEY, 名前 text NOT NULL);
CREATE TABLE 販売.注文 (番号 integer);
CREATE TABLE 顧客 (コード text);
CREATE SCHEMA "Mixed.Case";
CREATE TABLE "Mixed.Case"."Tab" (a integer);
CREATE SCHEMA 経理;
COMMENT ON SCHEMA 販売 IS '販売部門';
ALTER SCHEMA 販売 OWNER TO {PLAIN_USER};
ALTER SCHEMA 経理 OWNER TO {PLAIN_USER};
ALTER SCHEMA "Mixed.Case" OWNER TO {PLAIN_USER};
ALTER TABLE 販売.顧客 OWNER TO {PLAIN_USER};
ALTER TABLE 販売.注文 OWNER TO {PLAIN_USER};
ALTER TABLE 顧客 OWNER TO {PLAIN_USER};
ALTER TABLE "Mixed.Case"."Tab" OWNER TO {PLAIN_USER};
CREATE FUNCTION 販売.合計(integer) RETURNS integer LANGUAGE sql AS 'SELECT $1';
CREATE AGGREGATE 販売.総計(integer) (SFUNC = int4pl, STYPE = integer);
CREATE TYPE 販売.区分 AS ENUM ('a');
CREATE OPERATOR 販売.### (RIGHTARG = integer, FUNCTION = 販売.合計);
COMMENT ON TABLE 販売.注文 IS '注文表';
"""

# Roles belong to the whole cluster: names of this test's own.
SALES_ROLE, BOOKS_ROLE = "営業_kelm_du", "経理_kelm_du"
ROLES = f"""\
CREATE ROLE {BOOKS_ROLE} NOLOGIN;
CREATE ROLE {SALES_ROLE} LOGIN CREATEDB CONNECTION LIMIT 3 VALID UNTIL 'infinity';
GRANT {BOOKS_ROLE} TO {SALES_ROLE};
GRANT pg_read_all_data TO {SALES_ROLE};
COMMENT ON ROLE {SALES_ROLE} IS '営業担当';
"""
DROP_ROLES = f"DROP ROLE IF EXISTS {SALES_ROLE}; DROP ROLE IF EXISTS {BOOKS_ROLE};"

NO_MATCH = sjis("マッチするリレーションはありません。\n")


def kelmj(command, *options, stdin=b""):
    """One backslash command (or a script on stdin) in our database."""
    return kelmtest.command_in(DB, command, *options, stdin=stdin)


table = kelmtest.sjis_lines


def must(statements):
    out, err, code = kelmj(None, stdin=sjis(statements))
    if code != 0 or err:
        raise RuntimeError(err.decode("cp932", "replace"))
    return out


SALES_CUSTOMERS = table(
    '      テーブル "販売.顧客"',
    " Attribute |  Type   | Modifier ",
    "-----------+---------+----------",
    " 番号      | integer | not null",
    " 名前      | text    | not null",
    "Index: 顧客_pkey (主キー) btree (\"番号\")",
    "")

SALES_TABLES = table(
    "          リレーション一覧",
    " Schema | Name | Type  |   Owner    ",
    "--------+------+-------+------------",
    " 販売   | 注文 | table | kelm_plain",
    " 販売   | 顧客 | table | kelm_plain",
    "(2 rows)",
    "")


class SchemaTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        kelmtest.own_database(cls, DB)
        must(OBJECTS)

    def assert_prints(self, result, expected, code=0, err=b""):
        self.assertEqual(result, (expected, err, code))

    def test_describe_finds_the_relation_on_the_path_or_in_the_named_schema(self):
        for command in ["\\d 販売.顧客", '\\d "販売"."顧客"', "\\d 販売.\"顧客\""]:
            with self.subTest(command=command):
                self.assert_prints(kelmj(command), SALES_CUSTOMERS)
        # A bare name is the one the search path finds, whatever other schemas hold.
        self.assert_prints(kelmj("\\d 顧客"), table(
            '       テーブル "顧客"',
            " Attribute | Type | Modifier ",
            "-----------+------+----------",
            " コード    | text | ",
            ""))
        self.assert_prints(kelmj("\\d 注文"), b"", 1,
                           sjis('"注文" という名前のリレーションはありません。\n'))
        self.assert_prints(kelmj("\\d 経理.顧客"), b"", 1,
                           sjis('"経理.顧客" という名前のリレーションはありません。\n'))
        # Quoted parts keep their case and their dot; unquoted ones fold.
        self.assert_prints(kelmj('\\d "Mixed.Case"."Tab"'), table(
            '   テーブル "Mixed.Case.Tab"',
            " Attribute |  Type   | Modifier ",
            "-----------+---------+----------",
            " a         | integer | ",
            ""))
        self.assert_prints(kelmj("\\d Mixed.Case.Tab"), b"", 1,
                           sjis('"mixed.case.tab" という名前のリレーションはありません。\n'))

    def test_relation_lists_show_the_path_or_the_named_schema(self):
        self.assert_prints(kelmj("\\dt"), table(
            "          リレーション一覧",
            " Schema | Name | Type  |   Owner    ",
            "--------+------+-------+------------",
            " public | 顧客 | table | kelm_plain",
            "(1 row)",
            ""))
        cases = [
            ("\\dt 販売.", SALES_TABLES),
            ('\\dt "販売".', SALES_TABLES),
            ("\\dt 販売.顧", table(
                "          リレーション一覧",
                " Schema | Name | Type  |   Owner    ",
                "--------+------+-------+------------",
                " 販売   | 顧客 | table | kelm_plain",
                "(1 row)",
                "")),
            ("\\di 販売.", table(
                "            リレーション一覧",
                " Schema |   Name    | Type  |   Owner    ",
                "--------+-----------+-------+------------",
                " 販売   | 顧客_pkey | index | kelm_plain",
                "(1 row)",
                "")),
            ('\\dt "Mixed.Case".', table(
                "            リレーション一覧",
                "   Schema   | Name | Type  |   Owner    ",
                "------------+------+-------+------------",
                " Mixed.Case | Tab  | table | kelm_plain",
                "(1 row)",
                "")),
            # The schema part names a whole schema name; the name part is a beginning.
            ("\\dt 販.", NO_MATCH),
            ("\\dt 販売.注文x", NO_MATCH),
            # Without a dot the text is a relation name, and 販売 holds none on the path.
            ('\\dt "販売"', NO_MATCH),
            ("\\dt 注文", NO_MATCH),
            ("\\dt mixed.case.", NO_MATCH),
        ]
        for command, expected in cases:
            with self.subTest(command=command):
                self.assert_prints(kelmj(command), expected)

    def test_the_search_path_decides_what_a_plain_list_shows(self):
        # 販売.顧客 now hides public.顧客, as it does for a statement.
        out = must("SET search_path = 販売, public;\n\\dt\n\\d 顧客\n")
        self.assertEqual(out, b"SET\n" + SALES_TABLES + table(
            '        テーブル "顧客"',
            " Attribute |  Type   | Modifier ",
            "-----------+---------+----------",
            " 番号      | integer | not null",
            " 名前      | text    | not null",
            "Index: 顧客_pkey (主キー) btree (\"番号\")",
            ""))

    def test_object_lists_show_the_path_or_the_named_schema(self):
        cases = [
            ("\\df 販売.", "Schema|Result|Function|Arguments", ["販売|integer|合計|integer"]),
            ("\\df 合計", "Schema|Result|Function|Arguments", []),
            ("\\da 販売.総", "Schema|Name|Type|Description", ["販売|総計|integer|"]),
            ("\\da 総計", "Schema|Name|Type|Description", []),
            # The server names a type off the search path with its schema, quoted.
            ("\\dT 販売.区", "Schema|Type|Description", ['販売|"販売"."区分"|']),
            ("\\dT 区分", "Schema|Type|Description", []),
            ("\\do 販売.###", "Schema|Op|Left arg|Right arg|Result|Description",
             ["販売|###||integer|integer|"]),
            ("\\do ###", "Schema|Op|Left arg|Right arg|Result|Description", []),
            ("\\z 販売.", "Schema|Relation|Access permissions", ["販売|注文|", "販売|顧客|"]),
            ("\\dp 顧客", "Schema|Relation|Access permissions", ["public|顧客|"]),
            ("\\dd 販売.", "Schema|Name|Object|Description", ["販売|注文|relation(r)|注文表"]),
            ("\\dd 注文", "Schema|Name|Object|Description", []),
        ]
        for command, header, rows in cases:
            with self.subTest(command=command):
                out, err, code = kelmj(command, "-A")
                self.assertEqual((err, code), (b"", 0))
                self.assertEqual(out.splitlines()[1:],
                                 [sjis(line) for line in [header, *rows]]
                                 + [b"(%d row%s)" % (len(rows), b"" if len(rows) == 1 else b"s")])

    def test_temporary_tables_of_other_connections_are_left_out(self):
        # A second connection holds a temporary table while this one lists.
        other = subprocess.Popen([KELMJ] + connect_args(db=DB) + ["-X", "-q"],
                                 stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, env=base_env(), start_new_session=True)
        self.addCleanup(other.stderr.close)
        self.addCleanup(other.stdout.close)
        self.addCleanup(other.wait, 20)
        self.addCleanup(other.stdin.close)
        other.stdin.write(sjis("CREATE TEMP TABLE 他人の表 (a integer);\n"
                               "\\echo ready\n"))
        other.stdin.flush()
        self.assertEqual(other.stdout.readline(), b"ready\n")
        out, err, code = kelmj("SELECT n.nspname FROM pg_class c JOIN pg_namespace n"
                               " ON n.oid = c.relnamespace WHERE relname = '他人の表'",
                               "-A", "-t")
        others_schema = out.decode().strip()
        self.assertRegex(others_schema, r"^pg_temp_\d+$")

        script = (f"CREATE TEMP TABLE 自分の表 (a integer);\n\\dt\n\\dt pg_temp.\n"
                  f"\\dt {others_schema}.\n\\dt pg_temp_*.\n\\dn pg_temp\n\\dn {others_schema}\n"
                  f"\\d pg_temp.自分の表\n")
        out, err, code = kelmj(None, "-A", stdin=sjis(script))
        self.assertEqual((err, code), (b"", 0))
        mine = re.search(rb"(pg_temp_\d+)\|" + re.escape(sjis("自分の表")), out)
        self.assertIsNotNone(mine, out)
        own = mine.group(1).decode()
        self.assertNotEqual(own, others_schema)
        owner = os.environ["PGUSER"]
        own_row = f"{own}|自分の表|table|{owner}"
        expected = (
            "CREATE TABLE\n"
            f"リレーション一覧\nSchema|Name|Type|Owner\n{own_row}\npublic|顧客|table|kelm_plain\n(2 rows)\n"
            f"リレーション一覧\nSchema|Name|Type|Owner\n{own_row}\n(1 row)\n"
            "マッチするリレーションはありません。\n"
            # A pattern for every temporary schema still finds this session's only.
            f"リレーション一覧\nSchema|Name|Type|Owner\n{own_row}\n(1 row)\n"
            f"スキーマ一覧\nName|Owner\n{own}|kelm_admin\n(1 row)\n"
            "スキーマ一覧\nName|Owner\n(0 rows)\n"
            f'テーブル "pg_temp.自分の表"\nAttribute|Type|Modifier\na|integer|\n')
        self.assertEqual(out, sjis(expected))

    def test_schema_list_with_owners_and_descriptions(self):
        self.assert_prints(kelmj("\\dn"), table(
            "          スキーマ一覧",
            "    Name    |       Owner       ",
            "------------+-------------------",
            " Mixed.Case | kelm_plain",
            " public     | pg_database_owner",
            " 経理       | kelm_plain",
            " 販売       | kelm_plain",
            "(4 rows)",
            ""))
        self.assert_prints(kelmj("\\dn+"), table(
            "                      スキーマ一覧",
            "    Name    |       Owner       |      Description       ",
            "------------+-------------------+------------------------",
            " Mixed.Case | kelm_plain        | ",
            " public     | pg_database_owner | standard public schema",
            " 経理       | kelm_plain        | ",
            " 販売       | kelm_plain        | 販売部門",
            "(4 rows)",
            ""))
        # A pattern is a beginning of the name, quoted parts keep case, and the
        # server's own schemas come with a pattern only.
        for command, rows in [("\\dn 販", [" 販売 | kelm_plain"]),
                              ('\\dn "Mixed.C"', [" Mixed.Case | kelm_plain"]),
                              ("\\dn Mixed.C", []),
                              ("\\dn pg_catalog", [" pg_catalog | kelm_admin"])]:
            with self.subTest(command=command):
                out, err, code = kelmj(command)
                self.assertEqual((err, code), (b"", 0))
                self.assertEqual(out.splitlines()[3:-2], [sjis(row) for row in rows])
        out, err, code = kelmj("\\dn")
        self.assertNotIn(b"information_schema", out)

    def test_role_list_with_attributes_and_memberships(self):
        kelmj(None, stdin=sjis(DROP_ROLES))
        self.addCleanup(kelmj, None, stdin=sjis(DROP_ROLES))
        must(ROLES)
        # A beginning of the name, not any part of it.
        self.assert_prints(kelmj("\\du _kelm_du", "-A"),
                           table("ロール一覧", "Role|Attributes|Member of", "(0 rows)"))
        self.assert_prints(kelmj("\\du 営業_KELM", "-A"), table(
            "ロール一覧",
            "Role|Attributes|Member of",
            f"{SALES_ROLE}|CREATEDB, CONNECTION LIMIT 3, VALID UNTIL infinity"
            f"|pg_read_all_data, {BOOKS_ROLE}",
            "(1 row)"))
        self.assert_prints(kelmj(f'\\du+ "{BOOKS_ROLE}"'), table(
            "                     ロール一覧",
            "     Role     | Attributes | Member of | Description ",
            "--------------+------------+-----------+-------------",
            f" {BOOKS_ROLE} | NOLOGIN    |           | ",
            "(1 row)",
            ""))
        out, err, code = kelmj("\\du+", "-A")
        self.assertEqual((err, code), (b"", 0))
        rows = {line.split(b"|")[0]: line for line in out.splitlines()[2:-1]}
        self.assertEqual(rows[sjis(SALES_ROLE)].split(b"|")[3], sjis("営業担当"))
        self.assertIn(b"kelm_plain", rows)
        self.assertIn(b"SUPERUSER", rows[os.environ["PGUSER"].encode()])
        # The server's predefined roles come with a pattern only.
        self.assertFalse(any(name.startswith(b"pg_") for name in rows))
        out, err, code = kelmj("\\du pg_read_all_d", "-A", "-t")
        self.assertEqual(out, b"pg_read_all_data|NOLOGIN|\n")

    def test_at_the_prompt(self):
        # Typed at a terminal, line editing on: the same tables, lines ending in CR LF.
        pty = PtySession(connect_args(db=DB) + ["-X"], connect=False,
                         env=base_env(TERM="dumb", PAGER="cat"))
        prompt = sjis(f"{DB}=# ")
        pty.read_until(prompt)
        for typed, shown in [("\\d 販売.顧客", SALES_CUSTOMERS), ("\\dt 販売.", SALES_TABLES)]:
            pty.buffer = b""
            pty.send(sjis(typed) + b"\n")
            out = pty.read_until(prompt)
            self.assertIn(shown.replace(b"\n", b"\r\n"), out)
        pty.send(b"\\q\n")
        self.assertEqual(pty.finish()[1], 0)


if __name__ == "__main__":
    kelmtest.main()
