"""Scripts as the server reads them: SQL-standard function bodies sent whole,
line ends decided by each input's first line, several COPY in one query."""

import os
import shutil
import tempfile
import unittest

from kelmtest import PtySession, main, run, sql, write_file

CREATE_ATOMIC = (b"CREATE FUNCTION si_add(n int) RETURNS void LANGUAGE sql\n"
                 b"BEGIN ATOMIC\n"
                 b"  INSERT INTO si_rows VALUES (n, 'added; once');\n"
                 b"  UPDATE si_rows SET note = CASE WHEN n > 0 THEN 'plus' ELSE 'other' END\n"
                 b"    WHERE id = n;\n"
                 b"END;\n")


class ScriptCase(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="kelm-script-inputs-")
        sql("DROP TABLE IF EXISTS si_rows CASCADE; CREATE TABLE si_rows (id int, note text)")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)
        sql("DROP TABLE IF EXISTS si_rows CASCADE")

    def path(self, name, data):
        return write_file(self.folder, name, data)

    def rows(self):
        out, err, code = sql("SELECT id, note FROM si_rows ORDER BY id, note", "-A", "-t")
        self.assertEqual((err, code), (b"", 0))
        return out

    def both_ways(self, script, *options):
        """The script with -f and piped to standard input, each into an empty table."""
        args = ["-X", "-A", "-t", "-q", *options]
        for way, extra, stdin in [("-f", ["-f", self.path("script.sql", script)], b""),
                                  ("piped", [], script)]:
            sql("DROP FUNCTION IF EXISTS si_add; TRUNCATE si_rows")
            yield way, run(args + extra, stdin=stdin)


class AtomicBodies(ScriptCase):
    def test_a_body_reaches_the_server_whole_and_end_ends_no_transaction(self):
        script = (b"BEGIN;\n" + CREATE_ATOMIC
                  + b"SELECT count(*) FROM si_rows;\nROLLBACK;\n"
                  + CREATE_ATOMIC + b"SELECT si_add(3); SELECT si_add(-1);\n")
        for way, (out, err, code) in self.both_ways(script):
            with self.subTest(way=way):
                # The body's statements never ran by themselves, and the
                # transaction stayed open to its ROLLBACK.
                self.assertEqual((out, err, code), (b"0\n\n\n", b"", 0))
                self.assertEqual(self.rows(), b"-1|other\n3|plus\n")


class LineEnds(ScriptCase):
    INSERT = b"INSERT INTO si_rows VALUES (1, 'two\r\nlines\r');\n"

    def test_the_first_line_decides_for_each_input(self):
        crlf = self.INSERT.replace(b"\n", b"\r\n")
        cases = [
            # An LF script keeps every CR; a CR LF one drops the CR before each LF.
            ("lf", b"SELECT 1;\n" + self.INSERT, b"1|two\r\nlines\r\n"),
            ("crlf", b"SELECT 1;\r\n" + crlf, b"1|two\r\nlines\r\n"),
            ("crlf first, lf after", b"SELECT 1;\r\n" + self.INSERT, b"1|two\nlines\r\n"),
            ("lf first, crlf after", b"SELECT 1;\n" + crlf, b"1|two\r\r\nlines\r\n"),
        ]
        for name, script, stored in cases:
            for way, (out, err, code) in self.both_ways(script):
                with self.subTest(case=name, way=way):
                    self.assertEqual((out, err, code), (b"1\n", b"", 0))
                    self.assertEqual(self.rows(), stored)

    def test_an_included_file_decides_for_itself(self):
        included = self.path("included.sql", b"SELECT 2;\r\n" + self.INSERT.replace(b"\n", b"\r\n"))
        script = f"SELECT 1;\n\\i {included}\nINSERT INTO si_rows VALUES (2, 'a\r\nb');\n".encode()
        for way, (out, err, code) in self.both_ways(script):
            with self.subTest(way=way):
                self.assertEqual((out, err, code), (b"1\n2\n", b"", 0))
                self.assertEqual(self.rows(), b"1|two\r\nlines\r\n2|a\r\nb\n")

    def test_copy_data_follows_its_script_and_a_local_file_itself(self):
        data = b"COPY si_rows FROM STDIN;\n1\tone\r\n\\.\nSELECT count(*) FROM si_rows;\n"
        for way, (out, err, code) in self.both_ways(data):
            with self.subTest(way=way):
                # An LF script hands the CR to the server, which then takes
                # the data for CR LF text that the terminator does not match.
                self.assertIn(b"end-of-copy marker does not match previous newline style", err)
                self.assertEqual((out, code), (b"0\n", 0))
        for way, (out, err, code) in self.both_ways(data.replace(b"\r", b"").replace(b"\n", b"\r\n")):
            with self.subTest(way=way, line_ends="crlf"):
                self.assertEqual((out, err, code), (b"1\n", b"", 0))
        sql("TRUNCATE si_rows")
        lf_file = self.path("lf.txt", b"1\tx\n2\tcr\r\n")
        out, err, code = run(["-X", "-c", f"\\copy si_rows from {lf_file}"])
        self.assertIn(b"literal carriage return found in data", err)
        crlf_file = self.path("crlf.txt", b"1\tx\r\n2\tlf\n")
        out, err, code = run(["-X", "-c", f"\\copy si_rows from {crlf_file}"])
        self.assertEqual((err, code), (b"", 0))
        self.assertEqual(self.rows(), b"1|x\n2|lf\n")


class SeveralCopies(ScriptCase):
    def test_each_copy_is_served_and_the_results_after_them_printed(self):
        sql("INSERT INTO si_rows VALUES (1, 'a'), (2, 'b')")
        out, err, code = sql("COPY (SELECT id FROM si_rows ORDER BY id) TO STDOUT; "
                             "COPY (SELECT note FROM si_rows ORDER BY id) TO STDOUT", timeout=20)
        self.assertEqual((out, err, code), (b"1\n2\na\nb\n", b"", 0))
        out, err, code = sql("COPY (SELECT 7) TO STDOUT; SELECT 'after' AS x", "-A", "-t",
                             timeout=20)
        self.assertEqual((out, err, code), (b"7\nafter\n", b"", 0))
        out, err, code = sql("COPY (SELECT 7) TO STDOUT; SELECT 1 / 0; SELECT 2", timeout=20)
        self.assertEqual((out, code), (b"7\n", 1))
        self.assertIn(b"division by zero", err)

    def test_copies_from_a_script_each_take_their_own_data(self):
        script = (b"COPY si_rows FROM STDIN\\; COPY si_rows FROM STDIN;\n"
                  b"1\tfirst\n\\.\n2\tsecond\n\\.\nSELECT count(*) FROM si_rows;\n")
        for way, (out, err, code) in self.both_ways(script):
            with self.subTest(way=way):
                self.assertEqual((out, err, code), (b"2\n", b"", 0))
                self.assertEqual(self.rows(), b"1|first\n2|second\n")



class ScriptsAsTheServerReadsThem(ScriptCase):
    """Each script once as it was found to go wrong: lost or merged statements,
    data run as SQL. The output is one row per statement the server ran."""

    CASES = [
        ("a key word as a label in a body",
         b"CREATE FUNCTION si_f() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT 1 AS case; END;\n"
         b"SELECT 'a';\nSELECT si_f();\n",
         b"a\n1\n", b""),
        ("a key word as a name after a dot in a body",
         b"CREATE OR REPLACE FUNCTION si_g() RETURNS int LANGUAGE sql\n"
         b"BEGIN ATOMIC SELECT x.end FROM (SELECT 1 AS \"end\") x; SELECT 2; END;\n"
         b"SELECT 'a';\nSELECT si_g();\n",
         b"a\n2\n", b""),
        ("a table named begin with the alias atomic",
         b"CREATE TABLE begin (x int); INSERT INTO begin VALUES (1);\n"
         b"SELECT atomic.x FROM begin atomic;\nUPDATE begin atomic SET x = 2;\n"
         b"SELECT x FROM begin; DROP TABLE begin;\nSELECT 'after';\n",
         b"1\n2\nafter\n", b""),
        ("\\r inside an unfinished body",
         b"CREATE FUNCTION si_f() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT 1;\n\\r\n"
         b"SELECT 'a';\nSELECT 'b';\n",
         b"a\nb\n", b""),
        ("\\g inside an unfinished body",
         b"CREATE FUNCTION si_f() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT 1; \\g\n"
         b"SELECT 'a';\nSELECT 'b';\n",
         b"a\nb\n", b"syntax error"),
        ("\\. CR LF in an LF script",
         b"COPY si_rows FROM STDIN;\n1\tone\n\\.\r\nSELECT count(*) FROM si_rows;\n",
         b"1\n", b""),
        ("a comment ended by a CR",
         b"INSERT INTO si_rows VALUES (1,'a') -- note\r, (2,'b');\n"
         b"SELECT count(*) FROM si_rows;\n",
         b"2\n", b""),
        ("a CR-only file",
         b"SELECT 1;\r-- a comment\rINSERT INTO si_rows VALUES (1, 'a');\r"
         b"SELECT count(*) FROM si_rows;\r",
         b"1\n1\n", b""),
        ("a failed first COPY of two",
         b"COPY si_rows FROM STDIN\\; COPY si_rows FROM STDIN;\n1\tone\nbad\n\\.\n"
         b"INSERT INTO si_rows VALUES (9, 'data run as SQL');\n\\.\n"
         b"SELECT count(*) FROM si_rows;\n",
         b"0\n", "実行されなかった COPY のデータとして 5 行目から 6 行目までの 2 行を".encode("cp932")),
        ("a COPY of two that never started",
         b"COPY si_nosuch FROM STDIN\\; COPY si_rows FROM STDIN;\n"
         b"INSERT INTO si_rows VALUES (8, 'data run as SQL');\n\\.\n"
         b"INSERT INTO si_rows VALUES (9, 'data run as SQL');\n\\.\n"
         b"SELECT count(*) FROM si_rows;\n",
         b"0\n", "2 行目から 5 行目までの 4 行を".encode("cp932")),
        ("\\. inside a quoted CSV field",
         b"COPY si_rows FROM STDIN (FORMAT csv);\n1,\"a\n\\.\n"
         b"INSERT INTO si_rows VALUES (9, 'data run as SQL');\n\"\n\\.\n"
         b"SELECT count(*), max(note) FROM si_rows;\n",
         b"1|a\n\\.\nINSERT INTO si_rows VALUES (9, 'data run as SQL');\n\n", b""),
    ]

    def test_each_statement_runs_as_the_server_would_run_it(self):
        for name, script, out_expected, err_expected in self.CASES:
            for way, (out, err, code) in self.both_ways(script):
                with self.subTest(case=name, way=way):
                    self.assertEqual(out, out_expected)
                    if err_expected:
                        self.assertIn(err_expected, err)
                    else:
                        self.assertEqual(err, b"")
                    self.assertEqual(code, 0)
                sql("DROP FUNCTION IF EXISTS si_f; DROP FUNCTION IF EXISTS si_g; "
                    "DROP TABLE IF EXISTS begin")

    def test_long_copy_data_keeps_its_lines_and_quotes_across_blocks(self):
        # More than one 64 KiB block of data, in text and in CSV: quoted fields
        # that hold a "\\." line and cross the blocks' ends, a NUL byte, and the
        # line of the statement after the data in the message.
        csv, text, csv_lines = [], [], 0
        for i in range(4000):
            field = f"a\n\\.\nb{'x' * (i % 50)}" if i % 397 == 0 else f"row {i} {'y' * (i % 40)}"
            csv.append(f'{i},"{field}"\n')
            csv_lines += field.count("\n") + 1
            text.append(f"{i}\tn\0ul\n" if i == 1234 else f"{i}\trow {i}\n")
        for name, statement, data, lines in [
                ("csv", "COPY si_rows FROM STDIN (FORMAT csv);", "".join(csv), csv_lines),
                ("text", "COPY si_rows FROM STDIN;", "".join(text), 4000)]:
            script = (f"{statement}\n{data}\\.\nSELECT count(*) FROM si_rows;\nSELECT 1 / 0;\n"
                      .encode())
            for way, (out, err, code) in self.both_ways(script):
                with self.subTest(case=name, way=way):
                    self.assertEqual((out, code), (b"4000\n", 0))
                    # The statement, the data, "\\." and the count come before it
                    # (standard input has no name, nor a line in its messages).
                    at = f":{lines + 4}: " if way == "-f" else ""
                    self.assertIn(f"{at}ERROR:  division by zero".encode(), err)
                    if name == "text":
                        self.assertIn("入力行の NUL 文字を無視しました。".encode("cp932"), err)
                        self.assertIn(b"1234|nul\n", self.rows())
                    else:
                        self.assertIn(b"397|a\n\\.\nb" + b"x" * 47 + b"\n", self.rows())


class ConsoleBodies(unittest.TestCase):
    def test_reset_in_a_body_leaves_its_prompt(self):
        # At the console \r inside an unfinished body brings the first prompt
        # back, and the next ";" ends a statement again.
        session = PtySession(["-X", "-n", "-A", "-t"])
        session.read_until(b"kelmtest=# ")
        session.send(b"CREATE FUNCTION si_p() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT 1;\r")
        session.read_until(b"kelmtestB# ")
        session.buffer = b""
        session.send(b"\\r\r")
        session.read_until(b"kelmtest=# ")
        session.send(b"SELECT 'after';\r")
        session.read_until(b"after\r\nkelmtest=# ")
        session.send(b"\\q\r")
        self.assertEqual(session.finish()[1], 0)


if __name__ == "__main__":
    main()
