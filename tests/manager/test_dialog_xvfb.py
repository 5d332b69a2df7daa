"""brannock's dialog on an X display (under_xvfb.sh gives it one), driven with
xdotool: the window appears with its caption, a second manager ends silently,
Alt+R asks before the reset, Alt+S starts the (fake) server, Escape ends the
manager with exit code 1; a lock that cannot be had is shown in a message box."""

import os
import shutil
import subprocess
import time
import unittest

from manager_support import CAPTION, ManagerFolder, PtyManager, run_detached

XDOTOOL = shutil.which("xdotool") or "xdotool"


def xdotool(*args, timeout=60):
    return subprocess.run([XDOTOOL, *args], stdout=subprocess.PIPE, check=True,
                          timeout=timeout).stdout.decode().split()


def find_window(name):
    """The id of the window with exactly this title, once it is mapped."""
    return xdotool("search", "--sync", "--onlyvisible", "--name", f"^{name}$")[0]


def keys_to(window, *keys):
    # No window manager under Xvfb: give the window the focus, then type.
    xdotool("windowfocus", "--sync", window)
    xdotool("key", *keys)


def wait_until_gone(window, timeout=60):
    deadline = time.monotonic() + timeout
    while subprocess.run([XDOTOOL, "getwindowname", window], stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL).returncode == 0:
        if time.monotonic() > deadline:
            raise AssertionError(f"window {window} still there")
        time.sleep(0.05)


class DialogTest(unittest.TestCase):
    def test_keys_drive_the_dialog(self):
        folder = ManagerFolder()
        self.addCleanup(folder.cleanup)
        manager = PtyManager(folder.path("cwd"), folder.env(DISPLAY=os.environ["DISPLAY"]))
        self.addCleanup(manager.kill)
        dialog = find_window(CAPTION.decode())

        # A second manager on the same display ends at once with 0, showing nothing.
        out, _, code = run_detached(folder, env=folder.env(DISPLAY=os.environ["DISPLAY"]))
        self.assertEqual((out, code), (b"", 0))

        keys_to(dialog, "alt+r")
        question = find_window("May I really reset it[?]")
        keys_to(question, "alt+n")
        wait_until_gone(question)
        keys_to(dialog, "alt+r")
        question = find_window("May I really reset it[?]")
        keys_to(question, "alt+y")
        self.assertEqual(folder.wait_for_lines("reset", 1),
                         [["reset", "-f", "-D", "../data", "PGDATA=../data"]])

        keys_to(dialog, "alt+s")
        start = folder.wait_for_lines("start", 1)[0]
        self.assertEqual(start[3:7], ["-N16", "-B128", "-h", "localhost"])

        keys_to(dialog, "Escape")
        self.assertEqual(manager.wait(), 1)
        self.assertEqual(folder.wait_for_lines("interrupt", 1), [["interrupt", start[1]]])
        self.assertEqual(len(folder.lines("start")), 1)
        self.assertEqual(len(folder.lines("reset")), 1)

    def test_an_unusable_lock_is_shown_and_ends_the_manager(self):
        folder = ManagerFolder()
        self.addCleanup(folder.cleanup)
        os.chmod(folder.path("run"), 0o755)  # open to others: refused
        manager = PtyManager(folder.path("cwd"), folder.env(DISPLAY=os.environ["DISPLAY"]))
        self.addCleanup(manager.kill)
        box = find_window("brannock")
        # The same reason on the error stream, for whoever started it from a terminal.
        manager.expect(b"brannock: ")
        manager.expect(folder.path("run", "brannock.lock").encode())
        keys_to(box, "Return")
        self.assertEqual(manager.wait(), 1)
        self.assertEqual(folder.lines("start"), [])


if __name__ == "__main__":
    unittest.main()
