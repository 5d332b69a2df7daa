"""The README's first command: the kit's own cluster is created on first use,
started, reached by kelmj, and safe by default."""

import os
import random
import shutil
import stat
import subprocess
import tempfile
import unittest

from kelmtest import KELMJ, base_env, main

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(TOP, "scripts", "kelmj-local.sh")


class LocalKit(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="kelm-kit-")
        self.port = str(random.randint(40000, 49999))
        self.env = base_env(KELM_LOCAL_DIR=self.folder, KELM_LOCAL_PORT=self.port,
                            KELM_LOCAL_NO_BUILD="1", KELM_LOCAL_KELMJ=KELMJ)
        for name in ("PGHOST", "PGPORT", "PGUSER", "PGDATABASE"):
            self.env.pop(name, None)

    def tearDown(self):
        subprocess.run([SCRIPT, "--stop"], env=self.env, capture_output=True)
        cluster = os.path.realpath(os.path.join(self.folder, "cluster"))
        shutil.rmtree(cluster, ignore_errors=True)
        shutil.rmtree(self.folder, ignore_errors=True)

    def kit(self, *args, stdin=b""):
        return subprocess.run([SCRIPT, *args], input=stdin, capture_output=True,
                              env=self.env, timeout=240, start_new_session=True)

    def test_first_use_creates_starts_and_connects(self):
        me = subprocess.run(["id", "-un"], capture_output=True, text=True).stdout.strip()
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


if __name__ == "__main__":
    main()
