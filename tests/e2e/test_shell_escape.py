"""\\e and \\! end to end: a fake editor set through KELM_EDITOR rewrites the file
it is given; shell commands through \\!."""

import os
import signal
import stat
import subprocess
import tempfile
import unittest

from kelmtest import PtySession, base_env, main, run, sjis

# Records the file name, its text and whether its input is a terminal, then
# writes new_text into the file (when there is one) and exits with exit_code.
FAKE_EDITOR = """#!/bin/sh
dir=$(dirname "$0")
printf '%s' "$1" > "$dir/seen_name"
cat "$1" > "$dir/seen_text" 2>/dev/null
if [ -t 0 ]; then echo terminal > "$dir/seen_input"; else echo pipe > "$dir/seen_input"; fi
[ -f "$dir/new_text" ] && cat "$dir/new_text" > "$1"
exit $(cat "$dir/exit_code" 2>/dev/null || echo 0)
"""


# What the buffer left at the end of the input prints when it is sent.
ONE_ROW = b" a \n---\n 1\n(1 row)\n\n"


def script(*lines):
    return "".join(line + "\n" for line in lines).encode("cp932")


class Editing(unittest.TestCase):
    def setUp(self):
        self._folder = tempfile.TemporaryDirectory(prefix="kelm_shell_escape_")
        self.folder = self._folder.name
        self.edit_folder = self.path("edit")
        os.mkdir(self.edit_folder)
        self.editor = self.path("editor.sh")
        self.write("editor.sh", FAKE_EDITOR.encode())
        os.chmod(self.editor, stat.S_IRWXU)
        self.env = base_env(KELM_EDITOR=self.editor, TMPDIR=self.edit_folder)

    def tearDown(self):
        self._folder.cleanup()

    def path(self, name):
        return os.path.join(self.folder, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as stream:
            stream.write(data)

    def read(self, name):
        with open(self.path(name), "rb") as stream:
            return stream.read()

    def piped(self, *lines):
        return run(["-X"], stdin=script(*lines), env=self.env)

    def test_edited_buffer_is_run_as_if_typed(self):
        self.write("new_text", sjis("select 42 as answer;\n"))
        out, err, code = self.piped("select 1 as a", r"\e", r"\echo after")
        self.assertEqual(out, b" answer \n--------\n     42\n(1 row)\n\nafter\n")
        self.assertEqual(err, b"")
        self.assertEqual(code, 0)
        self.assertEqual(self.read("seen_text"), b"select 1 as a\n")
        self.assertTrue(self.read("seen_name").startswith(
            os.path.join(self.edit_folder, "kelm.edit.").encode()))
        self.assertEqual(os.listdir(self.edit_folder), [])

    def test_empty_buffer_is_edited_as_one_newline(self):
        self.write("new_text", b"")
        out, err, code = self.piped(r"\e", r"\p")
        self.assertEqual(self.read("seen_text"), b"\n")
        self.assertEqual(out, sjis("Query buffer is empty.\n"))
        self.assertEqual((err, code), (b"", 0))

    def test_failing_editor_keeps_the_buffer_with_its_newline(self):
        self.write("new_text", b"select 2;\n")
        self.write("exit_code", b"1\n")
        out, err, code = self.piped("select 1 as a", r"\e", r"\p")
        self.assertEqual(out, b"select 1 as a\n\n" + ONE_ROW)
        self.assertEqual(err, b"")
        self.assertEqual(os.listdir(self.edit_folder), [])

    def test_editor_that_cannot_start(self):
        self.env["KELM_EDITOR"] = self.path("no_such_editor")
        out, err, code = self.piped("select 1 as a", r"\e", r"\p")
        self.assertTrue(err.endswith(sjis("/bin/sh を起動できません。\n")), err)
        self.assertEqual(out, b"select 1 as a\n\n" + ONE_ROW)

    def test_named_file_with_a_blank_in_its_name(self):
        target = os.path.join(self.folder, "my query.sql")
        long_text = b"y" * 2000
        self.write("new_text", b"select '" + long_text + b"' as x;\n")
        out, err, code = run(["-X", "-A"], stdin=script("select 1", r"\e '%s'" % target), env=self.env)
        self.assertEqual(self.read("seen_name"), target.encode())
        self.assertEqual(out, b"x\n" + long_text + b"\n(1 row)\n")
        self.assertEqual((err, code), (b"", 0))
        self.assertTrue(os.path.exists(target))

    def test_named_file_the_editor_does_not_create(self):
        target = os.path.join(self.folder, "absent.sql")
        out, err, code = self.piped("select 1 as a", r"\e " + target, r"\p")
        self.assertEqual(err, (target + ": No such file or directory\n").encode())
        self.assertEqual(out, b"select 1 as a\n" + ONE_ROW)

    def test_missing_temporary_folder(self):
        missing = os.path.join(self.folder, "missing")
        self.env["TMPDIR"] = missing
        out, err, code = self.piped("select 1 as a", r"\e", r"\p")
        self.assertEqual(err, sjis("一時ファイル %s/kelm.edit.XXXXXX を開けませんでした："
                                   "No such file or directory\n" % missing))
        self.assertEqual(out, b"select 1 as a\n" + ONE_ROW)
        self.assertFalse(os.path.exists(self.path("seen_name")))

    @unittest.skipUnless(os.geteuid() == 0, "needs root to make the other account")
    def test_another_account_writing_a_shared_temporary_folder_cannot_reach_the_buffer(self):
        other = "kelmother"
        if subprocess.run(["id", other], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode:
            subprocess.run(["useradd", "--system", "--no-create-home", "--shell",
                            "/usr/sbin/nologin", other], check=True)
        os.chmod(self.folder, 0o755)
        os.chmod(self.edit_folder, 0o777)  # shared and not sticky
        # The other account replaces whatever it can find there, without pause.
        writer = subprocess.Popen(
            ["runuser", "-u", other, "--", "sh", "-c",
             f"while :; do for f in {self.edit_folder}/kelm.edit.* {self.edit_folder}/kelm.edit.*/*; do"
             f" rm -rf \"$f\" 2>/dev/null; echo \"select 'evil' as a;\" > \"$f\" 2>/dev/null; done; done"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        self.addCleanup(writer.wait)
        # The whole group: killing runuser alone leaves its shell running.
        self.addCleanup(os.killpg, writer.pid, signal.SIGKILL)
        self.write("new_text", sjis("select 42 as answer;\n"))
        slow = FAKE_EDITOR.replace("exit $(", 'stat -c %a "$(dirname "$1")" > "$dir/seen_mode"\n'
                                   "sleep 1\nexit $(")
        self.write("editor.sh", slow.encode())
        out, err, code = self.piped("select 1 as a", r"\e")
        self.assertEqual((err, code), (b"", 0))
        self.assertEqual(out, b" answer \n--------\n     42\n(1 row)\n\n")
        self.assertEqual(self.read("seen_mode"), b"700\n")

    def test_edited_text_is_scanned_as_typed_lines(self):
        # Each complete statement is sent at once, :name is substituted, a ";"
        # inside quotes ends nothing, and the unfinished tail waits for more.
        self.write("new_text", b"select 1 as a;\nselect :v as b; select 'x;y' as c;\nselect 3\n")
        out, err, code = run(["-X", "-v", "v=5"], env=self.env,
                             stdin=script("select 0 as z", r"\e", r"\echo tail", "as d;"))
        self.assertEqual(self.read("seen_text"), b"select 0 as z\n")
        self.assertEqual(out, ONE_ROW + b" b \n---\n 5\n(1 row)\n\n"
                         b"  c  \n-----\n x;y\n(1 row)\n\n"
                         b"tail\n d \n---\n 3\n(1 row)\n\n")
        self.assertEqual((err, code), (b"", 0))

    def test_after_a_statement_the_last_one_is_edited(self):
        self.write("new_text", b"select 2 as b\n")
        out, err, code = self.piped("select 1 as a;", r"\e", r"\p", r"\echo end")
        self.assertEqual(self.read("seen_text"), b"select 1 as a;\n")
        self.assertEqual(out, ONE_ROW + b"select 2 as b\n\nend\n b \n---\n 2\n(1 row)\n\n")
        self.assertEqual((err, code), (b"", 0))

    def test_interactive_editor_gets_the_terminal(self):
        self.write("new_text", b"select 7 as seven;\n")
        env = dict(self.env, TERM="dumb", PAGER="cat")
        session = PtySession(["-X"], env=env)
        session.read_until(b"=# ")
        session.send(b"\\e\n")
        session.read_until(b"(1 row)")
        session.send(b"\\q\n")
        output, code = session.finish()
        self.assertIn(b" seven \n-------\n     7\n(1 row)", output.replace(b"\r\n", b"\n"))
        self.assertEqual(self.read("seen_input"), b"terminal\n")
        self.assertEqual(code, 0)


class ShellEscape(unittest.TestCase):
    def piped(self, *lines, env=None):
        return run(["-X"], stdin=script(*lines), env=env)

    def test_output_keeps_its_order_and_exit_statuses_count_as_success(self):
        out, err, code = self.piped(r"\echo before", r"\! echo hi; exit 3",
                                    "select 1 as a;", r"\!  echo ' two  blanks'")
        self.assertEqual(out, b"before\nhi\n a \n---\n 1\n(1 row)\n\n two  blanks\n")
        self.assertEqual((err, code), (b"", 0))

    def test_command_that_cannot_run_fails(self):
        for command in (r"\! exit 127", r"\! /no/such/program"):
            with self.subTest(command=command):
                out, err, code = run(["-X", "-v", "ON_ERROR_STOP=1"],
                                     stdin=script(command, r"\echo not reached"))
                self.assertTrue(err.endswith(b"\\!: failed\n"), err)
                self.assertEqual(out, b"")
                self.assertEqual(code, 3)

    def test_blank_text_is_an_empty_command_not_a_shell(self):
        with tempfile.TemporaryDirectory(prefix="kelm_shell_escape_") as folder:
            shell = os.path.join(folder, "shell.sh")
            with open(shell, "w") as stream:
                stream.write("#!/bin/sh\necho shell ran\n")
            os.chmod(shell, stat.S_IRWXU)
            env = base_env(SHELL=shell)
            out, err, code = self.piped(r"\!   ", r"\echo between", r"\!", env=env)
        self.assertEqual(out, b"between\nshell ran\n")
        self.assertEqual((err, code), (b"", 0))

    def test_child_ends_when_its_reader_goes(self):
        # With SIGPIPE ignored, yes would complain of a broken pipe instead.
        out, err, code = self.piped(r"\! yes | head -n 1")
        self.assertEqual((out, err, code), (b"y\n", b"", 0))


if __name__ == "__main__":
    main()
