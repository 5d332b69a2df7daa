"""\\copy end to end: table data to and from local files, standard output and
standard input, the COPY statements sent, the parse errors and the files that
cannot be opened, against the test cluster."""

import functools
import itertools
import os
import select
import tempfile
import unittest

import subprocess

from kelmtest import (DB, KELMJ, PtySession, base_env, connect_args, main, run, sjis,
                      skk_entries, sql)

_serial = itertools.count()

ECHO_HEAD = sjis("******* 問い合わせ ******\n")
ECHO_TAIL = b"\n*************************\n\n"


def script(*lines):
    return "".join(line + "\n" for line in lines).encode("cp932")


def piped(*lines, stdin_tail=b"", options=()):
    """The lines as kelmj's piped standard input; returns (out, err, code)."""
    return run(["-X", *options], stdin=script(*lines) + stdin_tail)


def echoed(command):
    """What ECHO_HIDDEN shows for one statement the terminal sends."""
    return ECHO_HEAD + command.encode("cp932") + ECHO_TAIL


@functools.lru_cache(maxsize=None)
def dictionary_words():
    """(reading, word) pairs of the SKK dictionary whose words hold a second
    byte 0x5C (予, 能, 申...) and no backslash of their own (no Lisp forms)."""
    return [(reading, word) for reading, word in skk_entries()
            if b"\\" in word and "\\" not in word.decode("cp932")
            and not word.startswith(b"(")]


def read(path):
    with open(path, "rb") as stream:
        return stream.read()


def write(path, data):
    with open(path, "wb") as stream:
        stream.write(data)


class CopyCase(unittest.TestCase):
    """A private folder and tables of its own."""

    def setUp(self):
        self._folder = tempfile.TemporaryDirectory(prefix="kelm_copy_")
        self.folder = self._folder.name
        self.addCleanup(self._folder.cleanup)

    def path(self, name):
        return os.path.join(self.folder, name)

    def table(self, columns="a int, b text", rows=(), name=None):
        """Creates a table with the rows (SQL value lists); returns its name."""
        name = name or f"kc{os.getpid()}_{next(_serial)}"
        self._last_table = name
        quoted = '"' + name.replace('"', '""') + '"'
        statements = [f"CREATE TABLE {quoted} ({columns})"]
        statements += [f"INSERT INTO {quoted} VALUES ({row})" for row in rows]
        # Through standard input: the rows may hold Shift_JIS text.
        out, err, code = run(["-X"], stdin=script(*(s + ";" for s in statements)))
        self.assertEqual((err, code), (b"", 0), out)
        self.addCleanup(sql, f"DROP TABLE {quoted}")
        return name


class FilesAndStreams(CopyCase):
    def test_to_a_file_and_back_from_it(self):
        source = self.table(rows=("1, 'one'", "2, NULL", "3, '表'"))
        target = self.table()
        out_file = self.path("out.txt")
        out, err, code = piped(fr"\copy {source} to {out_file}",
                               fr"\copy {target} from '{out_file}'",
                               fr"\copy {target} to stdout")
        rows = b"1\tone\n2\t\\N\n3\t" + sjis("表") + b"\n"
        self.assertEqual(read(out_file), rows)
        # A copy from a file reports its rows as the server does.
        self.assertEqual((out, err, code), (b"COPY 3\n" + rows, b"", 0))

    def test_a_named_file_is_truncated(self):
        source = self.table(rows=("1, 'one'",))
        out_file = self.path("out.txt")
        write(out_file, b"old content that is longer\n")
        self.assertEqual(run(["-X", "-c", fr"\copy {source} to {out_file}"]), (b"", b"", 0))
        self.assertEqual(read(out_file), b"1\tone\n")

    def test_the_name_keeps_its_capitals(self):
        lower = self.table(rows=("1, 'lower'",), name=f"kcmixed{os.getpid()}")
        mixed = self.table(rows=("2, 'Mixed'",), name=f"KcMixed{os.getpid()}")
        out, err, code = piped(fr"\copy {mixed} to stdout", fr"\copy {lower} to stdout",
                               fr'\copy "{mixed}" TO STDOUT')
        self.assertEqual((out, err, code), (b"2\tMixed\n1\tlower\n2\tMixed\n", b"", 0))

    def test_standard_input_amid_piped_commands(self):
        target = self.table()
        out, err, code = piped(fr"\copy {target} from stdin",
                               "5\tfive", "6\t\\N", "\\.",
                               r"\echo after the data",
                               fr"\copy {target} to stdout",
                               r"\echo standard output still open")
        self.assertEqual(out, b"after the data\n5\tfive\n6\t\\N\nstandard output still open\n")
        self.assertEqual((err, code), (b"", 0))

    def test_standard_input_while_a_script_runs_ends_at_end_of_input(self):
        target = self.table()
        script_file = self.path("load.sql")
        write(script_file, script(fr"\copy {target} from stdin", r"\echo loaded",
                                  fr"\copy {target} to stdout"))
        out, err, code = run(["-X", "-f", script_file], stdin=b"7\tseven\n8\teight")
        self.assertEqual((out, err, code), (b"loaded\n7\tseven\n8\teight\n", b"", 0))

    def test_a_terminator_followed_by_blanks_is_data(self):
        target = self.table()
        out, err, code = piped(fr"\copy {target} from stdin",
                               "\\. ", r"\echo still data", "\\.",
                               r"\echo after the data")
        # The server refuses the line; the lines after it still went as data.
        self.assertEqual(out, b"after the data\n")
        self.assertEqual(err, b"ERROR:  end-of-copy marker corrupt\n"
                         + f"CONTEXT:  COPY {target}, line 1\n".encode())
        self.assertEqual(code, 0)

    def test_only_lines_of_the_script_move_its_position(self):
        target = self.table()
        write(self.path("in.txt"), b"1\tone\n2\ttwo\n")
        script_file = self.path("load.sql")
        write(script_file, script(fr"\copy {target} from {self.path('in.txt')}",
                                  fr"\copy {target} from stdin",
                                  "SELECT 1 / 0;",
                                  f"COPY {target} FROM STDIN;", "5\tfive", "\\.",
                                  "SELECT 2 / 0;"))
        out, err, code = run(["-X", "-f", script_file], stdin=b"3\tthree\n4\tfour\n")
        self.assertEqual(err, f"kelmj:{script_file}:3: ERROR:  division by zero\n"
                              f"kelmj:{script_file}:7: ERROR:  division by zero\n".encode())
        self.assertEqual((out, code), (b"COPY 2\n", 0))
        out, err, code = piped(fr"\copy {target} to stdout")
        self.assertEqual(out, b"1\tone\n2\ttwo\n3\tthree\n4\tfour\n5\tfive\n")

    def test_lines_longer_than_a_chunk(self):
        target = self.table()
        # 8191 characters fill a chunk exactly; 20000 take three.
        data = (b"1\t" + b"x" * 8189 + b"\n" + b"2\t" + b"y" * 8190 + b"\n"
                + b"3\t" + b"z" * 20000 + b"\n" + b"4\tshort\n")
        write(self.path("in.txt"), data)
        out, err, code = piped(fr"\copy {target} from {self.path('in.txt')}",
                               fr"\copy {target} to {self.path('out.txt')}",
                               f"SELECT a, length(b) FROM {target} ORDER BY a;",
                               options=("-A", "-t"))
        self.assertEqual(out, b"COPY 4\n1|8189\n2|8190\n3|20000\n4|5\n")
        self.assertEqual(read(self.path("out.txt")), data)
        self.assertEqual((err, code), (b"", 0))


class Clauses(CopyCase):
    def test_delimiters_and_null_string_both_ways(self):
        source = self.table(rows=("1, 'one'", "2, NULL"))
        target = self.table()
        write(self.path("in.txt"), b"7,x\n8,eight\n")
        out, err, code = piped(
            r"\set ECHO_HIDDEN",
            fr"\copy {source} to {self.path('out.txt')} using delimiters '|' with null as 'NULL'",
            fr"\copy {target} from {self.path('in.txt')} USING DELIMITERS , WITH NULL AS x",
            r"\unset ECHO_HIDDEN",
            fr"\copy {target} to stdout with null as")
        self.assertEqual(read(self.path("out.txt")), b"1|one\n2|NULL\n")
        self.assertEqual(out, echoed(f"COPY \"{source}\" TO STDOUT USING DELIMITERS '|'"
                                     " WITH NULL AS 'NULL'")
                         + echoed(f"COPY \"{target}\" FROM STDIN USING DELIMITERS ','"
                                  " WITH NULL AS 'x'")
                         + b"COPY 2\n7\t\\N\n8\teight\n")
        self.assertEqual((err, code), (b"", 0))

    def test_quotes_stay_inside_their_literals(self):
        source = self.table(rows=("1, 'one'", "2, NULL"))
        out, err, code = piped(
            r"\set ECHO_HIDDEN",
            fr"\copy {source} to stdout using delimiters '\''",
            fr"\copy {source} to stdout using delimiters '|' with null as 'it\'s'")
        self.assertEqual(out, echoed(f"COPY \"{source}\" TO STDOUT USING DELIMITERS ''''")
                         + b"1'one\n2'\\N\n"
                         + echoed(f"COPY \"{source}\" TO STDOUT USING DELIMITERS '|'"
                                  " WITH NULL AS 'it''s'")
                         + b"1|one\n2|it's\n")
        self.assertEqual((err, code), (b"", 0))

    def test_a_literal_with_half_a_character_is_not_sent(self):
        source = self.table()
        line = fr"\copy {source} to stdout using delimiters '".encode() + b"\x81'\n"
        out, err, code = run(["-X"], stdin=script(r"\set ECHO_HIDDEN") + line)
        self.assertEqual((out, err, code), (b"", b"\\copy: incomplete multibyte character\n", 0))

    def test_a_double_quote_stays_inside_the_table_name(self):
        quoted = self.table(rows=("3, 'quoted'",), name=f'kc"{os.getpid()}')
        victim = self.table(rows=("4, 'kept'",))
        name = quoted.replace('"', '\\"')
        out, err, code = piped(fr'\copy "{name}" to stdout',
                               fr'\copy "{victim}\" TO STDOUT; DROP TABLE {victim}; --" to stdout',
                               fr"\copy {victim} to stdout")
        self.assertEqual(out, b"3\tquoted\n4\tkept\n")
        # The whole attempt is one name, cut to the server's 63 bytes.
        attempt = f'{victim}" TO STDOUT; DROP TABLE {victim}; --'[:63]
        error = f'ERROR:  relation "{attempt}" does not exist\n'.encode()
        self.assertEqual((err, code), (error + b"\\copy: " + error, 0))

    def test_with_oids_is_sent_and_refused_by_the_server(self):
        source = self.table()
        out, err, code = run(["-X", "-c", fr"\copy {source} with oids to stdout"])
        error = (b'ERROR:  syntax error at or near "WITH"\n'
                 + f'LINE 1: COPY "{source}" WITH OIDS TO STDOUT\n'.encode()
                 + b" " * (len(f'LINE 1: COPY "{source}" ')) + b"^\n")
        self.assertEqual((out, err, code), (b"", error + b"\\copy: " + error, 1))

    def test_a_table_that_does_not_exist(self):
        name = f"kc_none_{os.getpid()}"
        out, err, code = run(["-X", "-c", fr"\copy {name} from stdin"])
        error = f'ERROR:  relation "{name}" does not exist\n'.encode()
        self.assertEqual((out, err, code), (b"", error + b"\\copy: " + error, 1))


class NamesOfTodaysServer(CopyCase):
    def test_schema_table_and_names_longer_than_32_bytes(self):
        schema = f"kc_s{os.getpid()}"
        sql(f'CREATE SCHEMA "{schema}"')
        self.addCleanup(sql, f'DROP SCHEMA "{schema}" CASCADE')
        # 21 characters: 42 bytes in Shift_JIS, the server's 63 in UTF-8.
        japanese = "申能予表ソ" * 4 + "申"
        dotted = self.table(name=f"{schema}.t", rows=("1, 'dotted'",))
        for name in ("t", japanese, "Mixed"):
            table = f'"{schema}"."{name}"'
            out, err, code = run(["-X"], stdin=sjis(f"CREATE TABLE {table} (a int, b text);"
                                                    f"INSERT INTO {table} VALUES (2, '{name}');"))
            self.assertEqual((err, code), (b"", 0))
        out, err, code = run(["-X"], stdin=script(
            fr"\copy {schema}.t to stdout",
            fr'\copy "{schema}"."{japanese}" to stdout',
            fr'\copy "{dotted}" to stdout',
            fr"\copy {schema}.Mixed to stdout",
            fr"\copy {schema}.{japanese} from stdin", "3\t三", "\\.",
            f'SELECT count(*) FROM "{schema}"."{japanese}";'))
        self.assertEqual(out, b"2\tt\n2\t" + sjis(japanese) + b"\n1\tdotted\n2\tMixed\n"
                         + b" count \n-------\n     2\n(1 row)\n\n")
        self.assertEqual((err, code), (b"", 0))

    def test_a_name_past_the_limit_is_cut_between_characters(self):
        def cut(text, limit, encoding):
            while len(text.encode(encoding)) > limit:
                text = text[:-1]
            return text

        # Six bytes before the double-byte characters: the 63rd byte would be
        # the first half of one. The server keeps 63 bytes of UTF-8, and the
        # name is sent already cut as it keeps it.
        name = f"kc{os.getpid() % 10000:04d}" + "表ソ" * 30
        sent, kept = cut(name, 63, "cp932"), cut(name, 63, "utf-8")
        self.assertEqual(len(sjis(sent)), 62)
        out, err, code = run(["-X", "-q"], stdin=sjis(f'CREATE TABLE "{name}" (a int);'))
        self.addCleanup(run, ["-X", "-q"], stdin=sjis(f'DROP TABLE "{kept}";'))
        out, err, code = run(["-X"], stdin=sjis(f"\\copy {name} from stdin\n4\n\\.\n"
                                                f"\\copy {name} to stdout\n"))
        self.assertEqual((out, err, code), (b"4\n", b"", 0))

    def test_delimiters_and_null_strings_in_escape_notation(self):
        source = self.table(rows=("1, NULL", "2, 'two'"))
        out, err, code = piped(fr"\copy {source} to stdout using delimiters '\t' with null as "
                               r"'\\N'",
                               fr"\copy {source} to stdout using delimiters '\174' with null as \\",
                               fr"\copy {source} to stdout with null as '\\'")
        # In quotes a backslash right before the closing quote protects it: '\\'
        # stands for a quote, as it did for the server that read it.
        self.assertEqual(out, b"1\t\\N\n2\ttwo\n" + b"1|\\\n2|two\n" + b"1\t'\n2\ttwo\n")
        self.assertEqual((err, code), (b"", 0))


class Refusals(CopyCase):
    def test_parse_errors_send_nothing(self):
        out_file = self.path("never.txt")
        out, err, code = piped(r"\set ECHO_HIDDEN",
                               r"\copy",
                               r"\copy mytab from",
                               fr"\copy mytab into {out_file}",
                               fr"\copy mytab with null as x to {out_file}",
                               fr"\copy mytab to {out_file} using ','")
        self.assertEqual(out, b"")
        self.assertEqual(err, sjis("\\copy: 引数が足りません。\n")
                         + b"\\copy: parse error at end of line\n"
                         + b"\\copy: parse error at 'into'\n"
                         + b"\\copy: parse error at 'null'\n"
                         + b"\\copy: parse error at '',''\n")
        self.assertEqual(code, 0)
        self.assertFalse(os.path.exists(out_file))
        self.assertEqual(run(["-X", "-c", r"\copy mytab into x"]),
                         (b"", b"\\copy: parse error at 'into'\n", 1))

    def test_files_that_cannot_be_opened_send_nothing(self):
        source = self.table()
        missing = self.path("no/such/file")
        out, err, code = piped(r"\set ECHO_HIDDEN",
                               fr"\copy {source} from {missing}",
                               fr"\copy {source} to {missing}",
                               fr"\copy {source} from {self.folder}")
        self.assertEqual(out, b"")
        self.assertEqual(err, (f"{missing}: No such file or directory\n"
                               f"{missing}: No such file or directory\n"
                               f"{self.folder}: Is a directory\n").encode())
        self.assertEqual(code, 0)
        self.assertEqual(run(["-X", "-c", fr"\copy {source} from {missing}"])[2], 1)

    def test_script_position_in_front_of_errors(self):
        script_file = self.path("bad.sql")
        write(script_file, script(r"\echo first", r"\copy mytab from"))
        out, err, code = run(["-X", "-f", script_file])
        self.assertEqual(out, b"first\n")
        self.assertEqual(err, f"kelmj:{script_file}:2: \\copy: parse error at end of line\n"
                         .encode())


class WindowsLineEnds(CopyCase):
    """Scripts, standard input and local files written with CR LF line ends."""

    def rows(self, count):
        return [b"%d\t%s\t%s" % (n, reading, word)
                for n, (reading, word) in enumerate(dictionary_words()[:count], 1)]

    def columns(self):
        return "n int, reading text, word text"

    def test_copy_blocks_of_a_crlf_script_end_at_their_terminator(self):
        first, second = self.table(self.columns()), self.table(self.columns())
        rows = self.rows(300)
        lines = ([f"COPY {first} FROM STDIN;".encode()] + rows[:200] + [b"\\."]
                 + [f"COPY {second} FROM STDIN;".encode()] + rows[200:] + [b"\\."]
                 + [b"SELECT 1 / 0;",
                    f"SELECT count(*), sum(n) FROM {first};".encode(),
                    f"SELECT count(*), sum(n) FROM {second};".encode()])
        script_file = self.path("dump.sql")
        write(script_file, b"".join(line + b"\r\n" for line in lines))
        out, err, code = run(["-X", "-A", "-t", "-f", script_file])
        # The error names the script's line: both blocks counted, terminators included.
        self.assertEqual(err, f"kelmj:{script_file}:305: ERROR:  division by zero\n".encode())
        self.assertEqual((out, code), (b"200|20100\n100|25050\n", 0))
        # Through standard input too, and the words arrive whole.
        out, err, code = run(["-X", "-A", "-t"], stdin=b"".join(line + b"\r\n" for line in lines))
        self.assertEqual((out, code), (b"400|40200\n200|50100\n", 0))
        out, err, code = piped(fr"\copy {first} to stdout")
        self.assertEqual(out, b"".join(row + b"\n" for row in rows[:200] * 2))
        self.assertEqual((err, code), (b"", 0))

    def test_a_cr_elsewhere_stays_data(self):
        target = self.table("a text")
        out, err, code = run(["-X"], stdin=(f"COPY {target} FROM STDIN;\r\n".encode()
                                            + b"one\r\nt\rwo\r\n\\.\r\n"
                                            + f"SELECT count(*) FROM {target};\r\n".encode()))
        # The server is handed the CR and refuses it; the statement after the data runs.
        self.assertEqual(err, b"ERROR:  literal carriage return found in data\n"
                              b'HINT:  Use "\\r" to represent carriage return.\n'
                         + f"CONTEXT:  COPY {target}, line 2\n".encode())
        self.assertIn(b"\n     0\n", out)
        self.assertEqual(code, 0)

    def test_a_crlf_local_file_loads_up_to_its_terminator(self):
        target = self.table(self.columns())
        rows = self.rows(1000)
        # The first line fills a whole read of the file but for its LF, so its
        # CR is the read's last byte; other CR LF pairs fall as they come.
        word = rows[0].split(b"\t")[2]
        long_row = b"0\t" + b"x" * (256 * 1024 - 4 - len(word)) + b"\t" + word
        self.assertEqual(len(long_row + b"\r"), 256 * 1024)
        data = (long_row + b"\r\n" + b"".join(row + b"\r\n" for row in rows * 8)
                + b"\\.\r\nthis line is no data\r\n")
        write(self.path("in.txt"), data)
        out, err, code = piped(fr"\copy {target} from {self.path('in.txt')}",
                               fr"\copy {target} to {self.path('out.txt')}")
        self.assertEqual((out, err, code), (b"COPY 8001\n", b"", 0))
        # The server keeps rows in an order of its own.
        self.assertEqual(sorted(read(self.path("out.txt")).split(b"\n")),
                         sorted([long_row, *rows * 8, b""]))
        # A last line without its line end keeps a CR it ends with.
        write(self.path("tail.txt"), b"1\tone\r\n2\ttwo\r")
        out, err, code = piped(fr"\copy {self.table('a int, b text')} from {self.path('tail.txt')}")
        self.assertEqual(err, b"ERROR:  literal carriage return found in data\n"
                              b'HINT:  Use "\\r" to represent carriage return.\n'
                         + b"CONTEXT:  COPY %s, line 2\n" % self._last_table.encode())


class FailingStreams(CopyCase):
    def test_a_full_device_is_named_and_fails_the_copy(self):
        source = self.table(rows=[f"{n}, repeat('表', 40)" for n in range(1, 3)])
        big = self.table()
        sql(f"INSERT INTO {big} SELECT n, repeat('ソ', 100) FROM generate_series(1, 20000) n")
        for table in (source, big):
            out, err, code = run(["-X", "-c", fr"\copy {table} to /dev/full"])
            self.assertEqual((out, err, code), (b"", b"/dev/full: No space left on device\n", 1))
        # The script stops there, and the connection was left ready for more.
        out, err, code = piped(fr"\copy {big} to /dev/full", f"SELECT count(*) FROM {big};",
                               r"\set ON_ERROR_STOP", fr"\copy {big} to /dev/full",
                               r"\echo never", options=("-A", "-t"))
        self.assertEqual((out, err, code),
                         (b"20000\n", b"/dev/full: No space left on device\n" * 2, 3))
        with open("/dev/full", "wb") as full:
            proc = subprocess.run([KELMJ, *connect_args(), "-X", "-c", fr"\copy {big} to stdout"],
                                  stdout=full, stderr=subprocess.PIPE, env=base_env(),
                                  timeout=60, start_new_session=True)
        self.assertEqual((proc.stderr, proc.returncode),
                         (b"\\copy: No space left on device\n", 1))

    def test_a_reader_that_went_away_ends_the_output_without_a_word(self):
        big = self.table()
        sql(f"INSERT INTO {big} SELECT n, 'x' FROM generate_series(1, 1000) n")
        reader, writer = os.pipe()
        os.close(reader)
        proc = subprocess.run([KELMJ, *connect_args(), "-X", "-c", fr"\copy {big} to stdout"],
                              stdout=writer, stderr=subprocess.PIPE, env=base_env(),
                              timeout=60, start_new_session=True)
        os.close(writer)
        self.assertEqual((proc.stderr, proc.returncode), (b"", 0))

    def test_a_file_that_cannot_be_read_loads_nothing(self):
        target = self.table()
        out, err, code = piped(fr"\copy {target} from /proc/self/mem",
                               f"SELECT count(*) FROM {target};", options=("-A", "-t"))
        self.assertEqual((out, err, code), (b"0\n", b"/proc/self/mem: Input/output error\n", 0))


class AtTheConsole(unittest.TestCase):
    PROMPT = DB.encode() + b"=# "
    ASK_FOR_DATA = (b"Enter data to be copied followed by a newline.\r\n"
                    b"End with a backslash and a period on a line by itself.\r\n")

    def setUp(self):
        # Without the line editor the console echoes what is typed, in order.
        self.session = PtySession(["-X", "-n"])
        self.session.read_until(self.PROMPT)

    def typed(self, keys, ending):
        """Types the keys; returns what the console shows up to the ending."""
        session = self.session
        start = len(session.buffer)
        session.send(keys)
        while ending not in session.buffer[start:]:
            ready, _, _ = select.select([session.fd], [], [], 20)
            self.assertTrue(ready, session.buffer[start:])
            chunk = os.read(session.fd, 4096)
            self.assertTrue(chunk, session.buffer[start:])
            session.buffer += chunk
        return session.buffer[start:]

    def test_typed_copy_asks_for_data_and_prompts_each_line(self):
        p = self.PROMPT
        self.typed(b"CREATE TEMP TABLE console_in (a int, b text);\r", b"TABLE\r\n" + p)
        self.assertEqual(self.typed(b"COPY console_in FROM STDIN;\r", b">> "),
                         b"COPY console_in FROM STDIN;\r\n" + self.ASK_FOR_DATA + b">> ")
        self.assertEqual(self.typed(b"1\tone\r", b">> "), b"1\tone\r\n>> ")
        self.assertEqual(self.typed(b"\\.\r", p), b"\\.\r\n" + p)
        # The third prompt is expanded; the end of input ends the data only.
        self.typed(b"\\set PROMPT3 '%/ data> '\r", p)
        self.assertEqual(self.typed(b"COPY console_in FROM STDIN;\r", b"data> "),
                         b"COPY console_in FROM STDIN;\r\n" + self.ASK_FOR_DATA
                         + DB.encode() + b" data> ")
        self.assertEqual(self.typed(b"2\ttwo\r", b"data> "),
                         b"2\ttwo\r\n" + DB.encode() + b" data> ")
        self.assertEqual(self.typed(b"\x04", p), b"\\.\r\n" + p)
        # QUIET keeps the prompt and drops the text.
        self.typed(b"\\set QUIET\r", p)
        self.assertEqual(self.typed(b"COPY console_in FROM STDIN;\r", b"data> "),
                         b"COPY console_in FROM STDIN;\r\n" + DB.encode() + b" data> ")
        self.assertEqual(self.typed(b"\\.\r", p), b"\\.\r\n" + p)
        self.assertEqual(self.typed(b"SELECT a, b FROM console_in ORDER BY a;\r", p)
                         .split(b"\r\n")[3:5], [b" 1 | one", b" 2 | two"])
        self.session.send(b"\\q\r")
        self.assertEqual(self.session.finish()[1], 0)

    def test_backslash_copy_neither_asks_nor_prompts(self):
        p = self.PROMPT
        self.typed(b"CREATE TEMP TABLE console_in (a int);\r", b"TABLE\r\n" + p)
        self.assertEqual(self.typed(b"\\copy console_in from stdin\r", b"stdin\r\n"),
                         b"\\copy console_in from stdin\r\n")
        self.assertEqual(self.typed(b"7\r", b"\r\n"), b"7\r\n")
        # At the end of input the terminator is shown as if typed.
        self.assertEqual(self.typed(b"\x04", p), b"\\.\r\n" + p)
        self.assertEqual(self.typed(b"\\copy console_in to stdout\r", p),
                         b"\\copy console_in to stdout\r\n7\r\n" + p)
        self.session.send(b"\\q\r")
        self.assertEqual(self.session.finish()[1], 0)


if __name__ == "__main__":
    main()
