"""\\d and \\d{t|v|i|s|S}: the relation list of a database of our own, compared
byte for byte, with its patterns, verbose form, messages and echoed query."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kelmtest  # noqa: E402
from kelmtest import connect_args, run, sjis, sql  # noqa: E402

DB = f"kelm_rel_{os.getpid()}"
PLAIN_USER = os.environ.get("KELM_TEST_PLAIN_USER", "kelm_plain")
PW_USER = os.environ.get("KELM_TEST_PW_USER", "kelm_pw")
assert (PLAIN_USER, PW_USER) == ("kelm_plain", "kelm_pw"), "the tables below hold these names"

# Owners are the cluster's fixed roles, so every width below is known. 表 ends
# in a backslash byte in Shift_JIS: a pattern holding it must reach the server whole.
OBJECTS = f"""\
CREATE TABLE kelm_rel_tab (a int);
COMMENT ON TABLE kelm_rel_tab IS 'テーブルの説明';
CREATE INDEX kelm_rel_tab_idx ON kelm_rel_tab (a);
CREATE SEQUENCE kelm_rel_seq;
CREATE VIEW kelm_rel_view AS SELECT 1 AS one;
COMMENT ON VIEW kelm_rel_view IS 'ビュー';
CREATE TABLE "kelm_o'k" (a int);
CREATE TABLE 表計算 (a int);
ALTER TABLE kelm_rel_tab OWNER TO {PLAIN_USER};
ALTER SEQUENCE kelm_rel_seq OWNER TO {PLAIN_USER};
ALTER VIEW kelm_rel_view OWNER TO {PW_USER};
ALTER TABLE "kelm_o'k" OWNER TO {PLAIN_USER};
ALTER TABLE 表計算 OWNER TO {PLAIN_USER};
"""


def kelmj(command, *options, stdin=b""):
    """One backslash command (or a script on stdin) in our database."""
    return kelmtest.command_in(DB, command, *options, stdin=stdin)


table = kelmtest.sjis_lines


NO_MATCH = sjis("マッチするリレーションはありません。\n")

ALL_BUT_INDEXES = table(
    "                リレーション一覧",
    " Schema |     Name      |   Type   |   Owner    ",
    "--------+---------------+----------+------------",
    " public | kelm_o'k      | table    | kelm_plain",
    " public | kelm_rel_seq  | sequence | kelm_plain",
    " public | kelm_rel_tab  | table    | kelm_plain",
    " public | kelm_rel_view | view     | kelm_pw",
    " public | 表計算        | table    | kelm_plain",
    "(5 rows)",
    "")

INDEXES_AND_SEQUENCES = table(
    "                 リレーション一覧",
    " Schema |       Name       |   Type   |   Owner    ",
    "--------+------------------+----------+------------",
    " public | kelm_rel_seq     | sequence | kelm_plain",
    " public | kelm_rel_tab_idx | index    | kelm_plain",
    "(2 rows)",
    "")

QUOTED_AND_TAB = table(
    "              リレーション一覧",
    " Schema |     Name     | Type  |   Owner    ",
    "--------+--------------+-------+------------",
    " public | kelm_o'k     | table | kelm_plain",
    " public | kelm_rel_tab | table | kelm_plain",
    "(2 rows)",
    "")

TABLES = table(
    "              リレーション一覧",
    " Schema |     Name     | Type  |   Owner    ",
    "--------+--------------+-------+------------",
    " public | kelm_o'k     | table | kelm_plain",
    " public | kelm_rel_tab | table | kelm_plain",
    " public | 表計算       | table | kelm_plain",
    "(3 rows)",
    "")

VIEWS = table(
    "            リレーション一覧",
    " Schema |     Name      | Type |  Owner  ",
    "--------+---------------+------+---------",
    " public | kelm_rel_view | view | kelm_pw",
    "(1 row)",
    "")

INFORMATION_SCHEMA_CATALOG = table(
    "                             リレーション一覧",
    "       Schema       |              Name               | Type |   Owner    ",
    "--------------------+---------------------------------+------+------------",
    " information_schema | information_schema_catalog_name | view | kelm_admin",
    "(1 row)",
    "")

# Command, then what it prints (rows ordered by name, as the server sorts bytes).
LISTS = [
    ("\\d", ALL_BUT_INDEXES),
    ("\\dtvs", ALL_BUT_INDEXES),
    ("\\dvst", ALL_BUT_INDEXES),
    ("\\dsi", INDEXES_AND_SEQUENCES),
    ("\\dis", INDEXES_AND_SEQUENCES),
    ("\\diss", INDEXES_AND_SEQUENCES),
    ("\\dt", TABLES),
    ("\\dv", VIEWS),
    ("\\di", table(
        "                リレーション一覧",
        " Schema |       Name       | Type  |   Owner    ",
        "--------+------------------+-------+------------",
        " public | kelm_rel_tab_idx | index | kelm_plain",
        "(1 row)",
        "")),
    ("\\ds", table(
        "               リレーション一覧",
        " Schema |     Name     |   Type   |   Owner    ",
        "--------+--------------+----------+------------",
        " public | kelm_rel_seq | sequence | kelm_plain",
        "(1 row)",
        "")),
    # Letters other than the five count for nothing, and so do the bytes of a
    # double-byte character: ピ ends in the byte of s, フ in that of t.
    ("\\dtxy", TABLES),
    ("\\dtピ", TABLES),
    ("\\dvフ", VIEWS),
    ("\\dti kelm_rel_t", table(
        "                リレーション一覧",
        " Schema |       Name       | Type  |   Owner    ",
        "--------+------------------+-------+------------",
        " public | kelm_rel_tab     | table | kelm_plain",
        " public | kelm_rel_tab_idx | index | kelm_plain",
        "(2 rows)",
        "")),
    # Unquoted names fold to lower case; a pattern is a regular expression after ^.
    ("\\dt KELM_", QUOTED_AND_TAB),
    ("\\dt kelm_(o|r)", QUOTED_AND_TAB),
    ("\\dt 表", table(
        "           リレーション一覧",
        " Schema |  Name  | Type  |   Owner    ",
        "--------+--------+-------+------------",
        " public | 表計算 | table | kelm_plain",
        "(1 row)",
        "")),
    ("\\dt \"kelm_o'k\"", table(
        "            リレーション一覧",
        " Schema |   Name   | Type  |   Owner    ",
        "--------+----------+-------+------------",
        " public | kelm_o'k | table | kelm_plain",
        "(1 row)",
        "")),
    # The server's own relations, with S only.
    ("\\dSt pg_class", table(
        "              リレーション一覧",
        "   Schema   |   Name   | Type  |   Owner    ",
        "------------+----------+-------+------------",
        " pg_catalog | pg_class | table | kelm_admin",
        "(1 row)",
        "")),
    ("\\dSi pg_class_oid", table(
        "                   リレーション一覧",
        "   Schema   |        Name        | Type  |   Owner    ",
        "------------+--------------------+-------+------------",
        " pg_catalog | pg_class_oid_index | index | kelm_admin",
        "(1 row)",
        "")),
    # The server's information_schema is off the search path: named, it is
    # listed, with S or without, as is what pg_catalog holds.
    ("\\dS information_schema_catalog", NO_MATCH),
    ("\\dS information_schema.information_schema_catalog", INFORMATION_SCHEMA_CATALOG),
    ("\\dv information_schema.information_schema_catalog", INFORMATION_SCHEMA_CATALOG),
    ("\\dt PG_CATALOG.pg_clas", table(
        "              リレーション一覧",
        "   Schema   |   Name   | Type  |   Owner    ",
        "------------+----------+-------+------------",
        " pg_catalog | pg_class | table | kelm_admin",
        "(1 row)",
        "")),
    ("\\dtvs information_schema_catalog", NO_MATCH),
    ("\\dt pg_class", NO_MATCH),
    ("\\dSt kelm_rel", NO_MATCH),
    ("\\dv kelm_rel_t", NO_MATCH),
]


class RelationListTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        kelmtest.own_database(cls, DB)
        # A new database holds only the server's own relations.
        cls.empty = [kelmj("\\d"), kelmj("\\dtvsi")]
        out, err, code = kelmj(None, stdin=sjis(OBJECTS))
        if code != 0 or err:
            raise RuntimeError(err.decode("cp932", "replace"))

    def assert_prints(self, result, expected):
        out, err, code = result
        self.assertEqual((out, err, code), (expected, b"", 0))

    def test_lists(self):
        for command, expected in LISTS:
            with self.subTest(command=command):
                self.assert_prints(kelmj(command), expected)

    def test_nothing_to_list(self):
        # Without a pattern: the plain message, to the query output, and success.
        for result in self.empty:
            self.assert_prints(result, sjis("リレーションがありません。\n"))
        self.assert_prints(kelmj("\\dt+ zz"), NO_MATCH)

    def test_nothing_to_list_when_quiet(self):
        # QUIET, whatever its value, prints the empty answer under the title instead.
        empty = table("       リレーション一覧", " Schema | Name | Type | Owner ",
                      "--------+------+------+-------", "(0 rows)", "")
        self.assert_prints(kelmj("\\dv kelm_rel_t", "-q"), empty)
        self.assert_prints(kelmj(None, stdin=b"\\set QUIET off\n\\di zz\n"), empty)

    def test_verbose_form_shows_comments(self):
        expected = table(
            "                        リレーション一覧",
            " Schema |     Name      |   Type   |   Owner    |  Description   ",
            "--------+---------------+----------+------------+----------------",
            " public | kelm_o'k      | table    | kelm_plain | ",
            " public | kelm_rel_seq  | sequence | kelm_plain | ",
            " public | kelm_rel_tab  | table    | kelm_plain | テーブルの説明",
            " public | kelm_rel_view | view     | kelm_pw    | ビュー",
            " public | 表計算        | table    | kelm_plain | ",
            "(5 rows)",
            "")
        self.assert_prints(kelmj("\\d+"), expected)
        self.assert_prints(kelmj("\\dt+vs"), expected)

    def test_print_settings_kept_but_null_display_and_title_replaced(self):
        # A missing comment prints empty even with a null display; the user's title gives way.
        self.assert_prints(
            kelmj("\\dtvs+ kelm_rel", "-A", "-P", "null=(null)", "-P", "title=mine"),
            table("リレーション一覧", "Schema|Name|Type|Owner|Description",
                  "public|kelm_rel_seq|sequence|kelm_plain|",
                  "public|kelm_rel_tab|table|kelm_plain|テーブルの説明",
                  "public|kelm_rel_view|view|kelm_pw|ビュー", "(3 rows)"))
        self.assert_prints(kelmj("\\ds", "-t", "-P", "border=2"),
                           table("| public | kelm_rel_seq | sequence | kelm_plain |",
                                 "+--------+--------------+----------+------------+", ""))

    def test_lone_system_letter_lists_tables_views_and_sequences(self):
        out, err, code = kelmj("\\dS")
        self.assertEqual((err, code), (b"", 0))
        rows = {}
        for line in out.splitlines()[3:-2]:
            schema, name, kind, owner = (cell.strip() for cell in line.split(b"|"))
            rows[name] = (schema, kind)
        self.assertEqual(rows[b"pg_class"], (b"pg_catalog", b"table"))
        self.assertEqual(rows[b"pg_tables"], (b"pg_catalog", b"view"))
        # The server's information_schema is not on the search path.
        self.assertNotIn(b"sql_features", rows)
        self.assertEqual({kind for schema, kind in rows.values()}, {b"table", b"view"})
        self.assertNotIn(b"kelm_rel_tab", rows)

    def test_pattern_is_cut_to_320_bytes(self):
        # Whole, the pattern matches kelm_rel_tab only; its first 320 bytes end
        # in "|k" and so match every name that holds a k.
        pattern = "q" * 318 + "|kelm_rel_tab"
        self.assert_prints(kelmj(f'\\dt "{pattern}"'), QUOTED_AND_TAB)

        # Every SELECT carries its own copy of the cut filter: eight with all four blocks.
        out, err, code = kelmj(f'\\dStvi "{pattern}"', "-v", "ECHO_HIDDEN=noexec")
        self.assertEqual(out.count(f"  AND c.relname ~ '^{pattern[:320]}'\n".encode()), 8)
        self.assertNotIn(pattern[:321].encode(), out)

        # The cut keeps whole characters: 表 (95 5C) ending at byte 320 stays, one
        # that would be cut in half is left out rather than sent as a lone byte.
        self.assert_prints(kelmj('\\dt "' + "q" * 317 + '|表"'), table(
            "           リレーション一覧",
            " Schema |  Name  | Type  |   Owner    ",
            "--------+--------+-------+------------",
            " public | 表計算 | table | kelm_plain",
            "(1 row)",
            ""))
        self.assert_prints(kelmj('\\dt "' + "q" * 319 + '表"'), NO_MATCH)
        out, err, code = kelmj('\\dt "' + "q" * 319 + '表"', "-v", "ECHO_HIDDEN=noexec")
        self.assertEqual(out.count(b"  AND c.relname ~ '^" + b"q" * 319 + b"'\n"), 2)

    def test_quote_in_pattern_stays_inside_the_literal(self):
        self.assert_prints(kelmj("\\dtvsi \"x' OR true OR c.relname ~ 'y\""), NO_MATCH)

    def test_owner_who_is_no_user_leaves_the_owner_empty(self):
        # A role that cannot log in has no row in pg_user, as a dropped owner
        # had none: each relation comes once, from the second half of its block.
        db, role = f"{DB}_orphans", f"kelm_rel_group_{os.getpid()}"
        for statement, undo in [(f"CREATE ROLE {role} NOLOGIN", f"DROP ROLE {role}"),
                                (f"CREATE DATABASE {db}", f"DROP DATABASE {db}")]:
            out, err, code = sql(statement)
            self.assertEqual((err, code), (b"", 0))
            self.addCleanup(sql, undo)
        objects = (
            "CREATE TABLE kelm_gone_tab (a int); CREATE INDEX kelm_gone_idx ON kelm_gone_tab (a);"
            " CREATE SEQUENCE kelm_gone_seq; CREATE VIEW kelm_gone_view AS SELECT 1 AS one;"
            f" ALTER TABLE kelm_gone_tab OWNER TO {role}; ALTER SEQUENCE kelm_gone_seq OWNER TO {role};"
            f" ALTER VIEW kelm_gone_view OWNER TO {role};")
        args = connect_args(db=db) + ["-X", "-c"]
        self.assertEqual(run(args + [objects], connect=False)[1:], (b"", 0))
        self.assert_prints(run(args + ["\\dtvsi"], connect=False), table(
            "              リレーション一覧",
            " Schema |      Name      |   Type   | Owner ",
            "--------+----------------+----------+-------",
            " public | kelm_gone_idx  | index    | ",
            " public | kelm_gone_seq  | sequence | ",
            " public | kelm_gone_tab  | table    | ",
            " public | kelm_gone_view | view     | ",
            "(4 rows)",
            ""))

    def test_server_error_prints_nothing(self):
        # The refused expression is reported by the pattern the user typed.
        out, err, code = kelmj('\\dt "("')
        self.assertEqual((out, code), (b"", 1))
        self.assertEqual(err, sjis('パターン ""("" は正規表現として正しくありません。\n'))

    def test_echo_hidden_shows_the_query(self):
        out, err, code = kelmj("\\ds+ kelm_rel_s", "-E")
        query = (
            'SELECT n.nspname as "Schema", c.relname as "Name",\n'
            "  (CASE WHEN relkind = 'S' THEN 'sequence'::text ELSE 'index'::text END) as \"Type\",\n"
            '  u.usename as "Owner", obj_description(c.oid) as "Description"\n'
            "FROM pg_class c, pg_namespace n, pg_user u\n"
            "WHERE c.relnamespace = n.oid AND c.relowner = u.usesysid AND relkind in ('S')\n"
            "  AND c.relname !~ '^pg_'\n"
            "  AND c.relnamespace not in (select oid from pg_namespace where nspname = 'information_schema')\n"
            "  AND pg_table_is_visible(c.oid)\n"
            "  AND c.relname ~ '^kelm_rel_s'\n"
            "UNION\n"
            'SELECT n.nspname as "Schema", c.relname as "Name",\n'
            "  (CASE WHEN relkind = 'S' THEN 'sequence'::text ELSE 'index'::text END) as \"Type\",\n"
            '  NULL as "Owner", obj_description(c.oid) as "Description"\n'
            "FROM pg_class c, pg_namespace n\n"
            "WHERE c.relnamespace = n.oid AND not exists (select 1 from pg_user where usesysid = c.relowner)"
            " AND relkind in ('S')\n"
            "  AND c.relname !~ '^pg_'\n"
            "  AND c.relnamespace not in (select oid from pg_namespace where nspname = 'information_schema')\n"
            "  AND pg_table_is_visible(c.oid)\n"
            "  AND c.relname ~ '^kelm_rel_s'\n"
            "\n"
            'ORDER BY "Schema", "Name"')
        self.assertEqual((err, code), (b"", 0))
        self.assertEqual(out, sjis(f"******* 問い合わせ ******\n{query}\n*************************\n\n")
                         + table("                      リレーション一覧",
                                 " Schema |     Name     |   Type   |   Owner    | Description ",
                                 "--------+--------------+----------+------------+-------------",
                                 " public | kelm_rel_seq | sequence | kelm_plain | ",
                                 "(1 row)", ""))

    def test_second_letter_picks_the_list(self):
        # Command, a text of the query it must build, a text it must not hold.
        routes = [
            ("\\dT kelm_pat", "FROM pg_type t", '"Internal name"'),
            ("\\dT+ kelm_pat", '"Internal name"', None),
            ("\\da kelm_pat", "'(all types)'", None),
            ("\\dd kelm_pat", "pg_description d", None),
            ("\\df kelm_pat", "FROM pg_proc p", '"Source"'),
            ("\\df+ kelm_pat", '"Source"', None),
            ("\\do kelm_pat", 'AS "Op"', None),
            ("\\dp kelm_pat", '"Access permissions"', None),
            ("\\dl kelm_pat", "pg_largeobject", "kelm_pat"),
            ("\\d kelm_pat", "relname='kelm_pat'", None),
            ("\\d+ kelm_pat", "relname='kelm_pat'", None),
            ("\\dn kelm_pat", "FROM pg_namespace n", "obj_description"),
            ("\\dn+ kelm_pat", "obj_description(n.oid, 'pg_namespace')", None),
            ("\\du kelm_pat", "FROM pg_roles r", "shobj_description"),
            ("\\du+ kelm_pat", "shobj_description(r.oid, 'pg_authid')", None),
            # With a blank, u and n are the relation's name as before.
            ("\\d u", "relname='u'", "pg_roles"),
            ("\\d n", "relname='n'", "pg_namespace n"),
            # No list for the second letter: the rest of the name is the relation.
            ("\\dkelm_pat", "relname='kelm_pat'", None),
            ("\\dFoo", "relname='foo'", None),
            ("\\dux", "relname='ux'", "pg_roles"),
            ("\\dnx", "relname='nx'", "pg_namespace n"),
        ]
        for command, present, absent in routes:
            with self.subTest(command=command):
                out, err, code = kelmj(command, "-v", "ECHO_HIDDEN=noexec")
                self.assertEqual((err, code), (b"", 1))
                self.assertIn(present.encode(), out)
                if "kelm_pat" in command and absent != "kelm_pat":
                    self.assertIn(b"kelm_pat", out)
                if absent is not None:
                    self.assertNotIn(absent.encode(), out)

    def test_echo_hidden_special_block(self):
        # Tables with S add the special relations, whose second half has no
        # system filter and keeps the name filter on its last line.
        out, err, code = kelmj("\\dSt pg_cl", "-v", "ECHO_HIDDEN=noexec")
        query = (
            'SELECT n.nspname as "Schema", c.relname as "Name", \'table\'::text as "Type", u.usename as "Owner"\n'
            "FROM pg_class c, pg_namespace n, pg_user u\n"
            "WHERE c.relnamespace = n.oid AND c.relowner = u.usesysid AND c.relkind = 'r'\n"
            "  AND (c.relname ~ '^pg_'\n"
            "    OR c.relnamespace in (select oid from pg_namespace where nspname = 'information_schema'))\n"
            "  AND pg_table_is_visible(c.oid)\n"
            "  AND c.relname ~ '^pg_cl'\n"
            "UNION\n"
            'SELECT n.nspname as "Schema", c.relname as "Name", \'table\'::text as "Type", NULL as "Owner"\n'
            "FROM pg_class c, pg_namespace n\n"
            "WHERE c.relnamespace = n.oid AND c.relkind = 'r'\n"
            "  AND not exists (select 1 from pg_user where usesysid = c.relowner)\n"
            "  AND (c.relname ~ '^pg_'\n"
            "    OR c.relnamespace in (select oid from pg_namespace where nspname = 'information_schema'))\n"
            "  AND pg_table_is_visible(c.oid)\n"
            "  AND c.relname ~ '^pg_cl'\n"
            "\n"
            "UNION\n"
            "\n"
            'SELECT n.nspname as "Schema", c.relname as "Name", \'special\'::text as "Type", u.usename as "Owner"\n'
            "FROM pg_class c, pg_namespace n, pg_user u\n"
            "WHERE c.relnamespace = n.oid AND c.relowner = u.usesysid AND c.relkind = 's'\n"
            "  AND pg_table_is_visible(c.oid)\n"
            "  AND c.relname ~ '^pg_cl'\n"
            "UNION\n"
            'SELECT n.nspname as "Schema", c.relname as "Name", \'special\'::text as "Type", NULL as "Owner"\n'
            "FROM pg_class c, pg_namespace n\n"
            "WHERE c.relnamespace = n.oid AND c.relkind = 's'\n"
            "  AND not exists (select 1 from pg_user where usesysid = c.relowner)"
            "  AND pg_table_is_visible(c.oid)\n"
            "  AND c.relname ~ '^pg_cl'\n"
            "\n"
            'ORDER BY "Schema", "Name"')
        # Shown but not sent: the command fails without a message of its own.
        self.assertEqual((out, err, code),
                         (sjis(f"******* 問い合わせ ******\n{query}\n*************************\n\n"),
                          b"", 1))


if __name__ == "__main__":
    kelmtest.main()
