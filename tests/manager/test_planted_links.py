"""brannock against another account that may write the folder holding the data
folder: it is warned about, and swapping the data folder for one whose log and
log copy are links to the server account's files changes none of those files.
Needs root (brannock runs as the test cluster's account, the other account is
made here); skipped otherwise."""

import os
import shutil
import stat
import subprocess
import tempfile
import time
import unittest

from manager_support import PtyManager, manager_env

ACCOUNT = os.environ.get("KELM_TEST_SERVER_ACCOUNT", "")
OTHER = "kelmother"
READY_BUTTONS = b"[(S)tartup]   [(C)ancel]   [(R)esetXlog]"


def make_other_account():
    if subprocess.run(["id", OTHER], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode:
        subprocess.run(["useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin",
                        OTHER], check=True)


def as_other(script):
    subprocess.run(["runuser", "-u", OTHER, "--", "sh", "-c", script], check=True)


def wait_until(condition, what, timeout=60):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError(f"gave up waiting for {what}")
        time.sleep(0.1)


def facts(path):
    info = os.lstat(path)
    with open(path, "rb") as f:
        return f.read(), stat.S_IMODE(info.st_mode), info.st_uid


@unittest.skipUnless(os.geteuid() == 0 and ACCOUNT, "needs root and the test cluster's account")
class PlantedLinksTest(unittest.TestCase):
    def setUp(self):
        make_other_account()
        self.root = tempfile.mkdtemp(prefix="manager-links.")
        self.addCleanup(shutil.rmtree, self.root, ignore_errors=True)
        os.chmod(self.root, 0o777)  # a shared folder, not sticky: anyone may rename in it
        for name, mode in (("cwd", 0o755), ("bin", 0o755), ("run", 0o700), ("data", 0o700),
                           ("victim", 0o700)):
            os.mkdir(self.path(name), mode)
            shutil.chown(self.path(name), ACCOUNT)
        # The server account's own files that the other account points at.
        self.victims = {"pg_hba.conf": b"local all all peer\n", "big.dat": b"y" * 2_000_000}
        for name, text in self.victims.items():
            with open(self.path("victim", name), "wb") as f:
                f.write(text)
            os.chmod(self.path("victim", name), 0o600)
            shutil.chown(self.path("victim", name), ACCOUNT)
        # A server that, once told, writes more than the log may hold.
        with open(self.path("bin", "postmaster"), "w") as f:
            f.write(f"""#!/bin/sh
PATH=/usr/bin:/bin
echo started >{self.path('started')}
until [ -e {self.path('go')} ]; do sleep 0.05; done
head -c 1200000 /dev/zero | tr '\\0' x; echo
exec sleep 1000
""")
        os.chmod(self.path("bin", "postmaster"), 0o755)

    def path(self, *names):
        return os.path.join(self.root, *names)

    def test_a_swapped_data_folder_leaves_the_server_accounts_files_alone(self):
        before = {name: facts(self.path("victim", name)) for name in self.victims}
        # A copy the server account may run wherever the build folder is.
        shutil.copy(os.environ["BRANNOCK"], self.path("bin", "brannock"))
        env = manager_env(self.path("bin"), self.path("run"), PGDATA=self.path("data"))
        manager = PtyManager(self.path("cwd"), env,
                             argv=[shutil.which("runuser"), "-u", ACCOUNT, "--", self.path("bin", "brannock")])
        self.addCleanup(manager.kill)
        box = manager.expect(b"[(O)K]")
        self.assertIn(self.path("data").encode(), box)
        self.assertIn(b"chmod go-w", box)
        manager.press(b"\r")
        manager.expect(READY_BUTTONS)
        manager.press(b"s")
        wait_until(lambda: os.path.exists(self.path("started")), "the server's start")
        # The other account swaps the data folder for its own, with links.
        as_other(f"mv {self.path('data')} {self.path('data.old')} && mkdir {self.path('data')} && "
                 f"ln -s {self.path('victim', 'pg_hba.conf')} {self.path('data', 'brannock.log.1')} && "
                 f"ln -s {self.path('victim', 'big.dat')} {self.path('data', 'brannock.log')}")
        open(self.path("go"), "w").close()
        # The log is capped where it really is, within the keeper's interval.
        copy = self.path("data.old", "brannock.log.1")
        wait_until(lambda: os.path.exists(copy) and os.path.getsize(copy) > 1_000_000,
                   "the log's copy in the real data folder", timeout=40)
        wait_until(lambda: os.path.getsize(self.path("data.old", "brannock.log")) == 0,
                   "the log emptied")
        self.assertEqual(stat.S_IMODE(os.stat(copy).st_mode), 0o600)
        for name in self.victims:
            self.assertEqual(facts(self.path("victim", name)), before[name], name)
        for name in ("brannock.log", "brannock.log.1"):
            self.assertTrue(os.path.islink(self.path("data", name)), name)
        manager.press(b"c")
        self.assertEqual(manager.wait(), 1)


if __name__ == "__main__":
    unittest.main()
