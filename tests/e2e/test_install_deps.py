"""The package check behind the two commands, run as an ordinary account: with
everything present it calls nobody; what is missing is installed through sudo
(waiting while another apt holds its lock), or, without sudo, named with the
command that installs it. dpkg-query and sudo are stand-ins on a PATH that holds
nothing else; the account is real (under root the tests' server account)."""

import os
import shutil
import stat
import subprocess
import tempfile
import unittest

from kelmtest import main

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(TOP, "scripts", "install-deps.sh")
ACCOUNT = os.environ.get("KELM_TEST_SERVER_ACCOUNT", "")

# dpkg-query that knows every package as installed except those in $MISSING,
# and those in $HALF as left half-configured by an earlier run.
DPKG_QUERY = """#!/bin/sh
eval "package=\\${$#}"
case " $MISSING " in
  *" $package "*) exit 1 ;;
esac
case " $HALF " in
  *" $package "*) printf 'install ok half-configured'; exit 0 ;;
esac
printf 'install ok installed'
"""

# sudo that writes its command line to $CALLS; while $LOCKED exists it fails
# once as apt-get does when another apt holds the lock, and removes it. Asked
# whether the account may use it (-n true, -v), it says yes unless $REFUSE is
# set, and then refuses as sudo does an account outside the sudoers file.
SUDO = """#!/bin/sh
case $1 in
  -n | -v)
    [ -z "$REFUSE" ] && exit 0
    [ "$1" = -v ] && echo "$(id -un) is not in the sudoers file." >&2
    exit 1 ;;
esac
echo "$*" >> "$CALLS"
if [ -e "$LOCKED" ]; then
  rm -f "$LOCKED"
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 1 (apt-get)" >&2
  exit 100
fi
exit 0
"""


class InstallDeps(unittest.TestCase):
    def setUp(self):
        if os.getuid() == 0 and not ACCOUNT:
            self.skipTest("root without an unprivileged account")
        self.folder = tempfile.mkdtemp(prefix="kelm-deps-")
        os.chmod(self.folder, 0o755)
        self.bin = os.path.join(self.folder, "bin")
        os.mkdir(self.bin)
        for tool in ("bash", "id", "env", "grep", "mktemp", "rm", "sleep", "sed", "cat", "locale",
                     "iconv", "dirname"):
            os.symlink(shutil.which(tool), os.path.join(self.bin, tool))
        self.write(os.path.join(self.bin, "dpkg-query"), DPKG_QUERY)
        self.calls = os.path.join(self.folder, "calls")
        self.locked = os.path.join(self.folder, "locked")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def write(self, path, text, mode=0o755):
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, mode)

    def install_deps(self, set_name, missing="", sudo=False, locked=False, half="", refuse="",
                     lang=""):
        if sudo:
            self.write(os.path.join(self.bin, "sudo"), SUDO)
        if locked:
            self.write(self.locked, "", 0o666)
        self.write(self.calls, "", 0o666)
        os.chmod(self.folder, 0o777)
        env = {"PATH": self.bin, "MISSING": missing, "HALF": half, "CALLS": self.calls,
               "LOCKED": self.locked, "HOME": self.folder, "TMPDIR": self.folder,
               "REFUSE": refuse}
        if lang:
            env["LANG"] = lang
        command = [SCRIPT, set_name]
        if os.getuid() == 0:
            command = [shutil.which("runuser"), "-u", ACCOUNT, "--", "/usr/bin/env", "-i",
                       *[f"{k}={v}" for k, v in env.items()], *command]
        done = subprocess.run(command, env=env, capture_output=True, text=True, timeout=120)
        with open(self.calls) as f:
            return done, f.read().splitlines()

    def test_nothing_missing_calls_nobody(self):
        for set_name in ("build", "package", "test"):
            with self.subTest(set_name=set_name):
                done, calls = self.install_deps(set_name, sudo=True)
                self.assertEqual((done.returncode, done.stdout, done.stderr, calls),
                                 (0, "", "", []))

    def test_the_build_set_leaves_the_test_packages_out(self):
        # What only the tests need is not checked by the first command.
        for package in ("clang", "llvm", "lintian", "xvfb", "libwxgtk3.2-dev", "man-db",
                        "libgtest-dev"):
            with self.subTest(package=package):
                done, calls = self.install_deps("build", missing=package)
                self.assertEqual((done.returncode, done.stderr), (0, ""))
                done, calls = self.install_deps("test", missing=package)
                self.assertEqual(done.returncode, 1)
                self.assertIn(package, done.stderr)

    def test_missing_without_sudo_names_the_packages_and_how(self):
        done, calls = self.install_deps("build", missing="libreadline-dev cmake")
        self.assertEqual(done.returncode, 1)
        self.assertIn("these packages are missing: cmake libreadline-dev", done.stderr)
        self.assertIn("sudo is not installed; as root, run:", done.stderr)
        self.assertIn("apt-get install --no-install-recommends cmake libreadline-dev",
                      done.stderr)
        self.assertNotIn("command not found", done.stderr)

    def test_sudo_that_refuses_the_account_hands_the_line_over(self):
        # The administrator's line, in the locale's language, and nothing run.
        cases = [("", "sudo refuses this account; as root (or ask an administrator), run:",
                  "these packages are missing: cmake"),
                 ("ja_JP.UTF-8", "sudo がこのアカウントを受け付けません。",
                  "次のパッケージがありません: cmake")]
        for lang, refusal, missing in cases:
            with self.subTest(lang=lang):
                done, calls = self.install_deps("build", missing="cmake", sudo=True,
                                                refuse="1", lang=lang)
                self.assertEqual((done.returncode, calls), (1, []), done.stderr)
                self.assertIn(missing, done.stderr)
                self.assertIn(refusal, done.stderr)
                self.assertIn("is not in the sudoers file", done.stderr)
                self.assertIn("    apt-get update && apt-get install --no-install-recommends cmake\n",
                              done.stderr)

    def test_a_half_configured_package_is_finished_first(self):
        done, calls = self.install_deps("build", half="postgresql")
        self.assertEqual(done.returncode, 1)
        self.assertIn("these packages are missing: postgresql", done.stderr)
        self.assertIn("    dpkg --configure -a\n", done.stderr)
        done, calls = self.install_deps("build", half="postgresql", sudo=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(calls[0], "env DEBIAN_FRONTEND=noninteractive dpkg --configure -a")
        self.assertTrue(calls[-1].endswith("install -y --no-install-recommends postgresql"), calls)

    def test_missing_with_sudo_installs_after_another_apt_ends(self):
        done, calls = self.install_deps("build", missing="cmake", sudo=True, locked=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("another apt or dpkg is running; waiting for it", done.stderr)
        apt = "env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=10 -qq"
        self.assertEqual(calls, [f"{apt} update", f"{apt} update",
                                 f"{apt} install -y --no-install-recommends cmake"])


if __name__ == "__main__":
    main()
