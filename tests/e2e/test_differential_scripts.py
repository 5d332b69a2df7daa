"""Random scripts through kelmj -f against the real server: every value a
script stores must come back byte for byte as it was meant.

Each script takes one of both string settings and one of three line ends (LF,
CR LF, CR alone) and stores values through INSERT (standard, escape, continued
and dollar-quoted strings, an SQL-standard function body with key words as
labels and names, a table named begin with the alias atomic) and COPY (also two
in one query, one of them failing, and CSV with "\\." lines inside quoted
fields), with Shift_JIS characters whose second byte is 0x5C, quotes,
backslashes, semicolons, colons, CR and LF inside, comments of both kinds (a
"--" one ended by a CR too) between the statements, "\\r" inside an unfinished
body, "\\." CR LF ending data in LF scripts, and variables for the keys. The
values are read back with libpq.

KELM_DIFFERENTIAL_SCRIPTS sets the number of scripts (a few hundred by
default), KELM_DIFFERENTIAL_SEED the first seed; a failure names the seed
that rebuilds its script."""

import ctypes
import os
import random
import subprocess
import tempfile
import unittest

from kelmtest import DB, HOST, KELMJ, PORT, USER, base_env, connect_args, main

SCRIPTS = int(os.environ.get("KELM_DIFFERENTIAL_SCRIPTS", "300"))
FIRST_SEED = int(os.environ.get("KELM_DIFFERENTIAL_SEED", "1"))

# ソ 表 能 予 十 end in 0x5C; ｱ stands alone; the rest are the bytes that
# open, close or escape something somewhere.
CHARACTERS = (["ソ", "表", "能", "予", "十", "ｱ", "漢", "a", "Z", "0", " ", "\t",
               "'", "\\", ";", ":", '"', "$", "(", ")", "-", "/", "*", "E", "\r", "\n"])


def random_value(rng, characters=CHARACTERS):
    return "".join(rng.choice(characters) for _ in range(rng.randrange(0, 12)))


def server_comment_end(text):
    """Where the "/*" comment at the start of text ends as the server reads
    it: "/*" and "*/" taken whole and nested; None when it stays open."""
    depth, at = 0, 2
    while at < len(text):
        pair = text[at:at + 2]
        if pair == "*/":
            if depth == 0:
                return at + 2
            depth -= 1
            at += 2
        elif pair == "/*":
            depth += 1
            at += 2
        else:
            at += 1
    return None


def random_comment(rng):
    if rng.random() < 0.4:
        # The server ends a "--" comment at a CR as at an LF.
        return ("-- " + random_value(rng).replace("\n", " ").replace("\r", " ")
                + rng.choice(["\n", "\n", "\r"]))
    while True:
        body = "".join(rng.choice("/*x ;'\n") for _ in range(rng.randrange(0, 8)))
        text = "/*" + body + "*/"
        if server_comment_end(text) == len(text):
            return text + rng.choice([" ", "\n"])


def standard_literal(value):
    return "'" + value.replace("'", "''") + "'"


def escape_literal(rng, value):
    out = []
    for char in value:
        if char == "\\":
            out.append("\\\\")
        elif char == "'":
            out.append(rng.choice(["''", "\\'"]))
        elif char == "\n" and rng.random() < 0.5:
            out.append("\\n")
        else:
            out.append(char)
    return rng.choice("Ee") + "'" + "".join(out) + "'"


def backslash_literal(rng, value):
    """A '...' string as the server reads it with standard_conforming_strings off."""
    return escape_literal(rng, value)[1:]


def continued_literal(rng, value, standard):
    """The value in two strings that only a line end (and blanks) separate."""
    cut = rng.randrange(0, len(value) + 1)
    first, second = value[:cut], value[cut:]
    gap = rng.choice(["\n", " \n  ", "\n\n", " -- note\n"])
    if rng.random() < 0.5:
        # The second string keeps the escapes of the first, without an E of its own.
        return escape_literal(rng, first) + gap + escape_literal(rng, second)[1:]
    if standard:
        return standard_literal(first) + gap + standard_literal(second)
    return backslash_literal(rng, first) + gap + backslash_literal(rng, second)


def dollar_literal(rng, value):
    for tag in rng.sample(["", "a", "ソ", "x1", "_表"], 5):
        delimiter = f"${tag}$"
        if (value + delimiter).find(delimiter) == len(value):
            return delimiter + value + delimiter
    return None


def literal(rng, value, standard):
    forms = ["escape", "continued", "dollar", "plain"]
    form = rng.choice(forms)
    if form == "escape":
        return escape_literal(rng, value)
    if form == "continued":
        return continued_literal(rng, value, standard)
    if form == "dollar":
        return dollar_literal(rng, value) or escape_literal(rng, value)
    return standard_literal(value) if standard else backslash_literal(rng, value)


def copy_field(value):
    return (value.replace("\\", "\\\\").replace("\t", "\\t")
            .replace("\n", "\\n").replace("\r", "\\r"))


def csv_field(rng, value):
    """A quoted CSV field; a line "\\." inside it is data for the server."""
    if rng.random() < 0.5:
        cut = rng.randrange(0, len(value) + 1)
        value = value[:cut] + "\n\\.\n" + value[cut:]
    return '"' + value.replace('"', '""') + '"', value


def space(rng):
    return rng.choice([" ", " ", "\n", "  \n\t"])


# Words the server takes as names where they stand: a label after AS, a name after a dot.
KEYWORD_LABELS = ["SELECT 1 AS case;", "SELECT 1 AS end;", 'SELECT x.end FROM (SELECT 1 AS "end") x;',
                  "SELECT x . case FROM (SELECT 2 AS case) x;"]


class Script:
    """One random script and the rows it means to store."""

    def __init__(self, seed):
        rng = random.Random(seed)
        self.standard = rng.random() < 0.5
        self.crlf = rng.random() < 0.4
        # A file of classic CR line ends is one line to the reader; its values
        # hold no LF, so that every LF of the text is a line end to turn into CR.
        self.cr_only = not self.crlf and rng.random() < 0.15
        self.expected = {}
        self.skips_copy_data = False
        self.table = f"diff_{seed}"
        parts = ["SET escape_string_warning = off; SET backslash_quote = on; "
                 "SET standard_conforming_strings = "
                 + ("on" if self.standard else "off") + ";\n"
                 "CREATE TEMP TABLE begin (x int); INSERT INTO begin VALUES (1);\n"]
        forms = ["insert", "insert", "atomic", "begin table"]
        if not self.cr_only:
            # A command or COPY data needs a line of its own.
            forms += ["variable", "copy", "two copies", "failed copy of two", "csv copy",
                      "aborted body"]
        characters = [c for c in CHARACTERS if c != "\n"] if self.cr_only else CHARACTERS
        key = 0
        for _ in range(rng.randrange(3, 10)):
            if rng.random() < 0.3:
                parts.append(random_comment(rng))
            form = rng.choice(forms)
            values = [random_value(rng, characters)
                      for _ in range(2 if form in ("two copies", "failed copy of two") else 1)]
            keys = list(range(key + 1, key + 1 + len(values)))
            key = keys[-1]
            statement, values = self.statement(rng, form, keys, values)
            if form != "failed copy of two":
                for k, value in zip(keys, values):
                    self.expected[k] = value
            parts.append(statement)
        self.text = "".join(parts)

    def terminator(self, rng):
        # An LF script may end its data with "\\." CR LF too.
        return rng.choice(["\\.\n", "\\.\n", "\\.\r\n"])

    def statement(self, rng, form, keys, values):
        """The statement's text and the values it stores."""
        table, standard = self.table, self.standard
        if form in ("copy", "two copies"):
            copies = "".join(f"COPY {table} FROM STDIN;" + (" " if i + 1 < len(keys) else "\n")
                             for i in range(len(keys)))
            if form == "two copies":
                copies = copies.replace("; ", "\\; ", 1) if rng.random() < 0.5 else copies
            data = "".join(f"{k}\t{copy_field(v)}\n{self.terminator(rng)}"
                           for k, v in zip(keys, values))
            return copies + data, values
        if form == "failed copy of two":
            # The first copy's data has a column too many; the second never
            # starts, and its data, lines that are statements, is skipped.
            self.skips_copy_data = True
            first, second = keys
            return (f"COPY {table} FROM STDIN\\; COPY {table} FROM STDIN;\n"
                    f"{first}\t{copy_field(values[0])}\textra\n{self.terminator(rng)}"
                    f"INSERT INTO {table} VALUES ({second}, 'run as SQL');\n"
                    f"{self.terminator(rng)}"), values
        if form == "csv copy":
            field, value = csv_field(rng, values[0])
            # A line end inside a quoted field is data as it came, CR LF in a CR LF file.
            stored = value.replace("\n", "\r\n") if self.crlf else value
            return (f"COPY {table} FROM STDIN (FORMAT csv);\n{keys[0]},{field}\n"
                    f"{self.terminator(rng)}"), [stored]
        key, value = keys[0], values[0]
        insert = (f"INSERT INTO{space(rng)}{table} VALUES{space(rng)}("
                  f"{{key}},{space(rng)}{literal(rng, value, standard)}){space(rng) if rng.random() < 0.3 else ''};")
        if form == "variable":
            return f"\\set k {key}\n" + insert.replace("{key}", ":k") + "\n", values
        if form == "atomic":
            body = insert.replace("{key}", str(key))
            label = rng.choice(KEYWORD_LABELS) + space(rng) if rng.random() < 0.5 else ""
            return (f"CREATE FUNCTION {table}_{key}() RETURNS void LANGUAGE sql{space(rng)}"
                    f"BEGIN ATOMIC{space(rng)}{label}{body}{space(rng)}"
                    f"SELECT CASE WHEN true THEN 1 END;{space(rng)}END;\n"
                    f"SELECT {table}_{key}();\n"), values
        if form == "begin table":
            return (f"INSERT INTO {table} SELECT {key}, {literal(rng, value, standard)}"
                    f" FROM begin atomic;{space(rng)}UPDATE begin atomic SET x = 1;\n"), values
        if form == "aborted body":
            # "\\r" empties the buffer and closes the body it held.
            return (f"CREATE FUNCTION {table}_gone() RETURNS int LANGUAGE sql BEGIN ATOMIC"
                    f"{space(rng)}SELECT 1;\n\\r\n" + insert.replace("{key}", str(key)) + "\n"), values
        return insert.replace("{key}", str(key)) + rng.choice(["\n", " "]), values

    def file_bytes(self):
        text = self.text
        if self.crlf:
            text = text.replace("\n", "\r\n")
        elif self.cr_only:
            text = text.replace("\n", "\r")
        return text.encode("cp932")


class Libpq:
    """Creates the tables and reads the rows back, without kelmj."""

    def __init__(self):
        lib = ctypes.CDLL("libpq.so.5")
        for name, restype, argtypes in [
            ("PQconnectdb", ctypes.c_void_p, [ctypes.c_char_p]),
            ("PQstatus", ctypes.c_int, [ctypes.c_void_p]),
            ("PQerrorMessage", ctypes.c_char_p, [ctypes.c_void_p]),
            ("PQexec", ctypes.c_void_p, [ctypes.c_void_p, ctypes.c_char_p]),
            ("PQresultStatus", ctypes.c_int, [ctypes.c_void_p]),
            ("PQntuples", ctypes.c_int, [ctypes.c_void_p]),
            ("PQgetvalue", ctypes.c_void_p, [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]),
            ("PQgetlength", ctypes.c_int, [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]),
            ("PQclear", None, [ctypes.c_void_p]),
            ("PQfinish", None, [ctypes.c_void_p]),
        ]:
            function = getattr(lib, name)
            function.restype, function.argtypes = restype, argtypes
        self.lib = lib
        info = f"host='{HOST}' port='{PORT}' user='{USER}' dbname='{DB}' client_encoding=SJIS"
        self.conn = lib.PQconnectdb(info.encode())
        if lib.PQstatus(self.conn) != 0:
            raise RuntimeError(lib.PQerrorMessage(self.conn).decode())
        self.rows("SET client_min_messages = warning")

    def rows(self, statement):
        result = self.lib.PQexec(self.conn, statement.encode("cp932"))
        try:
            if self.lib.PQresultStatus(result) not in (1, 2):
                raise RuntimeError(self.lib.PQerrorMessage(self.conn).decode("cp932", "replace"))
            return [tuple(ctypes.string_at(self.lib.PQgetvalue(result, row, column),
                                           self.lib.PQgetlength(result, row, column))
                          for column in range(2))
                    for row in range(self.lib.PQntuples(result))]
        finally:
            self.lib.PQclear(result)

    def close(self):
        self.lib.PQfinish(self.conn)


class DifferentialScripts(unittest.TestCase):
    def setUp(self):
        self.libpq = Libpq()
        self.folder = tempfile.TemporaryDirectory(prefix="kelm_differential_")

    def tearDown(self):
        self.libpq.close()
        self.folder.cleanup()

    def run_script(self, script):
        self.libpq.rows(f"DROP TABLE IF EXISTS {script.table}; "
                        f"CREATE TABLE {script.table} (id integer PRIMARY KEY, v text)")
        path = os.path.join(self.folder.name, f"{script.table}.sql")
        with open(path, "wb") as file:
            file.write(script.file_bytes())
        proc = subprocess.run([KELMJ, *connect_args(), "-X", "-q", "-f", path],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=base_env(),
                              timeout=60, start_new_session=True)
        stored = dict(self.libpq.rows(f"SELECT id::text, v FROM {script.table}"))
        self.libpq.rows(f"DROP TABLE {script.table} CASCADE")
        return proc, stored

    def test_every_value_comes_back_as_meant(self):
        settings = set()
        for seed in range(FIRST_SEED, FIRST_SEED + SCRIPTS):
            script = Script(seed)
            settings.add((script.standard, script.crlf))
            proc, stored = self.run_script(script)
            meant = {str(k).encode(): v.encode("cp932") for k, v in script.expected.items()}
            with self.subTest(seed=seed):
                errors = proc.stderr.decode("cp932", "replace")
                if script.skips_copy_data:
                    # The failed copy's error and the skipped data's message, nothing else.
                    skipped = [line for line in errors.splitlines()
                               if "実行されなかった COPY のデータ" in line]
                    self.assertTrue(skipped, errors)
                    errors = ""
                self.assertEqual((errors, proc.returncode), ("", 0), script.text)
                self.assertEqual(stored, meant, script.text)
        if SCRIPTS >= 20:
            self.assertEqual(len(settings), 4)

    def test_the_comment_model_is_the_servers(self):
        # Bodies the byte-by-byte reading got wrong, read here as the server reads them.
        cases = {"/*/**/*/": 8, "/* /*/ */": None, "/* **/": 6, "/* */*/": 5, "/*/ */": 6}
        for text, end in cases.items():
            with self.subTest(text=text):
                self.assertEqual(server_comment_end(text), end)
                if end is not None:
                    rows = self.libpq.rows(f"SELECT 1::text {text[:end]}, 'x'")
                    self.assertEqual(rows, [(b"1", b"x")])


if __name__ == "__main__":
    main()
