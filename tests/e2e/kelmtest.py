"""Shared helpers of the end-to-end tests: run the real kelmj against the test
cluster, through pipes or under a pseudo-terminal, and compare bytes."""

import os
import pty
import select
import subprocess
import time
import unittest

KELMJ = os.environ.get("KELMJ", "kelmj")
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


class PtySession:
    """kelmj under a pseudo-terminal: read what it shows, type into it."""

    def __init__(self, args, env=None, connect=True):
        argv = [KELMJ] + (connect_args() if connect else []) + list(args)
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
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


def main():
    unittest.main(verbosity=2)
