"""brannock's text front under a pseudo-terminal, with fake server programs:
the dialog drawn as text, its keys, its message boxes and its exit codes."""

import os
import signal
import subprocess
import unittest

from manager_support import BRANNOCK, CAPTION, ManagerFolder, PtyManager, run_detached

DIALOG_TEXTS = [
    CAPTION,
    b"PostgreSQL Version 7.1.3",
    b"For the windows native mode developer",
    b"Precaution",
    b"This doesn't have the function which is equal to standard product.",
    b"It is likely to become covered with the fatal difficulty by the operation.",
    b"Use it only with the purpose of the development.",
]
READY_BUTTONS = b"[(S)tartup]   [(C)ancel]   [(R)esetXlog]"
SUPERVISING_BUTTONS = b" -Startup-    [(C)ancel]    -ResetXlog- "


class TextFrontTest(unittest.TestCase):
    def folder(self, **kw):
        folder = ManagerFolder(**kw)
        self.addCleanup(folder.cleanup)
        return folder

    def manager(self, folder, **env):
        manager = PtyManager(folder.path("cwd"), folder.env(**env))
        self.addCleanup(manager.kill)
        return manager

    def stale_pid_file(self, folder, data=None):
        """A process-id file in the data folder (../data by default) naming an
        ended process."""
        data = data or folder.path("data")
        child = os.fork()
        if child == 0:
            os._exit(0)
        os.waitpid(child, 0)
        with open(os.path.join(data, "postmaster.pid"), "w") as f:
            f.write(f"{child}\n{data}\n")

    def test_startup_supervises_the_server_until_cancel(self):
        folder = self.folder()
        self.stale_pid_file(folder)
        manager = self.manager(folder)
        screen = manager.expect(READY_BUTTONS)
        for text in DIALOG_TEXTS:
            self.assertIn(text, screen)

        # A second manager ends at once, silently, and leaves the first running.
        self.assertEqual(run_detached(folder), (b"", b"", 0))

        manager.press(b"s")
        manager.expect(SUPERVISING_BUTTONS)
        first = folder.wait_for_lines("start", 1)[0]
        self.assertEqual(first[2:], ["absent", "-N16", "-B128", "-h", "localhost", "PGDATA=../data"])

        os.killpg(int(first[1]), signal.SIGKILL)
        second = folder.wait_for_lines("start", 2)[1]
        self.assertNotEqual(second[1], first[1])

        manager.press(b"s")  # disabled: nothing happens
        manager.press(b"c")
        self.assertEqual(manager.wait(), 1)
        self.assertEqual(folder.wait_for_lines("interrupt", 1), [["interrupt", second[1]]])
        self.assertEqual(len(folder.lines("start")), 2)

    def test_escape_ctrl_c_and_end_of_input_act_as_cancel(self):
        folder = self.folder()
        for key in (b"\x1b", b"\x03"):
            manager = self.manager(folder)
            manager.expect(READY_BUTTONS)
            manager.press(key)
            self.assertEqual(manager.wait(), 1)

        # The end of input is the close box; so it is where a display is named
        # but cannot be opened.
        for env in (folder.env(), folder.env(DISPLAY=":9876")):
            out, err, code = run_detached(folder, env=env)
            self.assertEqual((code, err), (1, b""))
            self.assertIn(READY_BUTTONS, out)
        self.assertEqual(folder.lines("start"), [])

    def test_pgdata_is_kept_when_set_and_only_its_stale_pid_file_goes(self):
        folder = self.folder()
        other = folder.path("other")
        os.mkdir(other)
        self.stale_pid_file(folder, other)
        self.stale_pid_file(folder)  # another folder's file: left alone
        manager = self.manager(folder, PGDATA=other)
        manager.expect(READY_BUTTONS)
        manager.press(b"S")
        start = folder.wait_for_lines("start", 1)[0]
        self.assertEqual(start[2], "absent", "the stale file of the data folder in use goes")
        self.assertEqual(start[-1], f"PGDATA={other}")
        self.assertTrue(os.path.exists(folder.path("data", "postmaster.pid")))
        manager.press(b"C")
        self.assertEqual(manager.wait(), 1)
        self.assertTrue(os.path.exists(folder.path("data", "postmaster.pid")))

    def test_the_data_option_comes_before_pgdata(self):
        folder = self.folder()
        named, other = folder.path("named"), folder.path("other")
        os.mkdir(named)
        os.mkdir(other)
        for argv in (["-D", named], [f"--data={named}"]):
            with self.subTest(argv=argv):
                manager = PtyManager(folder.path("cwd"), folder.env(PGDATA=other),
                                     argv=[BRANNOCK, *argv])
                self.addCleanup(manager.kill)
                manager.expect(READY_BUTTONS)
                manager.press(b"s")
                start = folder.wait_for_lines("start", len(folder.lines("start")) + 1)[-1]
                self.assertEqual(start[-1], f"PGDATA={named}")
                manager.press(b"c")
                self.assertEqual(manager.wait(), 1)

    def test_without_pgdata_or_a_data_folder_beside_it_serves_the_kits_cluster(self):
        folder = self.folder()
        kit = folder.path("kit")
        cluster = os.path.join(kit, "cluster", "data")
        os.makedirs(cluster)
        self.stale_pid_file(folder, cluster)
        self.stale_pid_file(folder)
        elsewhere = folder.path("elsewhere", "inner")  # a parent without data/
        os.makedirs(elsewhere)
        manager = PtyManager(elsewhere, folder.env(KELM_LOCAL_DIR=kit))
        self.addCleanup(manager.kill)
        manager.expect(READY_BUTTONS)
        manager.press(b"s")
        start = folder.wait_for_lines("start", 1)[0]
        self.assertEqual((start[2], start[-1]), ("absent", f"PGDATA={cluster}"))
        self.assertTrue(os.path.exists(folder.path("data", "postmaster.pid")))
        manager.press(b"c")
        self.assertEqual(manager.wait(), 1)

    def test_options_are_refused_with_the_usage_but_help(self):
        folder = self.folder()
        # A pipe gets the system's charset, as the terminal does.
        usage_head = "使い方: brannock [-D DIR] [--help]\n".encode("utf-8")
        for argv, code, out, err in (
                (["--help"], 0, usage_head, b""),
                (["--verbose"], 1, b"", "brannock: 引数 \"--verbose\" は使えません。\n".encode("utf-8")
                 + usage_head),
                (["--help", "x"], 1, b"", "brannock: 引数 \"x\" は使えません。\n".encode("utf-8")
                 + usage_head),
                (["--data"], 1, b"", "brannock: オプション \"--data\" には値が要ります。\n"
                 .encode("utf-8") + usage_head)):
            proc = subprocess.run([BRANNOCK, *argv], cwd=folder.path("cwd"),
                                  env=folder.env(LC_ALL="C.UTF-8"), stdin=subprocess.DEVNULL,
                                  capture_output=True, timeout=60)
            self.assertEqual(proc.returncode, code, argv)
            self.assertTrue(proc.stdout.startswith(out) and proc.stderr.startswith(err),
                            (argv, proc.stdout, proc.stderr))
        self.assertEqual(folder.lines("start"), [])

    def test_a_missing_server_is_reported_and_leaves_only_cancel(self):
        folder = self.folder(with_server=False)
        manager = self.manager(folder)
        manager.expect(READY_BUTTONS)
        manager.press(b"s")
        box = manager.expect(b"[(O)K]")
        self.assertIn(b"+- brannock -", box)
        self.assertIn(b"| postmaster.exe couldn't start. ", box)
        manager.press(b"\r")
        manager.expect(SUPERVISING_BUTTONS)
        manager.press(b"r")  # disabled: no question
        manager.press(b"c")
        self.assertEqual(manager.wait(), 1)
        self.assertNotIn(b"May I really", manager.buffer)
        self.assertEqual(manager.buffer.count(b"couldn't start."), 1)

    def test_reset_asks_first_and_runs_the_reset_tool(self):
        folder = self.folder()
        manager = self.manager(folder)
        manager.expect(READY_BUTTONS)
        manager.press(b"r")
        box = manager.expect(b"[(Y)es]  [(N)o]")
        self.assertIn(b"+- May I really reset it? -", box)
        self.assertIn(b"Resetting the xlog may cause data to be lost!", box)
        manager.press(b"xn")  # only y and n answer
        manager.expect(READY_BUTTONS)
        manager.press(b"R")
        manager.expect(b"[(Y)es]  [(N)o]")
        manager.press(b"y")
        manager.expect(READY_BUTTONS)
        self.assertEqual(folder.wait_for_lines("reset", 1),
                         [["reset", "-f", "-D", "../data", "PGDATA=../data"]])
        manager.press(b"c")
        self.assertEqual(manager.wait(), 1)
        self.assertEqual(folder.lines("start"), [])

    def test_cancel_waits_until_the_server_has_ended(self):
        folder = self.folder()
        folder.write_program("postmaster", f"""#!/bin/bash
trap 'echo "interrupt $$" >>{folder.log}; stopping=1' INT
echo "start $$" >>{folder.log}
while [ -z "$stopping" ]; do /bin/sleep 0.05; done
/bin/sleep 1
echo "ended $$" >>{folder.log}
""")
        manager = self.manager(folder)
        manager.expect(READY_BUTTONS)
        manager.press(b"s")
        start = folder.wait_for_lines("start", 1)[0]
        manager.press(b"c")
        self.assertEqual(manager.wait(), 1)
        with open(folder.log) as f:
            self.assertEqual(f.read().split(), ["start", start[1], "interrupt", start[1],
                                                "ended", start[1]])

    def test_a_lock_folder_prepared_by_someone_else_stops_the_manager(self):
        # Without XDG_RUNTIME_DIR the lock lies in a folder of the temporary
        # directory, where another user may have made that folder first.
        folder = self.folder()
        uid = os.getuid()
        cases = [("open to others", 0o777, uid)]
        if uid == 0:
            cases.append(("another user's", 0o700, 65534))
        for name, mode, owner in cases:
            with self.subTest(name):
                temp = folder.path("tmp-" + str(mode))
                lock_folder = os.path.join(temp, f"brannock-{uid}")
                os.makedirs(lock_folder)
                os.chmod(lock_folder, mode)
                os.chown(lock_folder, owner, -1)
                out, err, code = run_detached(
                    folder, env=folder.env(XDG_RUNTIME_DIR="", TMPDIR=temp))
                self.assertEqual((out, code), (b"", 1))
                self.assertTrue(err.startswith(b"brannock: "), err)
                self.assertIn(f'"{lock_folder}/brannock.lock"'.encode(), err)
                self.assertTrue(err.endswith(b"\n"))
                self.assertEqual(os.listdir(lock_folder), [], "nothing made in that folder")
        self.assertEqual(folder.lines("start"), [])

        # A folder of its own is made closed, and the manager runs.
        temp = folder.path("tmp-own")
        os.mkdir(temp)
        out, err, code = run_detached(folder, env=folder.env(XDG_RUNTIME_DIR="", TMPDIR=temp))
        self.assertEqual((code, err), (1, b""))
        self.assertIn(READY_BUTTONS, out)
        self.assertEqual(os.stat(os.path.join(temp, f"brannock-{uid}")).st_mode & 0o777, 0o700)


if __name__ == "__main__":
    unittest.main()
