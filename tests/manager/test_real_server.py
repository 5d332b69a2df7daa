"""brannock with the real PostgreSQL server programs: Startup brings up a server
on ../data that a libpq client reaches, a killed postmaster comes back, Cancel
stops it cleanly; started elsewhere without PGDATA it serves the kit's local
cluster, listening on the loopback addresses only; a data folder the server
cannot use ends in a message after a few starts. The manager runs its text
front under a pseudo-terminal, as the unprivileged server account when the
tests run as root."""

import os
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import unittest

from manager_support import PtyManager, manager_env

PROBE = os.environ["PQ_PROBE"]
BINDIR = os.environ["KELM_PG_BINDIR"]
ACCOUNT = os.environ.get("KELM_TEST_SERVER_ACCOUNT", "")
READY_BUTTONS = b"[(S)tartup]   [(C)ancel]   [(R)esetXlog]"
SUPERVISING_BUTTONS = b" -Startup-    [(C)ancel]    -ResetXlog- "


def as_server(argv):
    return ["runuser", "-u", ACCOUNT, "--", *argv] if ACCOUNT else argv


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def process_exists(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        pass
    return True


def wait_until(condition, what, timeout=120):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"gave up waiting for {what}")
        time.sleep(0.2)


class RealServerTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="manager-server.")
        os.chmod(self.root, 0o755)
        for name in ("cwd", "run", "sock"):
            os.mkdir(os.path.join(self.root, name), 0o700)
        if ACCOUNT:
            for name in ("", "cwd", "run", "sock"):
                shutil.chown(os.path.join(self.root, name), ACCOUNT)
        self.data = os.path.join(self.root, "data")
        self.sock = os.path.join(self.root, "sock")
        self.port = free_port()
        self.make_cluster(self.data)
        self.addCleanup(self.stop_leftovers)

    def make_cluster(self, data):
        """A cluster on the test's port and socket, reached by socket only. It
        would listen on every address: only the manager's -h keeps TCP on
        loopback, and every TCP connection is refused all the same."""
        os.makedirs(os.path.dirname(data), exist_ok=True)
        if ACCOUNT:
            for folder in self.folders_below_root(os.path.dirname(data)):
                shutil.chown(folder, ACCOUNT)
        subprocess.run(as_server([f"{BINDIR}/initdb", "-D", data, "-U", "kelm_admin",
                                  "--auth-local=trust", "--auth-host=reject", "--locale=C"]),
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        conf = (f"listen_addresses = '*'\nport = {self.port}\n"
                f"unix_socket_directories = '{self.sock}'\nfsync = off\n")
        subprocess.run(as_server(["sh", "-c", f"cat >>{data}/postgresql.conf"]),
                       input=conf.encode(), check=True)
        subprocess.run(as_server(["sh", "-c", f"echo 'host all all all reject' >{data}/pg_hba.conf; "
                                  f"echo 'local all all trust' >>{data}/pg_hba.conf"]), check=True)

    def folders_below_root(self, folder):
        """The folder and those between it and the test's root."""
        found = []
        while folder != self.root:
            found.append(folder)
            folder = os.path.dirname(folder)
        return found

    def manager_in(self, cwd, **extra):
        """The manager under a pseudo-terminal, started in cwd: a copy that the
        server account can run wherever the build folder is, so it counts as an
        installed one; the server's programs are found the manager's way."""
        brannock = os.path.join(self.root, "brannock")
        if not os.path.exists(brannock):
            shutil.copy(os.environ["BRANNOCK"], brannock)
            os.chmod(brannock, 0o755)
        os.makedirs(cwd, exist_ok=True)
        if ACCOUNT:
            for folder in self.folders_below_root(cwd):
                shutil.chown(folder, ACCOUNT)
        env = manager_env(os.environ["PATH"], os.path.join(self.root, "run"), **extra)
        manager = PtyManager(cwd, env, argv=as_server([brannock]))
        self.addCleanup(manager.kill)
        return manager

    def stop_leftovers(self):
        subprocess.run(as_server([f"{BINDIR}/pg_ctl", "-D", self.data, "-m", "immediate", "-w", "stop"]),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.rmtree(self.root, ignore_errors=True)

    def probe(self):
        """The server's start time, or None while no connection can be made."""
        proc = subprocess.run([PROBE, f"host={self.sock} port={self.port} dbname=postgres "
                                      "user=kelm_admin connect_timeout=5"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        return proc.stdout.strip() if proc.returncode == 0 else None

    def postmaster_pid(self):
        try:
            with open(os.path.join(self.data, "postmaster.pid")) as f:
                return int(f.readline())
        except (OSError, ValueError):
            return None

    def test_startup_restart_and_cancel_with_the_real_server(self):
        manager = self.manager_in(os.path.join(self.root, "cwd"))
        manager.expect(READY_BUTTONS)
        self.assertIsNone(self.probe())

        manager.press(b"s")
        first_start = wait_until(self.probe, "the server to accept connections")
        first_pid = self.postmaster_pid()

        os.kill(first_pid, signal.SIGKILL)
        second_start = wait_until(lambda: (t := self.probe()) and t != first_start and t,
                                  "the server to come back")
        second_pid = self.postmaster_pid()
        self.assertNotEqual(second_pid, first_pid)

        manager.press(b"c")
        self.assertEqual(manager.wait(), 1)
        wait_until(lambda: not process_exists(second_pid), "the server to shut down")
        self.assertIsNone(self.probe())
        self.assertFalse(os.path.exists(os.path.join(self.data, "postmaster.pid")))
        control = subprocess.run([f"{BINDIR}/pg_controldata", self.data], stdout=subprocess.PIPE,
                                 env=dict(os.environ, LC_ALL="C"), check=True).stdout
        self.assertIn(b"Database cluster state:               shut down\n", control)


    def listening_addresses(self):
        """The local addresses that listen on the test's port, as ss shows them."""
        table = subprocess.run(["ss", "-ltnH"], stdout=subprocess.PIPE, check=True).stdout.decode()
        return {line.split()[3].rsplit(":", 1)[0] for line in table.splitlines()
                if line.split()[3].endswith(f":{self.port}")}

    def test_the_kits_cluster_from_another_folder_listening_on_loopback_only(self):
        # The cluster where kelmj-local keeps it for an installed kit.
        xdg = os.path.join(self.root, "xdg")
        kit_data = os.path.join(xdg, "kelm-kit", "cluster", "data")
        self.make_cluster(kit_data)
        self.addCleanup(subprocess.run, as_server([f"{BINDIR}/pg_ctl", "-D", kit_data, "-m",
                                                   "immediate", "-w", "stop"]),
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        manager = self.manager_in(os.path.join(self.root, "elsewhere", "inner"), XDG_DATA_HOME=xdg)
        manager.expect(READY_BUTTONS)
        manager.press(b"s")
        wait_until(self.probe, "the server to accept connections")
        self.assertEqual(os.path.realpath(self.server_data_folder()), os.path.realpath(kit_data))
        # ::1 where the machine has IPv6 on its loopback device.
        self.assertIn(self.listening_addresses(), ({"127.0.0.1"}, {"127.0.0.1", "[::1]"}))
        self.assertTrue(os.path.exists(os.path.join(kit_data, "brannock.log")))
        self.assertFalse(os.path.exists(os.path.join(self.data, "postmaster.pid")))
        manager.press(b"c")
        self.assertEqual(manager.wait(), 1)

    def server_data_folder(self):
        proc = subprocess.run([PROBE, f"host={self.sock} port={self.port} dbname=postgres "
                                      "user=kelm_admin connect_timeout=5", "SHOW data_directory"],
                              stdout=subprocess.PIPE, check=True)
        return proc.stdout.decode().strip()

    def test_a_data_folder_the_server_cannot_use_ends_in_a_message_not_a_loop(self):
        broken = os.path.join(self.root, "broken")
        os.mkdir(broken, 0o700)
        if ACCOUNT:
            shutil.chown(broken, ACCOUNT)
        manager = self.manager_in(os.path.join(self.root, "cwd"), PGDATA=broken)
        manager.expect(READY_BUTTONS)
        manager.press(b"s")
        box = manager.expect(b"[(O)K]", timeout=60)
        log = os.path.join(broken, "brannock.log")
        self.assertIn(f": {broken} ".encode(), box)
        self.assertIn(f" {log} ".encode(), box)
        # Each start leaves the server's one line of why in the log.
        with open(log, "rb") as f:
            lines = f.read().splitlines()
        self.assertEqual(len(lines), 3, lines)
        self.assertIn(b"| " + lines[-1] + b" ", box)
        manager.press(b"\r")
        # Startup may try again; nothing starts by itself.
        manager.expect(READY_BUTTONS)
        time.sleep(3)  # long enough for two more starts of a restart loop
        with open(log, "rb") as f:
            self.assertEqual(f.read().splitlines(), lines, "no start after the message")
        manager.press(b"c")
        self.assertEqual(manager.wait(), 1)

    def test_a_fixed_setting_and_startup_again_after_the_message(self):
        conf = os.path.join(self.data, "postgresql.conf")
        subprocess.run(as_server(["sh", "-c", f"echo 'shared_buffers = lots' >>{conf}"]), check=True)
        manager = self.manager_in(os.path.join(self.root, "cwd"))
        manager.expect(READY_BUTTONS)
        manager.press(b"s")
        box = manager.expect(b"[(O)K]", timeout=60)
        self.assertIn(b"shared_buffers", box)
        manager.press(b"\r")
        manager.expect(READY_BUTTONS)
        subprocess.run(as_server(["sed", "-i", "/^shared_buffers = lots$/d", conf]), check=True)
        manager.press(b"s")
        manager.expect(SUPERVISING_BUTTONS)
        wait_until(self.probe, "the server to accept connections")
        manager.press(b"c")
        self.assertEqual(manager.wait(), 1)

    def test_a_data_folder_another_server_runs_on_is_said_at_once(self):
        subprocess.run(as_server([f"{BINDIR}/pg_ctl", "-D", self.data, "-w", "-l",
                                  os.path.join(self.root, "other.log"), "start"]),
                       check=True, stdout=subprocess.DEVNULL)
        other = self.postmaster_pid()
        manager = self.manager_in(os.path.join(self.root, "cwd"))
        manager.expect(READY_BUTTONS)
        manager.press(b"s")
        box = manager.expect(b"[(O)K]", timeout=60)
        self.assertIn(f" ID {other})".encode(), box)
        with open(os.path.join(self.data, "brannock.log"), "rb") as f:
            self.assertEqual(f.read().count(b"lock file"), 1, "one start, not a crash loop")
        manager.press(b"\r")
        manager.expect(READY_BUTTONS)
        self.assertEqual(self.postmaster_pid(), other)
        self.assertTrue(self.probe())
        manager.press(b"c")
        self.assertEqual(manager.wait(), 1)


if __name__ == "__main__":
    unittest.main()
