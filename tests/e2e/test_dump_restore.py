"""Dumps of today's pg_dump, restored with kelmj -f, give back the same database.

The source database holds real Japanese text (Debian's SKK dictionary, taken as
Shift_JIS: thousands of entries with a 0x5C trail byte, a few with real
backslashes), DDL with backslash literals in a DEFAULT, a CHECK, a view and a
COMMENT, functions whose dollar-quoted bodies hold semicolons, and a sequence.
Each dump (plain, --inserts, and plain with Windows line ends) is restored into
an empty database; a dump of the copy must equal the dump of the source."""

import ctypes
import difflib
import os
import re
import subprocess
import tempfile
import unittest

from kelmtest import DB, HOST, PORT, USER, main, run

DICTIONARY = "/usr/share/skk/SKK-JISYO.L"
PG_BINDIR = os.environ.get("KELM_PG_BINDIR", "")

SCHEMA = r"""
CREATE SEQUENCE 見出し番号 START 100 INCREMENT 3;
CREATE TABLE 辞書 (
  id integer PRIMARY KEY DEFAULT nextval('見出し番号'),
  見出し text NOT NULL,
  候補 text NOT NULL,
  置き場 text DEFAULT 'C:\temp\' CHECK (置き場 <> 'D:\'),
  メモ text DEFAULT E'タブ\tの後'
);
COMMENT ON TABLE 辞書 IS 'SKK の辞書（\ は円記号ではない）ソ\';
COMMENT ON COLUMN 辞書.候補 IS '候補は / で区切る; 表示はしない\';
CREATE VIEW 能力 AS
  SELECT id, 見出し || '\' AS 見出し, 'D:\'::text AS ドライブ FROM 辞書;
COMMENT ON VIEW 能力 IS '予定表; 十\';
CREATE FUNCTION 候補数(t text) RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  n integer;  -- 候補の数; 区切りは '/'
BEGIN
  n := array_length(string_to_array(trim(both '/' from t), '/'), 1);
  RETURN coalesce(n, 0);
END;
$$;
CREATE FUNCTION 表示(t text) RETURNS text LANGUAGE sql
  AS $body$ SELECT 'ソ\' || t || $$;$$; $body$;
CREATE TABLE keep (x integer);
INSERT INTO keep VALUES (1);
"""


class Libpq:
    """Just enough of libpq, through ctypes, to build the source database
    without going through the program under test."""

    def __init__(self, database, host=HOST, port=PORT):
        lib = ctypes.CDLL("libpq.so.5")
        lib.PQconnectdb.restype = ctypes.c_void_p
        lib.PQconnectdb.argtypes = [ctypes.c_char_p]
        lib.PQstatus.argtypes = [ctypes.c_void_p]
        lib.PQerrorMessage.restype = ctypes.c_char_p
        lib.PQerrorMessage.argtypes = [ctypes.c_void_p]
        lib.PQexec.restype = ctypes.c_void_p
        lib.PQexec.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
        lib.PQresultStatus.argtypes = [ctypes.c_void_p]
        lib.PQclear.argtypes = [ctypes.c_void_p]
        lib.PQputCopyData.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.PQputCopyEnd.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
        lib.PQgetResult.restype = ctypes.c_void_p
        lib.PQgetResult.argtypes = [ctypes.c_void_p]
        lib.PQfinish.argtypes = [ctypes.c_void_p]
        self.lib = lib
        dbname = database.replace("\\", "\\\\").replace("'", "\\'")
        info = f"host='{host}' port='{port}' user='{USER}' dbname='{dbname}' client_encoding=UTF8"
        self.conn = lib.PQconnectdb(info.encode())
        if lib.PQstatus(self.conn) != 0:
            raise RuntimeError(lib.PQerrorMessage(self.conn).decode())

    def execute(self, statement):
        result = self.lib.PQexec(self.conn, statement.encode("utf-8"))
        status = self.lib.PQresultStatus(result)
        self.lib.PQclear(result)
        if status not in (1, 2, 4):  # command ok, tuples ok, copy in
            raise RuntimeError(self.lib.PQerrorMessage(self.conn).decode())
        return status

    def copy_in(self, statement, data):
        if self.execute(statement) != 4:
            raise RuntimeError("no copy")
        self.lib.PQputCopyData(self.conn, data, len(data))
        self.lib.PQputCopyEnd(self.conn, None)
        while True:
            result = self.lib.PQgetResult(self.conn)
            if not result:
                break
            status = self.lib.PQresultStatus(result)
            self.lib.PQclear(result)
            if status != 1:
                raise RuntimeError(self.lib.PQerrorMessage(self.conn).decode())

    def close(self):
        self.lib.PQfinish(self.conn)


def has_5c_trail_byte(data):
    at = 0
    while at < len(data):
        lead = data[at]
        if (0x81 <= lead <= 0x9F or 0xE0 <= lead <= 0xFC) and at + 1 < len(data):
            if data[at + 1] == 0x5C:
                return True
            at += 2
        else:
            at += 1
    return False


def dictionary_rows():
    """Entries that Shift_JIS holds: every one with a 0x5C trail byte or a
    backslash, and every eighth of the rest."""
    rows = []
    with open(DICTIONARY, "rb") as source:
        for number, raw in enumerate(source.read().split(b"\n")):
            if not raw or raw.startswith(b";"):
                continue
            try:
                text = raw.decode("euc_jp")
                if text.encode("cp932").decode("cp932") != text:
                    continue
            except UnicodeError:
                continue
            if not (has_5c_trail_byte(text.encode("cp932")) or "\\" in text or number % 8 == 0):
                continue
            heading, _, candidates = text.partition(" ")
            rows.append((heading, candidates))
    return rows


def copy_text(value):
    return value.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def server_tool(name):
    return os.path.join(PG_BINDIR, name) if PG_BINDIR else name


def dump(database, *options):
    dumped = subprocess.run([server_tool("pg_dump"), "-h", HOST, "-p", PORT, "-U", USER,
                             "-E", "SJIS", *options, database],
                            stdout=subprocess.PIPE, check=True).stdout
    return dumped


def without_restrict_lines(dumped):
    """The key of \\restrict changes with every dump."""
    return b"\n".join(line for line in dumped.split(b"\n")
                      if not line.startswith((b"\\restrict ", b"\\unrestrict ")))


def create_database(name):
    connection = Libpq(DB)
    connection.execute(f'DROP DATABASE IF EXISTS "{name}"')
    connection.execute(f'CREATE DATABASE "{name}" TEMPLATE template0 ENCODING \'UTF8\'')
    connection.close()


@unittest.skipUnless(os.path.exists(DICTIONARY), "needs Debian's skkdic")
class DumpRestoreTest(unittest.TestCase):
    source = "kelm_dump_source"

    @classmethod
    def setUpClass(cls):
        create_database(cls.source)
        connection = Libpq(cls.source)
        connection.execute(SCHEMA)
        rows = dictionary_rows()
        cls.row_count = len(rows)
        data = "".join(f"{copy_text(h)}\t{copy_text(c)}\n" for h, c in rows)
        connection.copy_in("COPY 辞書 (見出し, 候補) FROM STDIN", data.encode("utf-8"))
        placed = "".join(f"{copy_text(h)}\t{copy_text(c)}\tE:\\\\{n}\n"
                         for n, (h, c) in enumerate(rows[:500]))
        connection.copy_in("COPY 辞書 (見出し, 候補, 置き場) FROM STDIN", placed.encode("utf-8"))
        connection.close()
        cls.plain = dump(cls.source)
        cls.inserts = dump(cls.source, "--inserts")

    def restore(self, name, script):
        create_database(name)
        with tempfile.NamedTemporaryFile(suffix=".sql") as file:
            file.write(script)
            file.flush()
            out, err, code = run(["-X", "-d", name, "-f", file.name], timeout=600)
        return out, err, code

    def check_round_trip(self, name, script):
        out, err, code = self.restore(name, script)
        self.assertEqual(err[:1000], b"")
        self.assertEqual(code, 0)
        restored = without_restrict_lines(dump(name)).split(b"\n")
        source = without_restrict_lines(self.plain).split(b"\n")
        differences = list(difflib.diff_bytes(difflib.unified_diff, source, restored, lineterm=b"", n=0))
        self.assertEqual(differences[:12], [])

    def test_the_fixture_holds_what_breaks_scripts(self):
        self.assertGreater(self.row_count, 20000)
        self.assertTrue(self.plain.startswith(b"--") and b"\n\\restrict " in self.plain)
        self.assertIn("ソ\\".encode("cp932"), self.plain)
        self.assertIn(b"$$;$$; $_$", self.plain)
        self.assertIn(b"'C:\\temp\\'", self.plain)

    def test_plain_dump(self):
        self.check_round_trip("kelm_dump_plain", self.plain)

    def test_dump_of_inserts(self):
        self.check_round_trip("kelm_dump_inserts", self.inserts)

    def test_plain_dump_with_windows_line_ends(self):
        self.check_round_trip("kelm_dump_crlf", self.plain.replace(b"\n", b"\r\n"))


HARNESS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness", "cluster.sh")

# SQL-standard bodies, which hold ";" before their END, one of them with CASE
# ... END inside; values, a comment and a function body with CR LF inside.
BODIES = """
CREATE TABLE 記録 (id integer PRIMARY KEY, 内容 text, 区分 text);
CREATE FUNCTION 追加(n integer, t text) RETURNS void LANGUAGE sql
BEGIN ATOMIC
  INSERT INTO 記録 VALUES (n, t, NULL);
  UPDATE 記録 SET 区分 = 'new; one' WHERE id = n;
END;
CREATE FUNCTION 区分け(n integer) RETURNS text LANGUAGE sql
BEGIN ATOMIC
  SELECT CASE WHEN n < 0 THEN 'minus;' WHEN n = 0 THEN 'zero'
              ELSE CASE WHEN n > 9 THEN 'many' ELSE 'few' END END;
END;
SELECT 追加(1, '表\\ソ'), 追加(2, 区分け(12));
CREATE TABLE 行 (id integer PRIMARY KEY, 本文 text);
INSERT INTO 行 VALUES (1, E'line1\\r\\nline2\\r\\n'), (2, E'改行\\r\\n表ソ\\\\'), (3, E'cr\\ronly');
COMMENT ON TABLE 行 IS E'first\\r\\nsecond';
CREATE FUNCTION 改行() RETURNS text LANGUAGE plpgsql AS $$\r
BEGIN\r
  RETURN 'a;\r
b';\r
END;\r
$$;
"""
DATABASES = ["MixedCase", 'a"b', "kelm_bodies"]


def quoted(name):
    return '"' + name.replace('"', '""') + '"'


class Cluster:
    """A throwaway cluster of the test harness, of this test alone."""

    def __init__(self):
        self.state = tempfile.mkdtemp(prefix="kelm_dump_cluster_")
        subprocess.run([HARNESS, "start", self.state], check=True, stdout=subprocess.DEVNULL)
        settings = {}
        with open(os.path.join(self.state, "env")) as env:
            for line in env:
                key, _, value = line.removeprefix("export ").strip().partition("=")
                settings[key] = value.strip("'")
        self.host, self.port = settings["PGHOST"], settings["PGPORT"]

    def stop(self):
        subprocess.run([HARNESS, "stop", self.state], check=True, stdout=subprocess.DEVNULL)
        os.rmdir(self.state)

    def libpq(self, database):
        return Libpq(database, self.host, self.port)

    def execute(self, database, *statements):
        connection = self.libpq(database)
        for statement in statements:
            connection.execute(statement)
        connection.close()

    def databases(self):
        out, _, _ = self.kelmj("postgres", ["-A", "-t", "-c",
                                            "SELECT datname FROM pg_database ORDER BY 1"])
        return set(out.decode("cp932").split("\n")) - {""}

    def kelmj(self, database, args, timeout=600):
        proc = subprocess.run([os.environ.get("KELMJ", "kelmj"), "-X", "-h", self.host,
                               "-p", self.port, "-U", USER, "-d", database, *args],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              env={**os.environ, "KELM_CONSOLE_CONVERSION": "off"},
                              timeout=timeout, start_new_session=True)
        return proc.stdout, proc.stderr, proc.returncode

    def dump(self, database, *options, tool="pg_dump"):
        target = [] if tool == "pg_dumpall" else [database]
        return subprocess.run([server_tool(tool), "-h", self.host, "-p", self.port, "-U", USER,
                               *options, *target], stdout=subprocess.PIPE, check=True).stdout


def comparable(dumped):
    """A dump with the rows of each COPY block sorted: the server places
    restored rows in a physical order of its own."""
    lines, block, out = without_restrict_lines(dumped).split(b"\n"), None, []
    for line in lines:
        if block is not None:
            if line == b"\\.":
                out += sorted(block) + [line]
                block = None
            else:
                block.append(line)
        else:
            out.append(line)
            if line.startswith(b"COPY ") and line.endswith(b" FROM stdin;"):
                block = []
    return out


class SqlBodiesNamesAndLineEnds(unittest.TestCase):
    """Databases with quoted names, SQL-standard function bodies and CR LF
    inside values and a body, restored from every kind of dump."""

    @classmethod
    def setUpClass(cls):
        cls.source = Cluster()
        for name in DATABASES:
            cls.source.execute("postgres", f"CREATE DATABASE {quoted(name)} TEMPLATE template0 "
                                           "ENCODING 'UTF8'")
            cls.source.execute(name, BODIES)
        cls.dumps = {name: cls.source.dump(name, "-E", "SJIS") for name in DATABASES}

    @classmethod
    def tearDownClass(cls):
        cls.source.stop()

    def assert_same_database(self, cluster, name, source_name):
        restored = comparable(cluster.dump(name, "-E", "SJIS"))
        source = comparable(self.dumps[source_name])
        differences = list(difflib.diff_bytes(difflib.unified_diff, source, restored,
                                              lineterm=b"", n=0))
        self.assertEqual(differences[:12], [], name)

    def restore_into_new_database(self, name, script):
        self.source.execute("postgres",
                            f"CREATE DATABASE {quoted(name)} TEMPLATE template0 ENCODING 'UTF8'")
        with tempfile.NamedTemporaryFile(suffix=".sql") as file:
            file.write(script)
            file.flush()
            return self.source.kelmj(name, ["-f", file.name])

    def test_the_fixture_holds_bodies_and_line_ends(self):
        plain = self.dumps["kelm_bodies"]
        self.assertIn(b"BEGIN ATOMIC", plain)
        self.assertIn(b"CASE", plain)
        self.assertIn(b"a;\r\nb", plain)
        self.assertIn(b"line1\\r\\nline2", plain)

    def test_plain_and_insert_dumps_restore_every_database(self):
        for name in DATABASES:
            for kind, options in [("plain", ()), ("inserts", ("--inserts",))]:
                with self.subTest(name=name, kind=kind):
                    script = self.source.dump(name, "-E", "SJIS", *options)
                    copy = f"{name} {kind}"
                    out, err, code = self.restore_into_new_database(copy, script)
                    self.assertEqual((err[:1000], code), (b"", 0))
                    self.assertNotIn(b"ERROR", out)
                    self.assert_same_database(self.source, copy, name)

    def test_a_crlf_copy_of_the_plain_dump_restores_exactly(self):
        script = self.dumps["kelm_bodies"].replace(b"\n", b"\r\n")
        out, err, code = self.restore_into_new_database("kelm_bodies crlf", script)
        self.assertEqual((err[:1000], code), (b"", 0))
        self.assert_same_database(self.source, "kelm_bodies crlf", "kelm_bodies")

    # pg_dumpall writes quoted names to \connect ("MixedCase", -reuse-previous
    # with "dbname='a""b'").
    def test_a_dumpall_restores_into_a_fresh_cluster(self):
        script = self.source.dump(None, tool="pg_dumpall")
        target = Cluster()
        try:
            # The fresh cluster's own test database would collide with the source's.
            target.execute("postgres", "DROP DATABASE kelmtest")
            with tempfile.NamedTemporaryFile(suffix=".sql") as file:
                file.write(script)
                file.flush()
                out, err, code = target.kelmj("postgres", ["-f", file.name])
            unexpected = [line for line in err.decode("cp932", "replace").split("\n")
                          if line and not re.search(r'ERROR:  role "[^"]+" already exists$', line)]
            self.assertEqual((unexpected, code), ([], 0))
            self.assertLessEqual(set(DATABASES), target.databases())
            for name in DATABASES:
                self.assert_same_database(target, name, name)
        finally:
            target.stop()



class JapaneseNames(unittest.TestCase):
    """A cluster whose database and role names are Japanese, dumped whole by
    pg_dumpall in its default encoding (UTF-8: it writes SET client_encoding
    = 'UTF8' and then \\connect with the names in UTF-8)."""

    def test_a_default_dumpall_restores_exactly(self):
        source = Cluster()
        self.addCleanup(source.stop)
        source.execute("postgres", "CREATE ROLE 営業 LOGIN",
                       "CREATE DATABASE 販売db OWNER 営業 TEMPLATE template0 ENCODING 'UTF8'",
                       'CREATE DATABASE "MixedCase" TEMPLATE template0 ENCODING \'UTF8\'')
        source.execute("販売db", "CREATE TABLE 顧客 (名前 text)", "INSERT INTO 顧客 VALUES ('表ソ')",
                       "ALTER TABLE 顧客 OWNER TO 営業")
        source.execute("MixedCase", "CREATE TABLE t (x text)", "INSERT INTO t VALUES ('x')")
        script = source.dump(None, tool="pg_dumpall")
        self.assertIn(b"SET client_encoding = 'UTF8';", script)
        self.assertIn("\\connect -reuse-previous=on \"dbname='販売db'\"".encode(), script)
        target = Cluster()
        self.addCleanup(target.stop)
        # The fresh cluster's own test database would collide with the source's.
        target.execute("postgres", "DROP DATABASE kelmtest")
        with tempfile.NamedTemporaryFile(suffix=".sql") as file:
            file.write(script)
            file.flush()
            out, err, code = target.kelmj("postgres", ["-f", file.name])
        unexpected = [line for line in err.decode("cp932", "replace").split("\n")
                      if line and not re.search(r'ERROR:  role "[^"]+" already exists$', line)]
        self.assertEqual((unexpected, code), ([], 0))
        source_dump = comparable(source.dump(None, tool="pg_dumpall"))
        restored = comparable(target.dump(None, tool="pg_dumpall"))
        differences = list(difflib.diff_bytes(difflib.unified_diff, source_dump, restored,
                                              lineterm=b"", n=0))
        self.assertEqual(differences[:12], [])
        self.assertIn("販売db".encode(), b"\n".join(restored))


if __name__ == "__main__":
    main()
