"""The object lists of kelmj end to end: \\da \\df \\dT \\do \\l \\z \\dd and -l
against objects of a database of this test's own; printed bytes, error bytes
and exit codes."""

import os
import unittest

from kelmtest import DB, USER, connect_args, main, run, sjis

# A fixed width keeps the aligned tables of these names byte-stable.
SUFFIX = f"{os.getpid():07d}"
DATABASE = f"kelm_obj_{SUFFIX}"
ORPHAN_DATABASE = f"kelm_obj_{SUFFIX}_orphan"
NOLOGIN_ROLE = f"kelm_obj_{SUFFIX}_nologin"
PLAIN_USER = os.environ.get("KELM_TEST_PLAIN_USER", "kelm_plain")
DATABASE_COMMENT = "オブジェクト一覧の試験"


def name(kind):
    return f"kelm_obj_{kind}{SUFFIX}"


def in_database(*args, database=DATABASE):
    """Runs kelmj on the given database with -X; returns (out, err, code)."""
    return run(["-X", *connect_args(db=database), *args], connect=False)


def command(text, *options, database=DATABASE):
    return in_database(*options, "-c", text, database=database)


def must(statement, database=DB):
    out, err, code = command(statement, database=database)
    if code != 0 or err:
        raise AssertionError(f"{statement!r} failed: {err!r}")


OBJECTS = f"""
CREATE TABLE {name('t')} (id integer, note text);
COMMENT ON TABLE {name('t')} IS 'the table';
COMMENT ON COLUMN {name('t')}.note IS 'a column, not a relation';
GRANT SELECT ON {name('t')} TO {PLAIN_USER};
CREATE VIEW {name('v')} AS SELECT id FROM {name('t')};
COMMENT ON VIEW {name('v')} IS 'the view';
COMMENT ON RULE "_RETURN" ON {name('v')} IS 'the view''s own rule';
CREATE SEQUENCE {name('s')};
GRANT UPDATE ON {name('s')} TO {PLAIN_USER};
COMMENT ON SEQUENCE {name('s')} IS 'the sequence';
CREATE RULE {name('r')} AS ON DELETE TO {name('t')} DO INSTEAD NOTHING;
COMMENT ON RULE {name('r')} ON {name('t')} IS 'the rule';
CREATE FUNCTION {name('tf')}() RETURNS trigger LANGUAGE plpgsql
  AS 'BEGIN RETURN NEW; END';
CREATE TRIGGER {name('g')} BEFORE INSERT ON {name('t')}
  FOR EACH ROW EXECUTE FUNCTION {name('tf')}();
COMMENT ON TRIGGER {name('g')} ON {name('t')} IS 'the trigger';
CREATE FUNCTION {name('f')}(integer, text) RETURNS integer LANGUAGE sql AS 'SELECT $1';
COMMENT ON FUNCTION {name('f')}(integer, text) IS 'the function';
CREATE FUNCTION {name('f')}() RETURNS text LANGUAGE sql AS 'SELECT ''x''';
CREATE FUNCTION {name('d')}(integer) RETURNS integer LANGUAGE sql AS 'SELECT 1';
CREATE FUNCTION {name('d')}(text) RETURNS integer LANGUAGE sql AS 'SELECT 2';
COMMENT ON FUNCTION {name('d')}(integer) IS 'twice';
COMMENT ON FUNCTION {name('d')}(text) IS 'twice';
CREATE FUNCTION {name('add')}(integer, integer) RETURNS integer LANGUAGE sql
  AS 'SELECT $1 + $2';
COMMENT ON FUNCTION {name('add')}(integer, integer) IS 'adds';
CREATE FUNCTION {name('neg')}(integer) RETURNS integer LANGUAGE sql AS 'SELECT -$1';
COMMENT ON FUNCTION {name('neg')}(integer) IS 'negates';
CREATE OPERATOR #%# (LEFTARG = integer, RIGHTARG = integer, FUNCTION = {name('add')});
CREATE OPERATOR #%# (RIGHTARG = integer, FUNCTION = {name('neg')});
COMMENT ON OPERATOR #%# (integer, integer) IS 'kept on the operator itself';
CREATE AGGREGATE {name('a')}(integer) (SFUNC = int4pl, STYPE = integer);
COMMENT ON AGGREGATE {name('a')}(integer) IS 'adds them up';
CREATE AGGREGATE {name('a')}(*) (SFUNC = int8inc, STYPE = bigint, INITCOND = '0');
COMMENT ON AGGREGATE {name('a')}(*) IS 'counts rows';
CREATE TYPE {name('e')} AS ENUM ('x');
COMMENT ON TYPE {name('e')} IS 'the enum';
CREATE TYPE {name('c')} AS (a integer);
CREATE FUNCTION {name('o')}() RETURNS integer LANGUAGE sql AS 'SELECT 1';
ALTER FUNCTION {name('o')}() OWNER TO {NOLOGIN_ROLE};
"""


def setUpModule():
    must(f"CREATE ROLE {NOLOGIN_ROLE} NOLOGIN")
    must(f"CREATE DATABASE {DATABASE}")
    must(f"CREATE DATABASE {ORPHAN_DATABASE} OWNER {NOLOGIN_ROLE}")
    must(OBJECTS, database=DATABASE)
    out, err, code = command(f"COMMENT ON DATABASE {DATABASE} IS '{DATABASE_COMMENT}'".encode("cp932"))
    if code != 0 or err:
        raise AssertionError(f"comment failed: {err!r}")


def tearDownModule():
    for statement in (f"DROP DATABASE IF EXISTS {DATABASE}",
                      f"DROP DATABASE IF EXISTS {ORPHAN_DATABASE}",
                      f"DROP ROLE IF EXISTS {NOLOGIN_ROLE}"):
        command(statement, database=DB)


def lines(*texts):
    return sjis("".join(text + "\n" for text in texts))


class DatabaseList(unittest.TestCase):
    def test_startup_option_lists_the_databases_aligned(self):
        out, err, code = run(["-l"])
        self.assertEqual((err, code), (b"", 0))
        text = out.decode("cp932").split("\n")
        title, header, rule = text[0:3]
        self.assertRegex(rule, r"^-+\+-+\+-+$")
        widths = [len(part) - 2 for part in rule.split("+")]
        total = sum(widths) + 3 * len(widths) - 1
        self.assertEqual(title, " " * ((total - len(sjis("データベース一覧"))) // 2) + "データベース一覧")
        expected_header = " " + " | ".join(
            " " * ((w - len(c)) // 2) + c + " " * (w - len(c) - (w - len(c)) // 2)
            for c, w in zip(["Database", "Owner", "Encoding"], widths)) + " "
        self.assertEqual(header, expected_header)
        rows = text[3:-3]
        self.assertEqual(text[-3:], [f"({len(rows)} rows)", "", ""])

        def row(*cells):
            return " " + " | ".join(c.ljust(w) for c, w in zip(cells[:-1], widths)) + " | " + cells[-1]

        self.assertIn(row(DB, USER, "UTF8"), rows)
        self.assertIn(row(ORPHAN_DATABASE, "", "UTF8"), rows)
        template1 = [r for r in rows if r.startswith(" template1 ")]
        self.assertEqual(len(template1), 1)
        self.assertRegex(template1[0], r"^ template1 +\| \S+ +\| UTF8$")
        names = [r.split("|")[0].strip() for r in rows]
        self.assertEqual(names, sorted(names))

    def test_startup_option_exits_with_1_when_the_list_is_not_sent(self):
        out, err, code = run(["-l", "-v", "ECHO_HIDDEN=noexec"])
        self.assertEqual((err, code), (b"", 1))
        self.assertEqual(out, sjis(
            "******* 問い合わせ ******\n"
            'SELECT d.datname as "Database", u.usename as "Owner",\n'
            '       pg_encoding_to_char(d.encoding) as "Encoding"\n'
            "FROM pg_database d LEFT JOIN pg_user u ON d.datdba = u.usesysid\n"
            "WHERE true\n"
            'ORDER BY "Database"\n'
            "*************************\n\n"))

    def test_verbose_form_adds_the_database_comment(self):
        for form in (r"\l+", r"\list+"):
            with self.subTest(form=form):
                out, err, code = command(form, "-A")
                self.assertEqual((err, code), (b"", 0))
                listed = out.split(b"\n")
                self.assertEqual(listed[:2], [sjis("データベース一覧"),
                                              b"Database|Owner|Encoding|Description"])
                self.assertIn(sjis(f"{DATABASE}|{USER}|UTF8|{DATABASE_COMMENT}"), listed)
                self.assertIn(sjis(f"{ORPHAN_DATABASE}||UTF8|"), listed)

    def test_plain_form_has_no_description_and_ignores_the_null_display(self):
        out, err, code = command(r"\l", "-A", "-P", "null=(null)")
        self.assertEqual((err, code), (b"", 0))
        listed = out.split(b"\n")
        self.assertEqual(listed[1], b"Database|Owner|Encoding")
        self.assertIn(sjis(f"{DATABASE}|{USER}|UTF8"), listed)
        self.assertIn(sjis(f"{ORPHAN_DATABASE}||UTF8"), listed)


class ObjectLists(unittest.TestCase):
    def check(self, text, expected, *options):
        out, err, code = command(text, *options)
        self.assertEqual(err, b"")
        self.assertEqual(out, expected)
        self.assertEqual(code, 0)

    def test_aggregates(self):
        # The pattern starts the name; kelm_obj_add is a function, not an aggregate.
        for pattern in (name('a'), "kelm_obj_a"):
            with self.subTest(pattern=pattern):
                self.check(rf"\da {pattern}", lines(
                    "                      集約関数一覧",
                    " Schema |       Name        |    Type     | Description  ",
                    "--------+-------------------+-------------+--------------",
                    f" public | {name('a')} | (all types) | counts rows",
                    f" public | {name('a')} | integer     | adds them up",
                    "(2 rows)",
                    ""))

    def test_functions_leave_aggregates_to_their_own_list(self):
        self.check(rf"\df {name('f')}", lines(
            "                       関数一覧",
            " Schema | Result  |     Function      |   Arguments   ",
            "--------+---------+-------------------+---------------",
            f" public | integer | {name('f')} | integer, text",
            f" public | text    | {name('f')} | ",
            "(2 rows)",
            ""))
        # The pattern starts both the aggregate's name and the function's.
        self.check(r"\df kelm_obj_a", lines(
            "                         関数一覧",
            " Schema | Result  |      Function       |    Arguments     ",
            "--------+---------+---------------------+------------------",
            f" public | integer | {name('add')} | integer, integer",
            "(1 row)",
            ""))

    def test_verbose_functions_leave_out_a_function_whose_owner_cannot_log_in(self):
        self.check(rf"\df {name('o')}", lines(
            "                     関数一覧",
            " Schema | Result  |     Function      | Arguments ",
            "--------+---------+-------------------+-----------",
            f" public | integer | {name('o')} | ",
            "(1 row)",
            ""))
        self.check(rf"\df+ {name('f')}", sjis(
            "関数一覧\n"
            "Schema|Result|Function|Arguments|Owner|Language|Source|Description\n"
            f"public|integer|{name('f')}|integer, text|{USER}|sql|SELECT $1|the function\n"
            f"public|text|{name('f')}||{USER}|sql|SELECT 'x'|\n"
            "(2 rows)\n"), "-A")
        self.check(rf"\df+ {name('o')}", sjis(
            "関数一覧\n"
            "Schema|Result|Function|Arguments|Owner|Language|Source|Description\n"
            "(0 rows)\n"), "-A")

    def test_types_match_the_sql_or_the_internal_name(self):
        self.check(rf"\dT {'kelm_obj_'}", lines(
            "                  型一覧",
            " Schema |       Type        | Description ",
            "--------+-------------------+-------------",
            f" public | {name('e')} | the enum",
            "(1 row)",
            ""))
        self.check(r"\dT+ int4", lines(
            "                                                型一覧",
            "   Schema   |      Type      | Internal name  | Size |                   Description                   ",
            "------------+----------------+----------------+------+-------------------------------------------------",
            " pg_catalog | int4multirange | int4multirange | var  | multirange of integers",
            " pg_catalog | int4range      | int4range      | var  | range of integers",
            " pg_catalog | integer        | int4           | 4    | -2 billion to 2 billion integer, 4-byte storage",
            "(3 rows)",
            ""))
        self.check(r"\dT double", sjis(
            "型一覧\n"
            "Schema|Type|Description\n"
            "pg_catalog|double precision|double-precision floating point number, 8-byte storage\n"
            "(1 row)\n"), "-A")

    def test_operators_compare_the_name_for_equality(self):
        self.check(r"\do #%#", lines(
            "                         演算子一覧",
            " Schema | Op  | Left arg | Right arg | Result  | Description ",
            "--------+-----+----------+-----------+---------+-------------",
            " public | #%# |          | integer   | integer | negates",
            " public | #%# | integer  | integer   | integer | adds",
            "(2 rows)",
            ""))
        self.check(r"\do #%", lines(
            "                        演算子一覧",
            " Schema | Op | Left arg | Right arg | Result | Description ",
            "--------+----+----------+-----------+--------+-------------",
            "(0 rows)",
            ""))

    def test_permissions_of_tables_views_and_sequences(self):
        # Without a pattern as well: this database holds nothing else of its own,
        # and the server's information_schema relations stay out, as with \d.
        for listing in (rf"\z {'kelm_obj_'}", r"\z"):
            with self.subTest(listing=listing):
                self.check(listing, sjis(
                    f"データベース \"{DATABASE}\" のアクセス権\n"
                    "Schema|Relation|Access permissions\n"
                    f"public|{name('s')}|{{{USER}=rwU/{USER},{PLAIN_USER}=w/{USER}}}\n"
                    f"public|{name('t')}|{{{USER}=arwdDxt/{USER},{PLAIN_USER}=r/{USER}}}\n"
                    f"public|{name('v')}|\n"
                    "(3 rows)\n"), "-A")
        self.check(rf"\dp {name('v')}", sjis(
            f"データベース \"{DATABASE}\" のアクセス権\n"
            "Schema|Relation|Access permissions\n"
            f"public|{name('v')}|\n"
            "(1 row)\n"), "-A")

    def test_comments_of_every_kind(self):
        self.check(rf"\dd {'kelm_obj_'}", lines(
            "                    オブジェクトの説明",
            " Schema |        Name         |   Object    | Description  ",
            "--------+---------------------+-------------+--------------",
            f" public | {name('a')}   | aggregate   | adds them up",
            f" public | {name('a')}   | aggregate   | counts rows",
            f" public | {name('add')} | function    | adds",
            f" public | {name('d')}   | function    | twice",
            f" public | {name('e')}   | type        | the enum",
            f" public | {name('f')}   | function    | the function",
            f" public | {name('g')}   | trigger     | the trigger",
            f" public | {name('neg')} | function    | negates",
            f" public | {name('r')}   | rule        | the rule",
            f" public | {name('s')}   | relation(S) | the sequence",
            f" public | {name('t')}   | relation(r) | the table",
            f" public | {name('v')}   | relation(v) | the view",
            "(12 rows)",
            ""))
        self.check(r"\dd #%#", lines(
            "           オブジェクトの説明",
            " Schema | Name |  Object  | Description ",
            "--------+------+----------+-------------",
            " public | #%#  | operator | adds",
            " public | #%#  | operator | negates",
            "(2 rows)",
            ""))

    def test_comments_filter_types_by_internal_name_and_never_show_view_rules(self):
        out, err, code = command(r"\dd int4", "-A")
        self.assertEqual((err, code), (b"", 0))
        self.assertIn(b"\npg_catalog|integer|type|-2 billion to 2 billion integer, 4-byte storage\n", out)
        out, err, code = command(r"\dd integer", "-A")
        self.assertEqual((err, code), (b"", 0))
        self.assertNotIn(b"|type|", out)
        self.check(r"\dd _RET", sjis(
            "オブジェクトの説明\n"
            "Schema|Name|Object|Description\n"
            "(0 rows)\n"), "-A")

    def test_a_quote_in_a_pattern_is_matched_not_run(self):
        self.check(r"\dd it's", lines(
            "          オブジェクトの説明",
            " Schema | Name | Object | Description ",
            "--------+------+--------+-------------",
            "(0 rows)",
            ""))

    def test_a_pattern_the_server_rejects_prints_nothing(self):
        out, err, code = command(r"\df kelm(")
        self.assertEqual(out, b"")
        self.assertEqual(err, sjis('パターン "kelm(" は正規表現として正しくありません。\n'))
        self.assertNotEqual(code, 0)

    def test_a_long_pattern_goes_in_as_its_first_320_bytes_each_time(self):
        out, err, code = command(r"\da " + "k" * 400, "-v", "ECHO_HIDDEN=on")
        self.assertEqual((err, code), (b"", 0))
        self.assertEqual(out.count(b"  AND p.proname ~ '^" + b"k" * 320 + b"'\n"), 2)
        self.assertNotIn(b"k" * 321, out)

    def test_the_cut_counts_bytes_and_keeps_whole_characters(self):
        # 表 is 95 5C: a character that would be cut in half is left out whole.
        empty_types = sjis("型一覧\nSchema|Type|Description\n(0 rows)\n")
        for pattern, sent in [("k" * 318 + "表", "k" * 318 + "表"),
                              ("k" * 319 + "表", "k" * 319)]:
            with self.subTest(bytes=len(sjis(pattern))):
                self.check(sjis(rf"\dT {pattern}"), empty_types, "-A")
                out, err, code = command(sjis(rf"\dT {pattern}"), "-v", "ECHO_HIDDEN=on")
                self.assertEqual((err, code), (b"", 0))
                self.assertIn(sjis(f"  AND (format_type(t.oid, NULL) ~ '^{sent}' OR "
                                   f"t.typname ~ '^{sent}')\n"), out)

    def test_every_list_cuts_the_pattern_at_each_place_it_goes_in(self):
        cut = b"k" * 320
        cases = [
            ("df", [(b"  AND p.proname ~ '^" + cut + b"'\nORDER BY", 1)]),
            ("df+", [(b"  AND p.proname ~ '^" + cut + b"'\nORDER BY", 1)]),
            ("dT", [(b"  AND (format_type(t.oid, NULL) ~ '^" + cut
                     + b"' OR t.typname ~ '^" + cut + b"')\nORDER BY", 1)]),
            ("do", [(b"  AND o.oprname = '" + cut + b"'\nUNION", 2),
                    (b"  AND o.oprname = '" + cut + b"'\nORDER BY", 1)]),
            ("z", [(b"  AND relname ~ '^" + cut + b"'\nORDER BY", 1)]),
            ("dd", [(b" ~ '^" + cut + b"'\n\n", 6), (b" = '" + cut + b"'\n\n", 1)]),
        ]
        for letters, fragments in cases:
            with self.subTest(command=letters):
                out, err, code = command(f"\\{letters} " + "k" * 400, "-v", "ECHO_HIDDEN=on")
                self.assertEqual((err, code), (b"", 0))
                for fragment, count in fragments:
                    self.assertEqual(out.count(fragment), count, fragment)
                self.assertNotIn(b"k" * 321, out)


if __name__ == "__main__":
    main()
