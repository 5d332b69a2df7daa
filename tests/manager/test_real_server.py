"""brannock with the real PostgreSQL server programs: Startup brings up a server
on ../data that a libpq client reaches, a killed postmaster comes back, Cancel
stops it cleanly. The manager runs its text front under a pseudo-terminal, as
the unprivileged server account when the tests run as root."""

import os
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
        subprocess.run(as_server([f"{BINDIR}/initdb", "-D", self.data, "-U", "kelm_admin",
                                  "--auth-local=trust", "--auth-host=reject", "--locale=C"]),
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        # "-i" opens TCP on every address (it outranks listen_addresses here), so
        # every TCP connection is refused; the test reaches the server by socket.
        conf = (f"listen_addresses = '127.0.0.1'\nport = {self.port}\n"
                f"unix_socket_directories = '{self.sock}'\nfsync = off\n")
        subprocess.run(as_server(["sh", "-c", f"cat >>{self.data}/postgresql.conf"]),
                       input=conf.encode(), check=True)
        subprocess.run(as_server(["sh", "-c", f"echo 'host all all all reject' >{self.data}/pg_hba.conf; "
                                  f"echo 'local all all trust' >>{self.data}/pg_hba.conf"]), check=True)
        self.addCleanup(self.stop_leftovers)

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
        # A copy the server account can run wherever the build folder is; the
        # server's programs are found the manager's way: PATH, then pg_config.
        brannock = os.path.join(self.root, "brannock")
        shutil.copy(os.environ["BRANNOCK"], brannock)
        os.chmod(brannock, 0o755)
        env = manager_env(os.environ["PATH"], os.path.join(self.root, "run"))
        manager = PtyManager(os.path.join(self.root, "cwd"), env, argv=as_server([brannock]))
        self.addCleanup(manager.kill)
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


if __name__ == "__main__":
    unittest.main()
