"""cpack -G DEB: the packages kelm-kit, libmerrow7 and libmerrow-dev pass
lintian without errors, install with dpkg on this machine, work from the
installed files, and leave nothing behind once removed. Needs root; the
packages are removed whatever happens, and the test leaves alone a kit that
was installed before it ran. It installs only when KELM_TEST_MACHINE=1 asks
for tests that change the machine (scripts/test.sh and CI set it)."""

import os
import signal
import subprocess
import sys
import tempfile
import time
import shutil
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from installtest import (BUILD, CLIENT_OUTPUT, LIBDIR, build_with_find_package,  # noqa: E402
                         build_with_pkg_config, libmerrow_used_by, must, run)

PACKAGES = ["kelm-kit", "libmerrow7", "libmerrow-dev"]
VERSION = "7.1.2-1"


def installed(package):
    done = run(["dpkg-query", "-W", "-f=${Status}", package])
    return done.returncode == 0 and "installed" in done.stdout.split()


def dpkg(*arguments):
    """dpkg, waiting while another installer holds its lock."""
    deadline = time.monotonic() + 600
    while True:
        done = run(["dpkg", *arguments], timeout=600)
        if done.returncode == 0 or "lock" not in done.stderr or time.monotonic() > deadline:
            return done
        time.sleep(3)


def remove_packages():
    dpkg("--purge", *PACKAGES)


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="kelm-deb-")
        done = run(["cpack", "--config", os.path.join(BUILD, "CPackConfig.cmake"),
                    "-B", cls.folder], timeout=600)
        if done.returncode != 0:
            raise AssertionError(done.stdout + done.stderr)
        cls.debs = {package: os.path.join(cls.folder, f"{package}_{VERSION}_amd64.deb")
                    for package in PACKAGES}
        arch = run(["dpkg", "--print-architecture"]).stdout.strip()
        cls.debs = {p: path.replace("_amd64.deb", f"_{arch}.deb") for p, path in cls.debs.items()}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def field(self, package, name):
        return must(self, ["dpkg-deb", "-f", self.debs[package], name]).stdout.strip()

    def test_control_fields(self):
        for package in PACKAGES:
            self.assertEqual(self.field(package, "Version"), VERSION)
        # Dependencies come from the libraries the files link.
        self.assertIn("libpq5", self.field("kelm-kit", "Depends"))
        self.assertIn("libreadline8", self.field("kelm-kit", "Depends"))
        self.assertIn("fonts-ipafont-gothic | fonts-japanese-gothic",
                      self.field("kelm-kit", "Depends"))
        # kelmj carries the statically linked C++ run-time of the gcc source package.
        self.assertRegex(self.field("kelm-kit", "Built-Using"), r"^gcc-\d+ \(= [^)]+\)$")
        for package in ("libmerrow7", "libmerrow-dev"):
            self.assertEqual(self.field(package, "Built-Using"), "")
        self.assertIn("libpq5", self.field("libmerrow7", "Depends"))
        self.assertIn(f"libmerrow7 (= {VERSION})", self.field("libmerrow-dev", "Depends"))
        self.assertIn("libpq-dev", self.field("libmerrow-dev", "Depends"))
        shlibs = must(self, ["dpkg-deb", "--info", self.debs["libmerrow7"], "shlibs"]).stdout
        self.assertEqual(shlibs.strip(), f"libmerrow 7 libmerrow7 (>= {VERSION})")
        # Development files only in the development package.
        library = must(self, ["dpkg-deb", "-c", self.debs["libmerrow7"]]).stdout
        self.assertIn("libmerrow.so.7", library)
        self.assertNotIn("libmerrow.so ", library)
        self.assertNotIn("merrow.h", library)

    def test_lintian_reports_no_errors(self):
        if not shutil.which("lintian"):
            self.skipTest("lintian is not installed")
        done = run(["lintian", "--fail-on", "error", "--tag-display-limit", "0",
                    *self.debs.values()], timeout=600)
        print(done.stdout, end="")
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

    def test_install_use_and_remove(self):
        if os.environ.get("KELM_TEST_MACHINE") != "1":
            print("skipped: installing the packages changes this machine; "
                  "KELM_TEST_MACHINE=1 (scripts/test.sh sets it) allows it")
            self.skipTest("machine-changing tests not asked for")
        if os.geteuid() != 0:
            print("skipped: installing the packages with dpkg needs root")
            self.skipTest("needs root")
        already = [p for p in PACKAGES if installed(p)]
        if already:
            print(f"skipped: {' '.join(already)} installed on this machine; left alone")
            self.skipTest("kit already installed")
        # Removed on any way out, an interrupt or ctest's timeout included.
        previous = signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
        try:
            done = dpkg("-i", *self.debs.values())
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            files = []
            for package in PACKAGES:
                self.assertTrue(installed(package), package)
                listed = must(self, ["dpkg-query", "-L", package]).stdout.split("\n")
                files += [f for f in listed if os.path.isfile(f) or os.path.islink(f)]
            self.assertIn("/usr/bin/kelmj", files)

            version = must(self, ["/usr/bin/kelmj", "--version"]).stdout
            self.assertTrue(version.startswith("kelm (PostgreSQL) 7.1.2\n"), version)
            # The client against the installed files only: no search paths given.
            env = {"PKG_CONFIG_PATH": "", "LD_LIBRARY_PATH": ""}
            program = os.path.join(self.folder, "client-pkg-config")
            build_with_pkg_config(self, program, env=env)
            self.assertEqual(libmerrow_used_by(self, program, env=env),
                             os.path.realpath(f"/usr/{LIBDIR}/libmerrow.so.7"))
            self.assertEqual(must(self, [program], env=env).stdout, CLIENT_OUTPUT)
            program = build_with_find_package(self, os.path.join(self.folder, "client-cmake"),
                                              env=env)
            self.assertEqual(must(self, [program], env=env).stdout, CLIENT_OUTPUT)
        finally:
            remove_packages()
            signal.signal(signal.SIGTERM, previous)
        for package in PACKAGES:
            self.assertFalse(installed(package), package)
        self.assertEqual([f for f in files if os.path.lexists(f)], [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
