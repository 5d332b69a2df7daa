"""The words of today's command language are commands of their own: none of
them is read as a one-letter command with its argument glued on (\\gx as \\g x),
which would write, open, read or connect where nobody asked."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kelmtest  # noqa: E402
from kelmtest import KELMJ, base_env, connect_args, sjis  # noqa: E402

# Each line of the walk, with the file its glued reading would have touched.
WALK = [
    r"SELECT 1 AS one \gx",                 # \g x: the result into x
    r"SELECT 2 AS two \gset",               # \g set
    r"SELECT NULL \gexec",                  # \g exec
    r"SELECT 3 AS three \gdesc",            # \g desc
    r"SELECT 1/0 \watch 1",                 # \w atch 1: the buffer into atch
    r"\warn 警告",                          # \w arn
    r"\if true",                            # \i f: reads f
    r"\elif false",
    r"\else",
    r"\endif",
    r"\errverbose",                         # \e rrverbose: the editor
    r"\ef no_such_function",                # \e f
    r"\ev no_such_view",                    # \e v
    r"\sf no_such_function",                # \s f: the history into f
    r"\sv no_such_view",
    r"\setenv KELM_WALK b",                 # \s etenv
    r"\getenv walk KELM_WALK",              # \g etenv
    r"\password",                           # \p assword: no terminal to ask on
    r"\prompt 名前 answer",                 # \p rompt; the answer is the next line
    "太郎",
    r"\bind",                               # \b ind
    r"\crosstabview",                       # \c rosstabview: a connection
    r"\parse stmt",
    r"\close stmt",                         # \c lose stmt
    r"\startpipeline",                      # \s tartpipeline
    r"\endpipeline",                        # \e ndpipeline
    r"\syncpipeline",
    r"\sendpipeline",
    r"\getresults",                         # \g etresults
    r"\flush",                              # \f lush: the field separator
    r"\flushrequest",
    r"\echo :walk :answer",
    r"\cd ~",                               # \c d ~
    "SELECT current_database() AS db;",
]

HELD_BACK = ["crosstabview", "parse", "close", "startpipeline", "endpipeline",
             "syncpipeline", "sendpipeline", "getresults", "flush", "flushrequest"]

# What the glued readings would have found: files of these names, unchanged after.
GLUED_FILES = ["x", "set", "exec", "desc", "atch", "f"]


class NoMisfire(unittest.TestCase):
    def test_the_walk_touches_nothing(self):
        with tempfile.TemporaryDirectory(prefix="kelm_words_") as folder, \
                tempfile.TemporaryDirectory(prefix="kelm_words_home_") as home:
            for name in GLUED_FILES:
                with open(os.path.join(folder, name), "wb") as stream:
                    stream.write(b"\\echo READ " + name.encode() + b"\n")
            before = {name: os.stat(os.path.join(folder, name)) for name in GLUED_FILES}
            editor_ran = os.path.join(home, "editor-ran")
            env = base_env(HOME=home, KELM_EDITOR=f"touch {editor_ran}",
                           PGAPPNAME="kelm_words_walk")
            script = "".join(line + "\n" for line in WALK).encode("cp932")
            proc = subprocess.run([KELMJ, *connect_args(), "-X"], input=script, cwd=folder,
                                  env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  timeout=60, start_new_session=True)
            out, err = proc.stdout, proc.stderr

            # Nothing written or read: the folder holds its files as they were, and no other.
            self.assertEqual(sorted(os.listdir(folder)), sorted(GLUED_FILES))
            for name in GLUED_FILES:
                after = os.stat(os.path.join(folder, name))
                self.assertEqual((after.st_size, after.st_mtime_ns),
                                 (before[name].st_size, before[name].st_mtime_ns), name)
            self.assertNotIn(b"READ", out + err)
            # Nothing opened: the editor never ran, nor did a second connection start.
            self.assertFalse(os.path.exists(editor_ran))
            self.assertNotIn(b"FATAL", err)
            self.assertEqual(sorted(os.listdir(home)), [])
            # The session went on to the end, on its first connection.
            self.assertIn(b"\n " + kelmtest.DB.encode() + b"\n", out)
            self.assertEqual(proc.returncode, 0)

        # The commands it ran did what they are for.
        self.assertIn(b"-[ RECORD 1 ]\none | 1\n", out)
        self.assertIn(sjis("警告\n"), err)
        self.assertIn(sjis("b 太郎\n"), out)
        self.assertIn(sjis("\\password: パスワードを尋ねる端末がありません。\n"), err)
        self.assertIn(b"ERROR:  division by zero\n", err)
        # The words held back are unknown and say so.
        for word in HELD_BACK:
            self.assertIn(sjis(f"\\{word} は無効なコマンドです。\n"), err, word)
        # No print setting changed on the way (\f lush would have said so).
        self.assertNotIn(sjis("区切り"), out)


if __name__ == "__main__":
    kelmtest.main()
