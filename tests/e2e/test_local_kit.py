"""The README's first command: the kit's own cluster is created on first use,
started, reached by kelmj, and safe by default; on a shared machine it finds a
free port, says why a start failed and recovers on the next run."""

import os
import random
import re
import shutil
import socket
import stat
import subprocess
import tempfile
import unittest

from kelmtest import KELMJ, base_env, main, make_locales

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(TOP, "scripts", "kelmj-local.sh")
# A ja_JP.UTF-8 locale that the machine may lack, made for the module.
LOCALES = None


def setUpModule():
    global LOCALES
    LOCALES = make_locales({"ja_JP.UTF-8": "UTF-8"})


def tearDownModule():
    if LOCALES:
        shutil.rmtree(LOCALES, ignore_errors=True)


def occupy(port):
    """Another program listening on the port of 127.0.0.1."""
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", port))
    listener.listen()
    return listener


class LocalKit(unittest.TestCase):
    def setUp(self):
        self.folders = []
        # Below the kernel's range for the local ends of connections, which may
        # hold any port of it for a moment.
        self.port = str(random.randint(20000, 32000))
        self.folder = self.new_folder()
        self.env = self.kit_env(self.folder, KELM_LOCAL_PORT=self.port)
        self.me = subprocess.run(["id", "-un"], capture_output=True, text=True).stdout.strip()

    def new_folder(self):
        folder = tempfile.mkdtemp(prefix="kelm-kit-")
        self.folders.append(folder)
        return folder

    def kit_env(self, folder, **extra):
        env = base_env(KELM_LOCAL_DIR=folder, KELM_LOCAL_NO_BUILD="1", KELM_LOCAL_KELMJ=KELMJ,
                       **extra)
        for name in ("PGHOST", "PGPORT", "PGUSER", "PGDATABASE", "KELM_LOCAL_PORT", "LANG",
                     "LC_ALL", "LC_MESSAGES", "LANGUAGE", "LOCPATH"):
            if name not in extra:
                env.pop(name, None)
        return env

    def tearDown(self):
        for folder in self.folders:
            subprocess.run([SCRIPT, "--stop"], env=self.kit_env(folder), capture_output=True)
            cluster = os.path.realpath(os.path.join(folder, "cluster"))
            shutil.rmtree(cluster, ignore_errors=True)
            shutil.rmtree(folder, ignore_errors=True)

    def kit(self, *args, stdin=b"", env=None):
        return subprocess.run([SCRIPT, *args], input=stdin, capture_output=True,
                              env=env or self.env, timeout=240, start_new_session=True)

    def where(self, env):
        """(database, port) that the command's kelmj reaches."""
        run = self.kit("-X", "-A", "-t", "-c",
                       "SELECT current_database() || ' ' || current_setting('port')", env=env)
        self.assertEqual(run.returncode, 0, run.stderr)
        database, port = run.stdout.decode().split()
        return database, int(port)

    def test_help_and_version_answer_without_a_server(self):
        # Anywhere among kelmj's options, but not as an option's value.
        cases = [(["--help"], "help"), (["-X", "-d", "x", "--help"], "help"), (["-?"], "help"),
                 (["-X", "--version"], "version"), (["-V"], "version"),
                 (["-c", "--help", "--version"], "version")]
        with open(SCRIPT) as f:
            variables = set(re.findall(r"\$\{(KELM_[A-Z_]+)", f.read())) | {"KELM_APT_WAIT"}
        with open(os.path.join(TOP, "README.md")) as f:
            readme = f.read()
        for args, answer in cases:
            with self.subTest(args=args):
                done = self.kit(*args)
                self.assertEqual((done.returncode, done.stderr), (0, b""))
                out = done.stdout.decode()
                if answer == "help":
                    self.assertIn("--stop", out)
                    self.assertTrue(out.rstrip().endswith("kelmj's own options: kelmj --help"))
                    for name in variables:
                        self.assertIn(name, out)
                else:
                    self.assertTrue(out.startswith("kelm (PostgreSQL) "), out)
                self.assertFalse(os.path.exists(os.path.join(self.folder, "cluster")))
        # The README documents every variable of the command.
        for name in variables:
            self.assertIn(f"`{name}`", readme)

    def test_first_use_creates_starts_and_connects(self):
        me = self.me
        first = self.kit("-X", "-A", "-t", "-c", "SELECT current_user")
        self.assertEqual(first.returncode, 0, first.stderr)
        self.assertTrue(first.stdout.endswith(me.encode() + b"\n"), first.stdout)
        # Second use: the same cluster, already running.
        again = self.kit("-X", "-A", "-t", "-c", "SELECT current_database()")
        self.assertEqual((again.stdout, again.returncode), (me.encode() + b"\n", 0))

        cluster = os.path.realpath(os.path.join(self.folder, "cluster"))
        socket = os.path.join(cluster, "socket")
        self.assertEqual(stat.S_IMODE(os.stat(socket).st_mode), 0o700)
        hba = subprocess.run(["cat", os.path.join(cluster, "data", "pg_hba.conf")],
                             capture_output=True, text=True).stdout
        rules = [line.split() for line in hba.splitlines()
                 if line.strip() and not line.lstrip().startswith("#")]
        self.assertTrue(rules)
        for rule in rules:
            self.assertNotIn("trust", rule)
        self.assertIn("peer", [r[-1] for r in rules if r[0] == "local"])
        self.assertEqual({r[-1] for r in rules if r[0] == "host"}, {"scram-sha-256"})

        # TCP on loopback wants a password; without one there is no way in.
        tcp = subprocess.run([KELMJ, "-h", "127.0.0.1", "-p", self.port, "-U", me, "-X",
                              "-c", "SELECT 1"], input=b"", capture_output=True,
                             env=self.env, timeout=60, start_new_session=True)
        self.assertEqual(tcp.returncode, 2)
        self.assertIn(b"no password supplied", tcp.stderr)

    def test_two_clusters_run_at_once_on_free_ports(self):
        # No port named: each cluster takes the first free one of the range, and
        # a port someone else listens on is passed over.
        first_port = random.randint(20000, 32000)
        ports = f"{first_port}-{first_port + 40}"
        with occupy(first_port):
            one = self.kit_env(self.new_folder(), KELM_LOCAL_PORTS=ports)
            two = self.kit_env(self.new_folder(), KELM_LOCAL_PORTS=ports)
            db_one, port_one = self.where(one)
            db_two, port_two = self.where(two)
        self.assertEqual((db_one, db_two), (self.me, self.me))
        self.assertNotEqual(port_one, port_two)
        self.assertTrue(first_port < port_one <= first_port + 40)
        self.assertTrue(first_port < port_two <= first_port + 40)
        # Both still run, each on the port it keeps.
        self.assertEqual(self.where(one)[1], port_one)
        self.assertEqual(self.where(two)[1], port_two)

        # Stopped, and its kept port taken meanwhile: the next run moves it.
        self.assertEqual(self.kit("--stop", env=one).returncode, 0)
        with occupy(port_one):
            moved = self.kit("-X", "-A", "-t", "-c", "SELECT current_setting('port')", env=one)
        self.assertEqual(moved.returncode, 0, moved.stderr)
        self.assertNotIn(int(moved.stdout), (port_one, port_two))
        self.assertIn(f"port {port_one} is taken".encode(), moved.stderr)

    def test_failed_start_says_why_and_the_next_run_recovers(self):
        with occupy(int(self.port)):
            failed = self.kit("-X", "-c", "SELECT 1")
        self.assertEqual(failed.returncode, 1)
        self.assertIn(f"port {self.port} on 127.0.0.1 is already in use".encode(), failed.stderr)
        self.assertIn(b"Address already in use", failed.stderr)
        self.assertNotIn(b"Examine the log output", failed.stderr)
        log = os.path.join(os.path.realpath(os.path.join(self.folder, "cluster")), "server.log")
        self.assertIn(f"its log is {log}".encode(), failed.stderr)
        self.assertTrue(os.path.exists(log))
        # The port is free again: the same command starts the server and makes
        # the user's database that the failed run never reached.
        self.assertEqual(self.where(self.env), (self.me, int(self.port)))
        # Without KELM_LOCAL_PORT the cluster keeps the port it was given.
        self.assertEqual(self.where(self.kit_env(self.folder))[1], int(self.port))

    def test_messages_in_the_locales_language(self):
        # The command's own lines follow the locale's language; cmake's and the
        # server's programs keep theirs.
        for lang, usage, creating, starting in [
                ("C.UTF-8", "opens kelmj on the kit's own PostgreSQL server",
                 "creating the kit's cluster in", "starting the kit's server on port"),
                ("ja_JP.UTF-8", "キット専用の PostgreSQL サーバで kelmj を開きます",
                 "キットのクラスタを", "キットのサーバをポート")]:
            with self.subTest(lang=lang):
                env = self.kit_env(self.new_folder(), KELM_LOCAL_PORT=self.port, LANG=lang)
                done = self.kit("--help", env=env)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertIn(usage, done.stdout.decode())
                try:
                    done = self.kit("-X", "-c", "SELECT 1", env=env)
                finally:
                    self.assertEqual(self.kit("--stop", env=env).returncode, 0)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertIn(creating, done.stderr.decode())
                self.assertIn(starting, done.stderr.decode())

    @unittest.skipUnless(os.path.exists("/usr/share/i18n/locales/ja_JP"), "no ja_JP locale source")
    def test_a_new_cluster_speaks_the_users_language(self):
        # Under a Japanese locale the server's own messages are Japanese; under
        # C.UTF-8 they stay English.
        self.assertTrue(LOCALES and os.path.isdir(os.path.join(LOCALES, "ja_JP.UTF-8")))
        for lang, text in [("ja_JP.UTF-8", "0 による除算が行われました"), ("C.UTF-8", "division by zero")]:
            with self.subTest(lang=lang):
                env = self.kit_env(self.new_folder(), KELM_LOCAL_PORT=self.port, LANG=lang,
                                   LOCPATH=LOCALES)
                try:
                    done = self.kit("-X", "-c", "SELECT 1/0", env=env)
                finally:
                    self.assertEqual(self.kit("--stop", env=env).returncode, 0)
                self.assertEqual(done.returncode, 1, done.stderr)
                # kelmj's standard error speaks the tests' Shift_JIS.
                self.assertIn(text.encode("cp932"), done.stderr)

    def test_a_broken_setting_shows_the_servers_lines(self):
        self.assertEqual(self.where(self.env)[0], self.me)
        self.assertEqual(self.kit("--stop").returncode, 0)
        cluster = os.path.realpath(os.path.join(self.folder, "cluster"))
        with open(os.path.join(cluster, "data", "postgresql.conf"), "a") as f:
            f.write("shared_buffers = lots\n")
        failed = self.kit("-X", "-c", "SELECT 1")
        self.assertEqual(failed.returncode, 1)
        err = failed.stderr.decode()
        self.assertIn("the kit's server could not start.", err)
        self.assertRegex(err, r'  server: LOG: .*"shared_buffers".*\n')
        self.assertRegex(err, r'  server: FATAL: .*contains errors')
        self.assertIn("its log is " + os.path.join(cluster, "server.log"), err)

    def test_run_stopped_after_initdb_is_mended(self):
        # A cluster whose settings were never written (the run ended right
        # after initdb): the next run writes them and goes on.
        self.assertEqual(self.where(self.env)[0], self.me)
        self.assertEqual(self.kit("--stop").returncode, 0)
        conf = os.path.join(os.path.realpath(os.path.join(self.folder, "cluster")),
                            "data", "postgresql.conf")
        with open(conf) as f:
            lines = f.readlines()
        with open(conf, "w") as f:
            f.writelines(line for line in lines
                         if not line.startswith(("listen_addresses", "unix_socket", "port")))
        self.assertEqual(self.where(self.env), (self.me, int(self.port)))
        with open(conf) as f:
            self.assertIn("listen_addresses = '127.0.0.1'\n", f.read())


if __name__ == "__main__":
    main()
