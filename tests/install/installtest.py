"""Shared helpers of the install tests: the source and build folders, running
commands, and the small C client built the two ways a user builds it."""

import os
import subprocess

SOURCE = os.environ["KELM_SOURCE_DIR"]
BUILD = os.environ["KELM_BUILD_DIR"]
# The library folder below the prefix, as the build configured it.
LIBDIR = os.environ.get("KELM_INSTALL_LIBDIR", "lib")
HERE = os.path.dirname(os.path.abspath(__file__))
CLIENT = os.path.join(HERE, "client.c")
# What the client prints against the test cluster's database.
CLIENT_OUTPUT = os.environ.get("PGDATABASE", "kelmtest") + " 42 installed\n"
# Rendering Japanese pages needs a UTF-8 locale; C.UTF-8 is always there.
UTF8 = {"LC_ALL": "C.UTF-8", "MANWIDTH": "80"}


def run(argv, env=None, timeout=300, **kw):
    """Runs a command; returns the finished process with text output."""
    full = dict(os.environ)
    full.update(env or {})
    return subprocess.run(argv, env=full, capture_output=True, text=True,
                          timeout=timeout, start_new_session=True, **kw)


def must(test, argv, **kw):
    done = run(argv, **kw)
    test.assertEqual(done.returncode, 0,
                     f"{' '.join(argv)}\n{done.stdout}\n{done.stderr}")
    return done


def build_with_pkg_config(test, output, env=None):
    """cc client.c $(pkg-config --cflags --libs merrow): nothing else."""
    flags = must(test, ["pkg-config", "--cflags", "--libs", "merrow"], env=env).stdout.split()
    must(test, ["cc", CLIENT, *flags, "-o", output], env=env)


def build_with_find_package(test, folder, *cmake_options, env=None):
    """A CMake project with find_package(merrow) and the target merrow::merrow."""
    must(test, ["cmake", "-S", os.path.join(HERE, "find_package"), "-B", folder,
                *cmake_options], env=env)
    must(test, ["cmake", "--build", folder], env=env)
    return os.path.join(folder, "client")


def libmerrow_used_by(test, program, env=None):
    """The file ld.so loads as libmerrow.so.7 for the program."""
    for line in must(test, ["ldd", program], env=env).stdout.splitlines():
        if line.strip().startswith("libmerrow.so.7"):
            return os.path.realpath(line.split("=>")[1].split("(")[0].strip())
    test.fail(f"{program} does not load libmerrow.so.7")
    return None
