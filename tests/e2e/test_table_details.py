"""\\d name against the real server: the column table, its title and the footers
of each kind of relation, compared byte for byte, in a database of its own."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kelmtest  # noqa: E402
from kelmtest import connect_args, run, sjis, sql  # noqa: E402

DB = f"kelm_desc_{os.getpid()}"

# Names longer than the old servers' 32 bytes, up to today's 63: 40 and 63
# bytes; 62 bytes (表 after them would end at byte 64); 表 (95 5C) across byte
# 32; twenty-one 表, whose 63 bytes in the database's UTF-8 are 42 here.
LONG_NAMES = ("abcdefghij" * 4, ("abcdefghij" * 7)[:63], "a" * 62, "a" * 31 + "表示",
              "表" * 21)

# A dropped column in the middle, and a table of the same name in a schema off
# the search path: neither may show up in \d items.
SETUP = """
CREATE TABLE items (id integer PRIMARY KEY, name varchar(20) NOT NULL DEFAULT 'x',
  price numeric(10,2) DEFAULT 0 CHECK (price >= 0), gone integer, made timestamp,
  code char(5), note text, CONSTRAINT b_check CHECK (id > 0));
ALTER TABLE items DROP COLUMN gone;
CREATE INDEX items_name ON items (name);
COMMENT ON COLUMN items.name IS '品名';
CREATE SCHEMA hidden;
CREATE TABLE hidden.items (other integer);
CREATE TABLE hidden.off_path (other integer);
CREATE VIEW item_names AS SELECT id, name FROM items;
CREATE SEQUENCE item_seq;
CREATE TABLE logs (msg text);
CREATE FUNCTION kd_trigger() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RETURN NEW; END';
CREATE TRIGGER t_one BEFORE INSERT ON logs FOR EACH ROW EXECUTE FUNCTION kd_trigger();
CREATE TRIGGER t_two BEFORE UPDATE ON logs FOR EACH ROW EXECUTE FUNCTION kd_trigger();
CREATE RULE keep_logs AS ON DELETE TO logs DO INSTEAD NOTHING;
CREATE TABLE single_index (a integer UNIQUE, b integer CHECK (b > 1));
CREATE TABLE empty_one ();
CREATE TABLE "it's" (a integer);
CREATE TABLE 表示 (a integer NOT NULL DEFAULT 1);
CREATE TABLE long_default (a text DEFAULT '%s');
CREATE TABLE wide_default (a text NOT NULL DEFAULT '%s');
CREATE TABLE %s (a integer);
CREATE TABLE %s (a integer);
CREATE TABLE %s (a integer);
CREATE TABLE %s (a integer);
CREATE TABLE %s (a integer);
CREATE TABLE events (n integer);
CREATE RULE r_del AS ON DELETE TO events DO INSTEAD NOTHING;
CREATE RULE r_upd AS ON UPDATE TO events DO INSTEAD NOTHING;
CREATE TRIGGER t_ins BEFORE INSERT ON events FOR EACH ROW EXECUTE FUNCTION kd_trigger();
CREATE TYPE pair AS (a integer, b text);
""" % ("a" * 140, "表" * 140, *LONG_NAMES)

# Each index with what it is and its definition, each check constraint by name.
TABLE_FOOTERS = [
    "Indices: items_name btree (name),",
    "         items_pkey (主キー) btree (id)",
    "Constraints: b_check CHECK (id > 0)",
    "             items_price_check CHECK (price >= 0::numeric)",
]
SEQUENCE_FOOTER = ("シーケンスの設定: AS bigint START 1 MINVALUE 1 MAXVALUE 9223372036854775807"
                   " INCREMENT 1 CACHE 1 NO CYCLE")

CASES = [
    ("table", r"\d items", [
        '                                 テーブル "items"',
        ' Attribute |            Type             |                Modifier                 ',
        '-----------+-----------------------------+-----------------------------------------',
        ' id        | integer                     | not null',
        " name      | character varying(20)       | not null default 'x'::character varying",
        ' price     | numeric(10,2)               | default 0',
        ' made      | timestamp without time zone | ',
        ' code      | character(5)                | ',
        ' note      | text                        | ',
        *TABLE_FOOTERS, '']),
    ("table, verbose", r"\d+ items", [
        '                                        テーブル "items"',
        ' Attribute |            Type             |                Modifier                 | Description ',
        '-----------+-----------------------------+-----------------------------------------+-------------',
        ' id        | integer                     | not null                                | ',
        " name      | character varying(20)       | not null default 'x'::character varying | 品名",
        ' price     | numeric(10,2)               | default 0                               | ',
        ' made      | timestamp without time zone |                                         | ',
        ' code      | character(5)                |                                         | ',
        ' note      | text                        |                                         | ',
        *TABLE_FOOTERS, '']),
    ("view", r"\d item_names", [
        '             ビュー "item_names"',
        ' Attribute |         Type          | Modifier ',
        '-----------+-----------------------+----------',
        ' id        | integer               | ',
        ' name      | character varying(20) | ',
        'ビューの定義： SELECT items.id,',
        '    items.name',
        '   FROM items;',
        '']),
    ("sequence", r"\d item_seq", [
        'シーケンス "item_seq"',
        ' Attribute  |  Type   ',
        '------------+---------',
        ' last_value | bigint',
        ' log_cnt    | bigint',
        ' is_called  | boolean',
        SEQUENCE_FOOTER,
        '']),
    ("sequence, verbose", r"\d+ item_seq", [
        '       シーケンス "item_seq"',
        ' Attribute  |  Type   | Description ',
        '------------+---------+-------------',
        ' last_value | bigint  | ',
        ' log_cnt    | bigint  | ',
        ' is_called  | boolean | ',
        SEQUENCE_FOOTER,
        '']),
    ("primary key index", r"\d items_pkey", [
        'インデックス "items_pkey"',
        ' Attribute |  Type   ',
        '-----------+---------',
        ' id        | integer',
        'unique btree (primary key)',
        '']),
    ("plain index", r"\d items_name", [
        '     インデックス "items_name"',
        ' Attribute |         Type          ',
        '-----------+-----------------------',
        ' name      | character varying(20)',
        'btree',
        '']),
    ("rules and triggers", r"\d logs", [
        '       テーブル "logs"',
        ' Attribute | Type | Modifier ',
        '-----------+------+----------',
        ' msg       | text | ',
        'Rule: keep_logs',
        'Triggers: t_one,',
        '          t_two',
        '']),
    ("one index, one constraint", r"\d single_index", [
        '    テーブル "single_index"',
        ' Attribute |  Type   | Modifier ',
        '-----------+---------+----------',
        ' a         | integer | ',
        ' b         | integer | ',
        'Index: single_index_a_key (一意制約) btree (a)',
        'Constraint: single_index_b_check CHECK (b > 1)',
        '']),
    ("no columns", r"\d empty_one", [
        '    テーブル "empty_one"',
        ' Attribute | Type | Modifier ',
        '-----------+------+----------',
        '']),
    ("quote in the name", '\\d "it\'s"', [
        '        テーブル "it\'s"',
        ' Attribute |  Type   | Modifier ',
        '-----------+---------+----------',
        ' a         | integer | ',
        '']),
    ("double-byte name", r"\d 表示", [
        '             テーブル "表示"',
        ' Attribute |  Type   |      Modifier      ',
        '-----------+---------+--------------------',
        ' a         | integer | not null default 1',
        '']),
    ("default cut to 128 characters", r"\d long_default", [
        " " * 67 + 'テーブル "long_default"',
        ' Attribute | Type | ' + ' ' * 64 + 'Modifier' + ' ' * 65,
        '-----------+------+' + '-' * 138,
        " a         | text | default '" + "a" * 127,
        '']),
    # 127 double-byte characters after "not null default '": more than 256 bytes.
    ("double-byte default cut to 128 characters", r"\d wide_default", [
        " " * 135 + 'テーブル "wide_default"',
        ' Attribute | Type | ' + ' ' * 132 + 'Modifier' + ' ' * 133,
        '-----------+------+' + '-' * 274,
        " a         | text | not null default '" + "表" * 127,
        '']),
    ("several rules, one trigger", r"\d events", [
        '       テーブル "events"',
        ' Attribute |  Type   | Modifier ',
        '-----------+---------+----------',
        ' n         | integer | ',
        'Rules: r_del,',
        '       r_upd',
        'Trigger: t_ins',
        '']),
    # A composite type is named; a kind no title knows is named by its letter.
    ("composite type", r"\d pair", [
        '    複合型 "pair"',
        ' Attribute |  Type   ',
        '-----------+---------',
        ' a         | integer',
        ' b         | text',
        '']),
    *[(f"name of {len(sjis(typed))} bytes", f"\\d {typed}", [
        f'テーブル "{shown}"',
        ' Attribute |  Type   | Modifier ',
        '-----------+---------+----------',
        ' a         | integer | ',
        '']) for typed, shown in [
            (LONG_NAMES[0], LONG_NAMES[0]),
            (LONG_NAMES[1], LONG_NAMES[1]),
            # Cut to the server's 63 bytes, and never inside a character.
            (LONG_NAMES[1] + "XYZxyz0", LONG_NAMES[1]),
            ("A" * 62 + "表", LONG_NAMES[2]),
            (LONG_NAMES[3], LONG_NAMES[3]),
            (LONG_NAMES[4], LONG_NAMES[4])]],
    ("the user's output format", r"\d item_seq", [
        'シーケンス "item_seq"',
        'Attribute|Type',
        'last_value|bigint',
        'log_cnt|bigint',
        'is_called|boolean',
        SEQUENCE_FOOTER], "-A"),
]


def describe(command, *options, stdin=b""):
    args = connect_args(db=DB) + ["-X", *options]
    if command is not None:
        args += ["-c", sjis(command)]
    return run(args, stdin=stdin, connect=False)


class TableDetails(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        kelmtest.own_database(cls, DB)
        out, err, code = run(connect_args(db=DB) + ["-X", "-q", "-v", "ON_ERROR_STOP=1"],
                             stdin=sjis(SETUP), connect=False)
        assert code == 0 and err == b"", err

    def test_described_relations(self):
        for name, command, lines, *options in CASES:
            with self.subTest(name):
                out, err, code = describe(command, *options)
                self.assertEqual((out, err, code), (sjis("\n".join(lines) + "\n"), b"", 0))

    def test_missing_relation(self):
        message = '"%s" という名前のリレーションはありません。\n'
        for name, command, expected in [
                ("plain", r"\d nothere", message % "nothere"),
                # Unquoted names are folded to lower case before they are cut.
                ("cut name", "\\d " + "abcdefghiJ" * 6 + "XXXXXXXX",
                 message % ("abcdefghij" * 6 + "xxx")),
                ("only in a schema off the search path", r"\d off_path", message % "off_path")]:
            with self.subTest(name):
                self.assertEqual(describe(command), (b"", sjis(expected), 1))

    def test_missing_relation_in_a_script(self):
        # The message goes out as it is, without the script position in front.
        with tempfile.TemporaryDirectory() as folder:
            script = os.path.join(folder, "missing.sql")
            with open(script, "wb") as file:
                file.write(b"\\d nothere\n")
            self.assertEqual(describe(None, "-f", script),
                             (b"", sjis('"nothere" という名前のリレーションはありません。\n'), 0))

    def test_missing_relation_quiet(self):
        out, err, code = describe(None, stdin=b"\\set QUIET\n\\d nothere\n\\echo done\n")
        self.assertEqual((out, err), (b"done\n", b""))


if __name__ == "__main__":
    kelmtest.main()
