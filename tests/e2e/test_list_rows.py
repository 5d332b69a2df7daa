"""Today's members of the \\d family end to end, each a row of list_rows.h run by
one runner: against objects this test creates in a database of its own (an
extension from the server's contrib, a materialized view, a foreign table
through postgres_fdw to this same server, a domain, a publication, an event
trigger, text search objects, extended statistics, ...), unaligned, byte for byte."""

import os
import unittest

import kelmtest
from kelmtest import USER, connect_args, run, sjis

DB = f"kelm_rows_{os.getpid()}"
PLAIN_USER = os.environ.get("KELM_TEST_PLAIN_USER", "kelm_plain")

# The publication's warning about wal_level is not ours to show.
SETUP = f"""
SET client_min_messages = error;
CREATE EXTENSION pg_trgm;
CREATE EXTENSION hstore;
CREATE EXTENSION postgres_fdw;
CREATE TABLE p1 (id integer PRIMARY KEY, code text);
CREATE TABLE pt (a integer) PARTITION BY RANGE (a);
CREATE TABLE pt1 PARTITION OF pt FOR VALUES FROM (1) TO (10);
CREATE INDEX pt_a ON pt (a);
CREATE MATERIALIZED VIEW p1_mat AS SELECT id FROM p1;
COMMENT ON MATERIALIZED VIEW p1_mat IS '集計';
CREATE SERVER loopback FOREIGN DATA WRAPPER postgres_fdw OPTIONS (dbname '{DB}');
CREATE USER MAPPING FOR CURRENT_USER SERVER loopback;
CREATE FOREIGN TABLE remote_p1 (id integer) SERVER loopback OPTIONS (table_name 'p1');
CREATE DOMAIN positive AS integer NOT NULL DEFAULT 1 CHECK (VALUE > 0);
COMMENT ON DOMAIN positive IS '正の数';
CREATE TYPE mood AS ENUM ('ok');
CREATE CAST (mood AS integer) WITH INOUT;
CREATE CONVERSION my_conv FOR 'UTF8' TO 'LATIN1' FROM utf8_to_iso8859_1;
CREATE PUBLICATION pub_p1 FOR TABLE p1;
CREATE FUNCTION on_ddl() RETURNS event_trigger LANGUAGE plpgsql AS 'BEGIN END';
CREATE EVENT TRIGGER ddl_watch ON ddl_command_start WHEN TAG IN ('CREATE TABLE')
  EXECUTE FUNCTION on_ddl();
CREATE TEXT SEARCH CONFIGURATION my_ts (COPY = simple);
COMMENT ON TEXT SEARCH CONFIGURATION my_ts IS '検索設定';
CREATE TEXT SEARCH DICTIONARY my_dict (TEMPLATE = simple, STOPWORDS = english);
CREATE COLLATION my_coll (provider = libc, locale = 'C');
CREATE STATISTICS p1_stats (dependencies, ndistinct) ON id, code FROM p1;
ALTER ROLE {PLAIN_USER} IN DATABASE {DB} SET work_mem = '2MB';
"""

# (command, expected lines of -A output)
CASES = [
    (r"\dx pg_trgm", [
        "インストール済みの拡張一覧",
        "Name|Version|Schema|Description",
        "pg_trgm|1.6|public|text similarity measurement and index searching based on trigrams",
        "(1 row)"]),
    (r"\dm", [
        "マテリアライズドビュー一覧",
        "Schema|Name|Owner",
        f"public|p1_mat|{USER}",
        "(1 row)"]),
    (r"\dm+", [
        "マテリアライズドビュー一覧",
        "Schema|Name|Owner|Size|Description",
        f"public|p1_mat|{USER}|0 bytes|集計",
        "(1 row)"]),
    (r"\dE", [
        "外部テーブル一覧",
        "Schema|Name|Owner|Server",
        f"public|remote_p1|{USER}|loopback",
        "(1 row)"]),
    (r"\dP", [
        "パーティション化されたリレーション一覧",
        "Schema|Name|Owner|Type|Table",
        f"public|pt|{USER}|partitioned table|",
        f"public|pt_a|{USER}|partitioned index|pt",
        "(2 rows)"]),
    (r"\dD", [
        "ドメイン一覧",
        "Schema|Name|Type|Collation|Nullable|Default|Check",
        "public|positive|integer||not null|1|CHECK (VALUE > 0)",
        "(1 row)"]),
    (r"\dD+ pos", [
        "ドメイン一覧",
        "Schema|Name|Type|Collation|Nullable|Default|Check|Description",
        "public|positive|integer||not null|1|CHECK (VALUE > 0)|正の数",
        "(1 row)"]),
    # Without S the server's own stay out; naming their schema (or S, for those
    # the search path shows) lists them.
    (r"\dD cardinal", ["ドメイン一覧", "Schema|Name|Type|Collation|Nullable|Default|Check",
                       "(0 rows)"]),
    (r"\dD information_schema.cardinal", [
        "ドメイン一覧",
        "Schema|Name|Type|Collation|Nullable|Default|Check",
        "information_schema|cardinal_number|integer||||CHECK (VALUE >= 0)",
        "(1 row)"]),
    (r"\dc", [
        "変換一覧",
        "Schema|Name|Source|Destination|Default?",
        "public|my_conv|UTF8|LATIN1|no",
        "(1 row)"]),
    (r"\dC mood", [
        "キャスト一覧",
        "Source type|Target type|Function|Implicit?",
        "mood|integer|(with inout)|no",
        "(1 row)"]),
    (r"\dy", [
        "イベントトリガ一覧",
        "Name|Event|Owner|Enabled|Function|Tags",
        f"ddl_watch|ddl_command_start|{USER}|enabled|on_ddl|CREATE TABLE",
        "(1 row)"]),
    (r"\dRp", [
        "パブリケーション一覧",
        "Name|Owner|All tables|Inserts|Updates|Deletes|Truncates",
        f"pub_p1|{USER}|f|t|t|t|t",
        "(1 row)"]),
    (r"\dRp+", [
        "パブリケーション一覧",
        "Name|Owner|All tables|Inserts|Updates|Deletes|Truncates|Tables|Description",
        f"pub_p1|{USER}|f|t|t|t|t|public.p1|",
        "(1 row)"]),
    (r"\dRs", ["サブスクリプション一覧", "Name|Owner|Enabled|Publication", "(0 rows)"]),
    (r"\dRs+", ["サブスクリプション一覧",
                "Name|Owner|Enabled|Publication|Synchronous commit|Slot|Description",
                "(0 rows)"]),
    (r"\des", [
        "外部サーバ一覧",
        "Name|Owner|Foreign-data wrapper",
        f"loopback|{USER}|postgres_fdw",
        "(1 row)"]),
    (r"\des+", [
        "外部サーバ一覧",
        "Name|Owner|Foreign-data wrapper|Type|Version|FDW options|Description",
        f"loopback|{USER}|postgres_fdw|||dbname={DB}|",
        "(1 row)"]),
    (r"\det", [
        "外部テーブルとそのサーバの一覧",
        "Schema|Table|Server",
        "public|remote_p1|loopback",
        "(1 row)"]),
    (r"\deu", [
        "ユーザマッピング一覧",
        "Server|User name",
        f"loopback|{USER}",
        "(1 row)"]),
    (r"\dew", [
        "外部データラッパ一覧",
        "Name|Owner|Handler|Validator",
        f"postgres_fdw|{USER}|postgres_fdw_handler|postgres_fdw_validator",
        "(1 row)"]),
    (r"\dF", ["テキスト検索設定一覧", "Schema|Name|Description", "public|my_ts|検索設定",
              "(1 row)"]),
    (r"\dF+", ["テキスト検索設定一覧", "Schema|Name|Parser|Description",
               "public|my_ts|default|検索設定", "(1 row)"]),
    (r"\dFd+", ["テキスト検索辞書一覧", "Schema|Name|Template|Init options|Description",
                "public|my_dict|simple|stopwords = 'english'|", "(1 row)"]),
    (r"\dFpS pg_catalog.", ["テキスト検索パーサ一覧", "Schema|Name|Description",
                            "pg_catalog|default|default word parser", "(1 row)"]),
    (r"\dFt simple", ["テキスト検索テンプレート一覧", "Schema|Name|Description", "(0 rows)"]),
    (r"\dFtS simple", [
        "テキスト検索テンプレート一覧",
        "Schema|Name|Description",
        "pg_catalog|simple|simple dictionary: just lower case and check for stopword",
        "(1 row)"]),
    (r"\dO", [
        "照合順序一覧",
        "Schema|Name|Provider|Collate|Ctype|Deterministic?",
        "public|my_coll|libc|C|C|yes",
        "(1 row)"]),
    (rf"\drds {PLAIN_USER}", [
        "ロールごとの設定一覧",
        "Role|Database|Settings",
        f"{PLAIN_USER}|{DB}|work_mem=2MB",
        "(1 row)"]),
    (r"\dA heap", ["アクセスメソッド一覧", "Name|Type", "heap|Table", "(1 row)"]),
    (r"\dX", [
        "拡張統計情報一覧",
        "Schema|Name|Definition|Ndistinct|Dependencies|MCV",
        "public|p1_stats|id, code FROM p1|defined|defined|",
        "(1 row)"]),
]


def in_database(*args):
    return run(connect_args(db=DB) + ["-X", *args], connect=False)


class ListRows(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        kelmtest.own_database(cls, DB)
        # The role setting belongs to the database and goes with it.
        out, err, code = run(connect_args(db=DB) + ["-X", "-q", "-v", "ON_ERROR_STOP=1"],
                             stdin=sjis(SETUP), connect=False)
        assert code == 0 and err == b"", err

    def test_each_member_lists_its_objects(self):
        for command, lines in CASES:
            with self.subTest(command):
                self.assertEqual(in_database("-A", "-c", sjis(command)),
                                 (sjis("\n".join(lines) + "\n"), b"", 0))

    def test_extension_objects_in_the_verbose_form(self):
        out, err, code = in_database("-A", "-c", r"\dx+ hstore")
        self.assertEqual((err, code), (b"", 0))
        listed = out.split(b"\n")
        self.assertEqual(listed[:2], [sjis("インストール済みの拡張一覧"), b"Name|Version|Object"])
        self.assertIn(b"hstore|1.8|function akeys(hstore)", listed)
        self.assertIn(b"hstore|1.8|type hstore", listed)
        self.assertNotIn(b"pg_trgm", out)

    def test_dg_is_du(self):
        # Both in one snapshot: other tests make and drop roles meanwhile.
        for pattern in ("", PLAIN_USER):
            with self.subTest(pattern=pattern):
                out, err, code = in_database(
                    "-q", "-A", "-c", "BEGIN ISOLATION LEVEL REPEATABLE READ",
                    "-c", rf"\dg+ {pattern}", "-c", r"\echo ====", "-c", rf"\du+ {pattern}",
                    "-c", "COMMIT")
                self.assertEqual((err, code), (b"", 0))
                dg, du = out.split(b"====\n")
                self.assertIn(b"Role|Attributes", dg)
                self.assertEqual(dg, du)

    def test_operator_classes_and_families_by_access_method(self):
        for command, head, row in [
                (r"\dAc btree", "演算子クラス一覧\nAM|Input type|Storage type|Operator class|Default?",
                 "btree|integer||pg_catalog.int4_ops|yes"),
                (r"\dAf hash", "演算子族一覧\nAM|Operator family|Applicable types",
                 "hash|pg_catalog.text_ops|name, text"),
                (r"\dAo btree", "演算子族の演算子一覧\nAM|Operator family|Operator|Strategy|Purpose",
                 "btree|pg_catalog.integer_ops|<(integer,integer)|1|search"),
                (r"\dAp hash", "演算子族のサポート関数一覧\n"
                 "AM|Operator family|Left type|Right type|Number|Function",
                 "hash|pg_catalog.integer_ops|integer|integer|1|hashint4(integer)")]:
            with self.subTest(command):
                out, err, code = in_database("-A", "-c", command)
                self.assertEqual((err, code), (b"", 0))
                self.assertTrue(out.startswith(sjis(head + "\n")), out[:200])
                self.assertIn(sjis(row + "\n"), out)

    def test_tablespaces_and_system_languages(self):
        # The owner is the cluster's own superuser, whatever its name.
        for command, head, row in [
                (r"\db pg_default", "テーブルスペース一覧\nName|Owner|Location", "pg_default|"),
                (r"\dL", "手続き言語一覧\nName|Owner|Trusted", "plpgsql|")]:
            with self.subTest(command):
                out, err, code = in_database("-A", "-c", command)
                self.assertEqual((err, code), (b"", 0))
                listed = out.split(b"\n")
                self.assertEqual(listed[:2], sjis(head).split(b"\n"))
                self.assertTrue(listed[2].startswith(sjis(row)), listed)
                self.assertEqual(listed[3:], [b"(1 row)", b""])
        # S adds the languages that are not procedural.
        out, err, code = in_database("-A", "-c", r"\dLS")
        self.assertEqual((err, code), (b"", 0))
        for language in (b"c", b"internal", b"plpgsql", b"sql"):
            self.assertIn(b"\n" + language + b"|", out)

    def test_a_pattern_goes_in_as_a_literal(self):
        # A quote in the pattern is matched, never run; the list is then empty.
        self.assertEqual(in_database("-A", "-c", r"\dx a'b"),
                         (sjis("インストール済みの拡張一覧\nName|Version|Schema|Description\n"
                               "(0 rows)\n"), b"", 0))


if __name__ == "__main__":
    kelmtest.main()
