"""\\if, \\elif, \\else and \\endif against the server: the branch taken runs,
the others are read without running, substituting or back-quoting, and each
input closes the blocks it opened."""

import os
import shutil
import tempfile
import unittest

from kelmtest import main, run, sjis, sjis_lines, sql, write_file


class ConditionalScripts(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="kelm-conditionals-")
        self.marker = os.path.join(self.folder, "ran")
        sql("DROP TABLE IF EXISTS cond_rows; CREATE TABLE cond_rows (branch text)")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)
        sql("DROP TABLE IF EXISTS cond_rows")

    def path(self, name, data):
        return write_file(self.folder, name, data)

    def rows(self):
        out, err, code = sql("SELECT string_agg(branch, ',' ORDER BY branch) FROM cond_rows",
                             "-A", "-t")
        self.assertEqual((err, code), (b"", 0))
        return out.decode("cp932").strip()

    def test_nested_blocks_run_one_branch_each(self):
        never = f"`touch {self.marker}`"
        script = sjis_lines(
            "\\set level yes",
            "\\if :level",
            "  INSERT INTO cond_rows VALUES ('外側');",
            "  \\if `echo off`",
            f"    INSERT INTO cond_rows VALUES ({never});",
            "  \\elif :{?not_set}",
            "    INSERT INTO cond_rows VALUES ('wrong elif');",
            "  \\elif :{?level}",
            "    INSERT INTO cond_rows VALUES ('内側 ' || :{?level}::text || ' ' || :{?nothing}::text);",
            "  \\else",
            f"    \\echo {never} :level",
            "  \\endif",
            # A statement that spans the branches: only the branch taken adds to it.
            "  INSERT INTO cond_rows",
            "  \\if 0",
            f"    VALUES ({never});",
            "  \\else",
            "    VALUES ('else');",
            "  \\endif",
            "\\elif `touch " + self.marker + "`",
            "  \\if true",
            "    INSERT INTO cond_rows VALUES ('inside a branch not run');",
            "  \\endif",
            "\\else",
            "  \\! touch " + self.marker,
            "\\endif",
            "\\echo 終わり",
        )
        out, err, code = run(["-X", "-v", "ON_ERROR_STOP=1", "-f", self.path("nested.sql", script)])
        self.assertEqual((out, err, code), (sjis("INSERT 0 1\nINSERT 0 1\nINSERT 0 1\n終わり\n"),
                                            b"", 0))
        self.assertEqual(self.rows(), "else,内側 true false,外側")
        self.assertFalse(os.path.exists(self.marker))

    def test_each_script_closes_the_blocks_it_opened(self):
        included = self.path("left_open.sql", sjis_lines(
            "\\if true", "INSERT INTO cond_rows VALUES ('included');"))
        outer = self.path("outer.sql", sjis_lines(
            "\\if false",
            f"\\i {self.marker}",
            "\\else",
            "\\i " + included.replace(self.folder, "."),
            # The include's block is closed: this \else is the outer block's own
            # again, and the outer script goes on.
            "INSERT INTO cond_rows VALUES ('outer else');",
            "\\endif",
            "INSERT INTO cond_rows VALUES ('after');",
        ))
        left_open = sjis(f"kelmj:./left_open.sql:2: \\endif がないまま入力が終わりました。"
                         "開いていた \\if を 1 個閉じます。\n")
        _, err, code = run_in(self.folder, ["-X", "-q", "-f", outer])
        self.assertEqual((err, code), (left_open, 0))
        self.assertEqual(self.rows(), "after,included,outer else")

        # Under ON_ERROR_STOP a script left open fails like a failed line.
        out, err, code = run(["-X", "-q", "-v", "ON_ERROR_STOP=1", "-f", included])
        self.assertEqual(code, 3)
        out, err, code = run(["-X", "-q", "-c", "\\if yes"])
        self.assertEqual((err, code), (sjis("\\endif がないまま入力が終わりました。"
                                            "開いていた \\if を 1 個閉じます。\n"), 1))

    def test_a_value_that_is_no_boolean_fails_and_counts_as_false(self):
        script = sjis_lines("\\if perhaps", "SELECT 'not run';", "\\else",
                            "INSERT INTO cond_rows VALUES ('else');", "\\endif")
        out, err, code = run(["-X", "-q", "-f", self.path("bad.sql", script)])
        self.assertEqual(err, sjis("kelmj:" + os.path.join(self.folder, "bad.sql") +
                                   ":1: \\if: \"perhaps\" は真偽値ではありません "
                                   "(true/false, on/off, yes/no, 1/0)。偽とみなします。\n"))
        self.assertEqual(self.rows(), "else")
        out, err, code = run(["-X", "-q", "-v", "ON_ERROR_STOP=1", "-f",
                              self.path("bad.sql", script)])
        self.assertEqual(code, 3)


def run_in(folder, args):
    """run() from another working folder (a relative \\i resolves there)."""
    here = os.getcwd()
    os.chdir(folder)
    try:
        return run(args)
    finally:
        os.chdir(here)


if __name__ == "__main__":
    main()
