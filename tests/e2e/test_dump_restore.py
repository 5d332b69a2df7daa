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

    def __init__(self, database):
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
        info = f"host='{HOST}' port='{PORT}' user='{USER}' dbname='{database}' client_encoding=UTF8"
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


if __name__ == "__main__":
    main()
