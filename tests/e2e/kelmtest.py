"""Shared helpers of the end-to-end tests: run the real kelmj against the test
cluster, through pipes or under a pseudo-terminal, and compare bytes."""

import fcntl
import difflib
import os
import pty
import random
import shutil
import socket
import select
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unittest

# The binary under test: the build's (ctest sets KELMJ), else the kelmj on PATH,
# looked up here since the tests start it by its path.
KELMJ = os.environ.get("KELMJ") or shutil.which("kelmj") or "kelmj"
HOST = os.environ.get("PGHOST", "")
PORT = os.environ.get("PGPORT", "")
USER = os.environ.get("PGUSER", "")
DB = os.environ.get("PGDATABASE", "kelmtest")


def sjis(text):
    """The Shift_JIS bytes of a text, as kelmj writes them."""
    return text.encode("cp932")


def connect_args(db=None, user=None):
    """The options that reach the test cluster without asking anything."""
    return ["-h", HOST, "-p", PORT, "-d", db or DB, "-U", user or USER]


def base_env(**extra):
    """The environment of a run. Unless the test chooses a locale, the system
    speaks Shift_JIS, as the kit's own tests assume, whatever the locale of the
    developer who runs them."""
    env = dict(os.environ)
    env["KELM_CONSOLE_CONVERSION"] = "off"
    env.pop("PAGER", None)
    if "LC_ALL" not in extra:
        env["KELM_SYSTEM_CHARSET"] = "CP932"
    env.update(extra)
    return env


def run(args, stdin=b"", env=None, timeout=60, connect=True):
    """Runs kelmj with pipes for its standard streams; returns (out, err, code).
    It runs in a session of its own, without a controlling terminal, so that a
    password question never waits on the developer's keyboard."""
    argv = [KELMJ] + (connect_args() if connect else []) + list(args)
    proc = subprocess.run(argv, input=stdin, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, env=env or base_env(),
                          timeout=timeout, start_new_session=True)
    return proc.stdout, proc.stderr, proc.returncode


def sql(statement, *options, **kw):
    """Runs one statement with -c and -X; returns (out, err, code)."""
    return run(["-X", *options, "-c", statement], **kw)


def own_database(test_class, name):
    """Creates the database for a test class; it is dropped after the class."""
    _, err, code = sql(f"CREATE DATABASE {name}")
    if code != 0:
        raise RuntimeError(err.decode("cp932", "replace"))
    test_class.addClassCleanup(sql, f"DROP DATABASE {name}")


def command_in(db, command, *options, stdin=b""):
    """One backslash command (or, with None, a script on stdin) in the database db."""
    args = connect_args(db=db) + ["-X", *options]
    if command is not None:
        args += ["-c", sjis(command)]
    return run(args, stdin=stdin, connect=False)


def sjis_lines(*lines):
    """The lines as Shift_JIS text, each ending in a newline."""
    return b"".join(sjis(line) + b"\n" for line in lines)


class PtySession:
    """kelmj under a pseudo-terminal: read what it shows, type into it."""

    def __init__(self, args, env=None, connect=True, size=None):
        argv = [KELMJ] + (connect_args() if connect else []) + list(args)
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                if size:  # (rows, columns) of the window, as a terminal reports it
                    fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", *size, 0, 0))
                os.execve(argv[0], argv, env or base_env(TERM="dumb", PAGER="cat"))
            finally:
                os._exit(127)
        self.buffer = b""

    def read_until(self, marker, timeout=20):
        """Reads until marker (bytes) appears; returns everything read so far."""
        deadline = time.monotonic() + timeout
        while marker not in self.buffer:
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise AssertionError(f"{marker!r} not seen; got {self.buffer!r}")
            ready, _, _ = select.select([self.fd], [], [], remaining)
            if ready:
                try:
                    chunk = os.read(self.fd, 4096)
                except OSError:
                    chunk = b""
                if not chunk:
                    raise AssertionError(f"{marker!r} not seen before EOF; got {self.buffer!r}")
                self.buffer += chunk
        return self.buffer

    def send(self, data):
        os.write(self.fd, data)

    def finish(self, timeout=20):
        """Waits for the process; returns (all output, exit code)."""
        deadline = time.monotonic() + timeout
        while True:
            ready, _, _ = select.select([self.fd], [], [], 0.1)
            if ready:
                try:
                    chunk = os.read(self.fd, 4096)
                except OSError:
                    chunk = b""
                if chunk:
                    self.buffer += chunk
                    continue
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                os.close(self.fd)
                return self.buffer, os.waitstatus_to_exitcode(status)
            if time.monotonic() > deadline:
                os.kill(self.pid, 9)
                raise AssertionError(f"kelmj did not end; got {self.buffer!r}")


def run_on_terminal(args, env=None, timeout=60, connect=True, size=None):
    """Runs kelmj with all its standard streams on a pseudo-terminal (of size
    (rows, columns) when given); returns (what the screen showed, with LF line
    ends, exit code)."""
    session = PtySession(args, env=env or base_env(TERM="dumb"), connect=connect, size=size)
    screen, code = session.finish(timeout)
    return screen.replace(b"\r\n", b"\n"), code


def free_loopback_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class ThrowawayServer:
    """A server of the test's own, for faults that take a server down: a fresh
    cluster in a temporary folder on a private socket, run (under root) as the
    harness's server account, as tests/harness/cluster.sh runs the shared one.
    With tls, it also listens on 127.0.0.1 with ssl=on and a self-signed
    certificate made for it."""

    def __init__(self, tls=False):
        self.bindir = os.environ["KELM_PG_BINDIR"]
        self.account = os.environ.get("KELM_TEST_SERVER_ACCOUNT") or None
        self.root = tempfile.mkdtemp(prefix="kelm-throwaway-")
        os.chmod(self.root, 0o755)
        self.socket = os.path.join(self.root, "sock")
        os.mkdir(self.socket, 0o700)
        self.data = os.path.join(self.root, "data")
        # A TLS server listens on loopback: its port is one the system has free.
        self.port = str(free_loopback_port() if tls else 20000 + random.randrange(30000))
        self.tls = tls
        if self.account:
            shutil.chown(self.root, self.account)
            shutil.chown(self.socket, self.account)
        self._as_server([f"{self.bindir}/initdb", "-D", self.data, "-U", USER,
                         "--encoding=UTF8", "--locale=C", "--auth-local=trust"])
        if tls:
            self._make_certificate()
        self.start()

    def _as_server(self, argv):
        prefix = ["runuser", "-u", self.account, "--"] if self.account else []
        subprocess.run(prefix + argv, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, cwd=self.root)

    def _make_certificate(self):
        cert, key = os.path.join(self.data, "server.crt"), os.path.join(self.data, "server.key")
        self._as_server(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                         "-subj", "/CN=localhost", "-keyout", key, "-out", cert])
        os.chmod(key, 0o600)
        with open(os.path.join(self.data, "pg_hba.conf"), "a") as hba:
            hba.write("hostssl all all 127.0.0.1/32 trust\nhostnossl all all 127.0.0.1/32 trust\n")

    def start(self):
        options = (f"-c listen_addresses='{'127.0.0.1' if self.tls else ''}' "
                   f"-c unix_socket_directories='{self.socket}' -p {self.port} -c fsync=off")
        if self.tls:
            options += " -c ssl=on"
        self._as_server([f"{self.bindir}/pg_ctl", "-D", self.data, "-l",
                         os.path.join(self.root, "server.log"), "-w", "-t", "60",
                         "-o", options, "start"])

    def stop(self, mode="fast"):
        self._as_server([f"{self.bindir}/pg_ctl", "-D", self.data, "-m", mode, "-w", "stop"])

    def remove(self):
        try:
            self.stop("immediate")
        except subprocess.CalledProcessError:
            pass  # already down
        shutil.rmtree(self.root, ignore_errors=True)

    def args(self, db="postgres"):
        """The options that reach this server."""
        return ["-h", self.socket, "-p", self.port, "-d", db, "-U", USER]


SKK_DICTIONARY = "/usr/share/skk/SKK-JISYO.L"


def skk_entries():
    """(reading, word) pairs of Debian's SKK dictionary (package skkdic), both in
    Shift_JIS, in the dictionary's order; candidates without a Shift_JIS form
    are left out. Real Japanese text, many of whose second bytes are 0x5C."""
    with open(SKK_DICTIONARY, "rb") as dictionary:
        for raw in dictionary:
            if raw.startswith(b";"):
                continue
            reading, _, candidates = raw.rstrip(b"\n").partition(b" /")
            try:
                reading = reading.decode("euc_jp").encode("cp932")
            except (UnicodeDecodeError, UnicodeEncodeError):
                continue
            for candidate in candidates.split(b"/")[:-1]:
                try:
                    yield reading, candidate.split(b";")[0].decode("euc_jp").encode("cp932")
                except (UnicodeDecodeError, UnicodeEncodeError):
                    continue


def write_file(folder, name, data):
    """Writes the bytes into a file of the folder; returns its path."""
    path = os.path.join(folder, name)
    with open(path, "wb") as file:
        file.write(data)
    return path


def make_locales(charmaps):
    """Locales this machine may lack ({"ja_JP.SJIS": "SHIFT_JIS", ...}), made
    from the ja_JP source with localedef into a folder of their own, for LOCPATH;
    None when the machine cannot make them. The folder is open to the server's
    account, which may need them too; the caller removes it."""
    if shutil.which("localedef") is None or not os.path.exists("/usr/share/i18n/locales/ja_JP"):
        return None
    folder = tempfile.mkdtemp(prefix="kelm-locales-")
    os.chmod(folder, 0o755)
    for name, charmap in charmaps.items():
        # -c: Shift_JIS is not ASCII-compatible, which localedef only warns about.
        subprocess.run(["localedef", "-c", "-i", "ja_JP", "-f", charmap,
                        os.path.join(folder, name)], capture_output=True)
    return folder


def readable(data):
    """Bytes as a person reads them: Shift_JIS decoded, any byte that does not
    decode shown as an escape."""
    return data.decode("cp932", errors="backslashreplace")


def assert_bytes_equal(test, first, second, msg=None):
    """Bytes compared as bytes; a difference is shown whole, both sides decoded
    from Shift_JIS, with a diff of their lines."""
    if first == second:
        return
    expected, actual = readable(first), readable(second)
    diff = "\n".join(difflib.unified_diff(expected.splitlines(), actual.splitlines(), "first",
                                          "second", lineterm=""))
    text = (f"the bytes differ\n--- first, decoded:\n{expected}\n--- second, decoded:\n{actual}"
            f"\n--- the lines that differ:\n{diff}")
    test.fail(test._formatMessage(msg, text))


# Every test case compares bytes that way, so that a failing Shift_JIS
# expectation reads as Japanese, not as escapes cut in the middle.
_test_case_init = unittest.TestCase.__init__


def _init_with_readable_bytes(self, *args, **kwargs):
    _test_case_init(self, *args, **kwargs)
    self.addTypeEqualityFunc(bytes, lambda first, second, msg=None:
                             assert_bytes_equal(self, first, second, msg))


unittest.TestCase.__init__ = _init_with_readable_bytes


def main():
    """Runs the script's tests, or only the cases KELM_TEST_CASES names
    (Class.test_name, separated by blanks)."""
    cases = os.environ.get("KELM_TEST_CASES", "").split()
    unittest.main(argv=[sys.argv[0], *cases], verbosity=2)
