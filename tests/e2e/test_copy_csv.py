"""\\copy in today's grammar with the files people bring: a spreadsheet's CP932
CSV and an editor's UTF-8 CSV loaded into the UTF8 test database and written
back byte for byte, data through programs, and the options as the server
reads them."""

import gzip
import os
import tempfile
import unittest

from kelmtest import PtySession, main, run, sjis

# Characters CP932 has twice: the server keeps one code of each, so these
# come back in its form (NEC-selected IBM extensions and NEC row 13 as IBM
# extensions or JIS codes).
SERVER_REWRITES = [
    ("ed40", "fa5c"), ("ed95", "fab1"), ("eee0", "fbfc"), ("eef9", "81ca"),
    ("eeef", "fa40"), ("8790", "81e0"), ("879a", "81e6"), ("8756", "fa4c"),
    ("8754", "fa4a"), ("878a", "fa58"), ("8782", "fa59"), ("8784", "fa5a"),
    ("fa54", "81ca"), ("fa5b", "81e6"),
]
KEPT = {bytes.fromhex(given): bytes.fromhex(kept) for given, kept in SERVER_REWRITES}


def server_cp932(text):
    """The text in CP932 as the server writes it (Python picks the other code
    of some characters CP932 has twice)."""
    return b"".join(KEPT.get(c.encode("cp932"), c.encode("cp932")) for c in text)


# The spreadsheet: a header, CR LF line ends, quoted fields holding CR LF and
# doubled quotes, half-width katakana, NEC and IBM extension characters
# (髙 﨑 ① ㈱ Ⅲ ≒ ∵ ￢), quoted only where a field needs it, as a spreadsheet
# and the server both write them.
SPREADSHEET_ROWS = [
    "番号,氏名,住所,備考",
    '1,髙橋 﨑子,東京都 ①丁目,"改行\r\nあり"',
    '2,ｶﾀｶﾅ ﾃｽﾄ,"㈱ ""引用"" 社",普通',
    '3,Ⅲ ≒ ∵ ￢ ～ ∥ － ￠ ￡ ￥,,"a,b"',
]
SPREADSHEET = b"".join(server_cp932(row) + b"\r\n" for row in SPREADSHEET_ROWS)

# An editor's UTF-8 file, with characters that have no Shift_JIS form.
UTF8_CSV = ("id,名前,メモ\n"
            "1,𠮷野家,\"絵文字 😀 と \"\"引用\"\"\"\n"
            "2,Ｃａｆé,\"二行\n目\"\n").encode("utf-8")


def script(*lines):
    return "".join(line + "\n" for line in lines).encode("cp932")


class CsvFiles(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="kelm_csv_")
        self.addCleanup(folder.cleanup)
        self.folder = folder.name
        self.table = f"csv{os.getpid()}_{self.id().rsplit('.', 1)[-1][-12:]}"

    def path(self, name):
        return os.path.join(self.folder, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as stream:
            stream.write(data)
        return self.path(name)

    def read(self, name):
        with open(self.path(name), "rb") as stream:
            return stream.read()

    def kelmj(self, *lines, stdin_tail=b"", options=()):
        out, err, code = run(["-X", *options], stdin=script(*lines) + stdin_tail)
        self.addCleanup(run, ["-X", "-c", f"DROP TABLE IF EXISTS {self.table}"])
        return out, err, code

    def test_a_spreadsheet_csv_goes_in_and_comes_back_byte_for_byte(self):
        source = self.write("sheet.csv", SPREADSHEET)
        out, err, code = self.kelmj(
            f"CREATE TABLE {self.table} (番号 int, 氏名 text, 住所 text, 備考 text);",
            fr"\copy {self.table} from '{source}' with (format csv, header)",
            f"SELECT 備考 = E'改行\\r\\nあり', length(氏名) FROM {self.table} WHERE 番号 = 1;",
            r"\set COPY_CRLF",
            fr"\copy (SELECT * FROM {self.table} ORDER BY 1) to '{self.path('back.csv')}'"
            " csv header",
            options=("-A", "-t"))
        self.assertEqual((out, err, code), (b"CREATE TABLE\nCOPY 3\nt|5\n", b"", 0))
        self.assertEqual(self.read("back.csv"), SPREADSHEET)

    def test_the_server_keeps_one_code_of_a_character_cp932_has_twice(self):
        codes = b"".join(bytes.fromhex(given) + b"\n" for given, _ in SERVER_REWRITES)
        source = self.write("twice.csv", codes)
        out, err, code = self.kelmj(
            f"CREATE TABLE {self.table} (n serial, v text);",
            fr"\copy {self.table} (v) from {source} csv",
            fr"\copy (SELECT v FROM {self.table} ORDER BY n) to {self.path('back.csv')} csv")
        self.assertEqual((err, code), (b"", 0))
        self.assertEqual(self.read("back.csv"),
                         b"".join(bytes.fromhex(kept) + b"\n" for _, kept in SERVER_REWRITES))

    def test_a_utf8_csv_with_its_encoding_named(self):
        source = self.write("editor.csv", UTF8_CSV)
        out, err, code = self.kelmj(
            f"CREATE TABLE {self.table} (id int, 名前 text, メモ text);",
            fr"\copy {self.table} from {source} with (format csv, header, encoding 'UTF8')",
            f"SELECT octet_length(名前 || メモ) FROM {self.table} ORDER BY id;",
            fr"\copy (SELECT * FROM {self.table} ORDER BY id) to {self.path('back.csv')}"
            " with (format csv, header true, encoding 'UTF8')",
            options=("-A", "-t"))
        lengths = [len(text.encode()) for text in ("𠮷野家絵文字 😀 と \"引用\"", "Ｃａｆé二行\n目")]
        self.assertEqual((out, err, code),
                         (b"CREATE TABLE\nCOPY 2\n%d\n%d\n" % tuple(lengths), b"", 0))
        self.assertEqual(self.read("back.csv"), UTF8_CSV)

    def test_quoted_line_breaks_from_standard_input_stay_as_they_came(self):
        # A CR LF input: the CR of a row's end goes, that of a line break
        # inside a quoted field stays, and a "\\." line there is data.
        lines = [f"CREATE TABLE {self.table} (a int, b text);",
                 fr"\copy {self.table} from stdin csv",
                 '1,"x', 'y"', '2,"p', r"\.", 'q"', '3,"say ""hi"""', r"\.",
                 f"SELECT a, encode(convert_to(b, 'UTF8'), 'hex') FROM {self.table} ORDER BY a;"]
        out, err, code = run(["-X", "-A", "-t"],
                             stdin=b"".join(sjis(line) + b"\r\n" for line in lines))
        self.addCleanup(run, ["-X", "-c", f"DROP TABLE IF EXISTS {self.table}"])
        self.assertEqual((err, code), (b"", 0))
        hexed = [b"x\r\ny", b"p\r\n\\.\r\nq", b'say "hi"']
        self.assertEqual(out, b"CREATE TABLE\n" + b"".join(
            b"%d|%s\n" % (n, value.hex().encode()) for n, value in enumerate(hexed, 1)))

    def test_a_copy_statement_reading_csv_from_standard_input(self):
        run(["-X", "-c", sjis(f"CREATE TABLE {self.table} (番号 int, 氏名 text, 住所 text, 備考 text)")])
        self.addCleanup(run, ["-X", "-c", f"DROP TABLE IF EXISTS {self.table}"])
        out, err, code = run(["-X", "-c", f"COPY {self.table} FROM STDIN WITH (FORMAT csv, HEADER)"],
                             stdin=SPREADSHEET)
        self.assertEqual((out, err, code), (b"", b"", 0))
        out, err, code = self.kelmj(
            r"\set COPY_CRLF",
            fr"\copy (SELECT * FROM {self.table} ORDER BY 1) to '{self.path('back.csv')}' csv header")
        self.assertEqual(self.read("back.csv"), SPREADSHEET)

    def test_data_through_programs(self):
        self.write("rows.gz", gzip.compress(SPREADSHEET))
        out, err, code = self.kelmj(
            f"CREATE TABLE {self.table} (番号 int, 氏名 text, 住所 text, 備考 text);",
            fr"\copy {self.table} from program 'zcat {self.path('rows.gz')}' csv header",
            r"\set COPY_CRLF",
            fr"\copy {self.table} to program 'gzip > {self.path('back.gz')}' csv header",
            # A program that fails loads nothing, whatever it printed.
            fr"\copy {self.table} from program 'printf \'9,x,y,z\n\'; exit 3' csv",
            fr"\copy {self.table} from program 'no-such-program-here' csv",
            f"SELECT count(*) FROM {self.table};",
            options=("-A", "-t"))
        self.assertEqual(out, b"CREATE TABLE\nCOPY 3\n3\n")
        with gzip.open(self.path("back.gz")) as stream:
            self.assertEqual(stream.read(), SPREADSHEET)
        lines = err.splitlines()
        self.assertEqual(lines[0], sjis(r"\copy: プログラム printf '9,x,y,z\n'; exit 3"
                                        " が終了コード 3 で終わりました。"))
        self.assertEqual(lines[-1], sjis(r"\copy: プログラム no-such-program-here"
                                         " を起動できません。"))
        self.assertEqual(code, 0)

    def test_at_the_console_a_copy_from_a_file_reports_its_rows(self):
        source = self.write("sheet.csv", SPREADSHEET)
        run(["-X", "-c", sjis(f"CREATE TABLE {self.table} (番号 int, 氏名 text, 住所 text, 備考 text)")])
        self.addCleanup(run, ["-X", "-c", f"DROP TABLE IF EXISTS {self.table}"])
        session = PtySession(["-X"])
        session.read_until(b"=# ")
        for line in (fr"\copy {self.table} from {source} csv header", r"\set QUIET",
                     fr"\copy {self.table} from {source} csv header", r"\q"):
            session.send(line.encode() + b"\r")
        shown, code = session.finish()
        self.assertEqual(code, 0, shown)
        # The server's report once (not under QUIET), and no end marker echoed.
        self.assertEqual(shown.count(b"COPY 3\r\n"), 1, shown)
        self.assertNotIn(b"\\.\r\n", shown)

    def test_options_go_to_the_server_as_written(self):
        out, err, code = self.kelmj(
            f"CREATE TABLE {self.table} (a int, b text);",
            fr"\copy {self.table} from stdin with (format csv, delimiter ';', null 'N')",
            "1;N", "2;two", r"\.",
            fr"\copy {self.table} (a) to stdout delimiter as '|' csv force quote a",
            fr"\copy {self.table} to stdout with (format bogus)",
            options=("-A", "-t"), stdin_tail=b"")
        self.assertEqual(out, b'CREATE TABLE\n"1"\n"2"\n')
        self.assertIn(b'COPY format "bogus" not recognized', err)


if __name__ == "__main__":
    main()
