"""cmake --install into a temporary prefix (and under DESTDIR): the files a
user and a C programmer expect, the client built with pkg-config alone and with
find_package alone, the man pages, the completion and the local-server command
of the installed kit."""

import gzip
import os
import random
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from installtest import (BUILD, CLIENT_OUTPUT, LIBDIR, UTF8, build_with_find_package,  # noqa: E402
                         build_with_pkg_config, libmerrow_used_by, must, run)

PAGES = ["man1/kelmj.1.gz", "man1/kelmj-local.1.gz", "man1/brannock.1.gz", "man3/merrow.3.gz"]


class InstalledTree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="kelm-install-")
        cls.prefix = os.path.join(cls.folder, "prefix")
        done = run(["cmake", "--install", BUILD, "--prefix", cls.prefix])
        if done.returncode != 0:
            raise AssertionError(done.stdout + done.stderr)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.prefix, *parts)

    def test_files_and_library_links(self):
        for name in ["bin/kelmj", "bin/kelmj-local", "bin/brannock"]:
            self.assertTrue(os.access(self.path(name), os.X_OK), name)
        for name in ["include/merrow.h", f"{LIBDIR}/pkgconfig/merrow.pc",
                     f"{LIBDIR}/cmake/merrow/merrow-config.cmake",
                     f"{LIBDIR}/cmake/merrow/merrow-config-version.cmake",
                     "share/applications/brannock.desktop",
                     "share/icons/hicolor/32x32/apps/brannock.png",
                     "share/icons/hicolor/scalable/apps/brannock.svg",
                     "share/bash-completion/completions/kelmj",
                     "share/bash-completion/completions/kelmj-local"]:
            self.assertTrue(os.path.isfile(self.path(name)), name)
        for page in PAGES:
            for language in ("", "ja"):
                self.assertTrue(os.path.isfile(self.path("share/man", language, page)), page)
        # The soname link for ld.so, the plain link for the linker.
        self.assertEqual(os.readlink(self.path(LIBDIR, "libmerrow.so")), "libmerrow.so.7")
        self.assertEqual(os.readlink(self.path(LIBDIR, "libmerrow.so.7")), "libmerrow.so.7.1.0")
        soname = must(self, ["objdump", "-p", self.path(LIBDIR, "libmerrow.so.7.1.0")]).stdout
        self.assertIn("SONAME               libmerrow.so.7", soname)
        # Packaging files stay out of a plain install.
        self.assertFalse(os.path.exists(self.path("share/doc")))

        version = must(self, [self.path("bin/kelmj"), "--version"]).stdout
        self.assertTrue(version.startswith("kelm (PostgreSQL) 7.1.2\n"), version)
        # One version everywhere: the program's, merrow.pc's and the man pages'.
        pc = must(self, ["pkg-config", "--modversion", "merrow"],
                  env={"PKG_CONFIG_PATH": self.path(LIBDIR, "pkgconfig")}).stdout
        self.assertEqual(pc, "7.1.2\n")
        for page in PAGES:
            for language in ("", "ja"):
                with open(self.path("share/man", language, page), "rb") as f:
                    source = gzip.decompress(f.read()).decode()
                self.assertIn('"kelm kit 7.1.2"', source.splitlines()[0])
                self.assertNotIn("@KELM_VERSION@", source)
        if shutil.which("desktop-file-validate"):
            must(self, ["desktop-file-validate", self.path("share/applications/brannock.desktop")])

    def test_installed_brannock_serves_the_kits_cluster_from_any_folder(self):
        # As from the menu: no PGDATA, no data folder beside the current one.
        # Opening, the manager removes the stale process-id file of the data
        # folder it serves: the kit's cluster of an installed kit.
        home = os.path.join(self.folder, "home")
        data = os.path.join(home, "xdg", "kelm-kit", "cluster", "data")
        runtime = os.path.join(home, "run")
        os.makedirs(data)
        os.makedirs(runtime, 0o700)
        child = os.fork()
        if child == 0:
            os._exit(0)
        os.waitpid(child, 0)
        with open(os.path.join(data, "postmaster.pid"), "w") as f:
            f.write(f"{child}\n{data}\n")
        env = {k: v for k, v in os.environ.items()
               if k not in ("PGDATA", "DISPLAY", "WAYLAND_DISPLAY", "KELM_LOCAL_DIR")}
        env.update(HOME=home, XDG_DATA_HOME=os.path.join(home, "xdg"), XDG_RUNTIME_DIR=runtime)
        done = subprocess.run([self.path("bin/brannock")], cwd=home, env=env,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
        self.assertEqual(done.returncode, 1, done.stderr)  # the end of input is Cancel
        self.assertFalse(os.path.exists(os.path.join(data, "postmaster.pid")))
        # Into a pipe in the system's charset.
        usage = subprocess.run([self.path("bin/brannock"), "--help"], capture_output=True,
                               stdin=subprocess.DEVNULL, timeout=60,
                               env=dict(os.environ, LC_ALL="C.UTF-8", KELM_SYSTEM_CHARSET=""))
        self.assertEqual(usage.returncode, 0)
        self.assertTrue(usage.stdout.startswith("使い方: brannock [-D DIR] [--help]\n".encode("utf-8")))

    def test_japanese_pages_render_without_blanks_inside_japanese(self):
        if not shutil.which("man"):
            self.skipTest("man-db is not installed")
        for page in PAGES:
            with self.subTest(page=page):
                shown = must(self, ["man", "-l", self.path("share/man/ja", page)],
                             env={"LC_ALL": "C.UTF-8", "MANWIDTH": "80", "MAN_KEEP_FORMATTING": ""})
                self.assertIn("kelm kit", shown.stdout)
                # No blank after 、 or 。, nor between two Japanese characters.
                japanese = "\u3000-\u30ff\u3400-\u9fff\uff00-\uffef"
                for line in shown.stdout.splitlines():
                    self.assertNotRegex(line, f"[{japanese}] [{japanese}]|[、。] ", line)

    def test_destdir_stages_under_the_final_prefix(self):
        staging = os.path.join(self.folder, "staging")
        must(self, ["cmake", "--install", BUILD, "--prefix", "/opt/kelm"],
             env={"DESTDIR": staging})
        self.assertTrue(os.path.isfile(os.path.join(staging, "opt/kelm/bin/kelmj")))
        with open(os.path.join(staging, f"opt/kelm/{LIBDIR}/pkgconfig/merrow.pc")) as pc:
            self.assertEqual(pc.readline(), "prefix=/opt/kelm\n")

    def test_client_built_with_pkg_config_only(self):
        env = {"PKG_CONFIG_PATH": self.path(LIBDIR, "pkgconfig")}
        program = os.path.join(self.folder, "client-pkg-config")
        build_with_pkg_config(self, program, env=env)
        # The installed library, not the build tree's.
        env["LD_LIBRARY_PATH"] = self.path(LIBDIR)
        self.assertEqual(libmerrow_used_by(self, program, env=env),
                         self.path(LIBDIR, "libmerrow.so.7.1.0"))
        self.assertEqual(must(self, [program], env=env).stdout, CLIENT_OUTPUT)

    def test_client_built_with_find_package_only(self):
        program = build_with_find_package(self, os.path.join(self.folder, "client-cmake"),
                                          f"-DCMAKE_PREFIX_PATH={self.prefix}")
        self.assertEqual(libmerrow_used_by(self, program), self.path(LIBDIR, "libmerrow.so.7.1.0"))
        self.assertEqual(must(self, [program]).stdout, CLIENT_OUTPUT)

    def test_man_pages_render_without_warnings(self):
        for page in PAGES:
            name = os.path.basename(page).split(".")[0]
            for language, heading in (("", "NAME"), ("ja", "名前")):
                with self.subTest(page=page, language=language):
                    done = run(["man", "--warnings", "-l", self.path("share/man", language, page)],
                               env=UTF8)
                    self.assertEqual((done.returncode, done.stderr), (0, ""))
                    self.assertIn(heading, done.stdout)
                    self.assertIn(name, done.stdout)

    def test_bash_completion_of_options(self):
        library = "/usr/share/bash-completion/bash_completion"
        if not os.path.exists(library):
            self.skipTest("bash-completion is not installed")
        completions = self.path("share/bash-completion/completions")
        cases = [
            (["kelmj", "-"], {"-c", "-f", "-U", "-X", "--help", "--version"}),
            (["kelmj", "-P", "format=h"], {"format=html"}),
            (["kelmj", "-P", "tup"], {"tuples_only"}),
            (["kelmj", "-X", "-f", os.path.join(self.folder, "prefix/sh")], {self.path("share")}),
            # After the first non-option argument nothing is an option.
            (["kelmj", "shop", "-"], set()),
            # kelmj-local: its own options first, then kelmj's, which it passes on.
            (["kelmj-local", "--"], {"--stop", "--help", "--version"}),
            (["kelmj-local", "-"], {"--stop", "-c", "-f", "-X"}),
            (["kelmj-local", "-X", "-P", "format=a"], {"format=aligned"}),
            # Long forms, and a long form's value after "=".
            (["kelmj", "--fi"], {"--file=", "--field-separator="}),
            (["kelmj", "--pset=format=h"], {"--pset=format=html"}),
            # After its first word kelmj-local offers kelmj's long forms, not its own.
            (["kelmj-local", "-X", "--st"], set()),
            (["kelmj-local", "-X", "--s"], {"--set=", "--single-transaction"}),
        ]
        for words, expected in cases:
            with self.subTest(words=words):
                line = " ".join(words)
                command = words[0]
                function = "_" + command.replace("-", "_")
                # Only the command's own file is read, as bash-completion does.
                done = must(self, ["bash", "-c", f"""
                    source {library}; source {completions}/{command}
                    COMP_WORDS=({line}); COMP_CWORD={len(words) - 1}
                    COMP_LINE='{line}'; COMP_POINT={len(line)}
                    {function} {command}; printf '%s\\n' "${{COMPREPLY[@]}}" """])
                offered = set(done.stdout.split())
                if expected:
                    self.assertTrue(expected <= offered, offered)
                else:
                    self.assertEqual(offered, set())

    def test_local_server_command_of_the_installed_kit(self):
        # Installed, it runs the kelmj beside it and keeps its cluster in the
        # user's data folder; nothing of the source tree is used.
        data_home = os.path.join(self.folder, "data-home")
        first = random.randint(40000, 49900)
        clean = {k: v for k, v in os.environ.items()
                 if k not in ("PGHOST", "PGPORT", "PGUSER", "PGDATABASE") and
                 not k.startswith("KELM_LOCAL") and k not in ("LANG", "LC_ALL", "LC_MESSAGES")}
        clean.update(XDG_DATA_HOME=data_home, KELM_LOCAL_PORTS=f"{first}-{first + 40}",
                     KELM_CONSOLE_CONVERSION="off")
        command = self.path("bin/kelmj-local")
        try:
            done = subprocess.run([command, "-X", "-A", "-t", "-c", "SELECT current_user"],
                                  env=clean, capture_output=True, text=True, timeout=240,
                                  start_new_session=True)
            me = must(self, ["id", "-un"]).stdout.strip()
            self.assertEqual((done.returncode, done.stdout), (0, me + "\n"), done.stderr)
            # Said once, when the cluster is made: it is not a source folder's.
            self.assertIn("a cluster made from a source folder (its local/) is another one",
                          done.stderr)
            self.assertTrue(os.path.exists(os.path.join(data_home, "kelm-kit", "cluster", "data")))
        finally:
            subprocess.run([command, "--stop"], env=clean, capture_output=True, timeout=120)
            cluster = os.path.realpath(os.path.join(data_home, "kelm-kit", "cluster"))
            shutil.rmtree(cluster, ignore_errors=True)


if __name__ == "__main__":
    unittest.main(verbosity=2)
