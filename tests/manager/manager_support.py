"""Shared helpers of brannock's program tests: a folder laid out as the manager
expects it (cwd/ beside data/), fake server programs that log their starts, and
the manager under a pseudo-terminal."""

import os
import pty
import select
import shutil
import signal
import subprocess
import tempfile
import time

BRANNOCK = os.environ.get("BRANNOCK", "brannock")
CAPTION = b"Brannock Version 0.1.9R"


def fake_server(log):
    """A postmaster that logs "start PID PIDFILE-STATE ARGS... PGDATA=..." (the
    state of the process-id file of PGDATA) and waits; SIGINT (fast shutdown)
    logs "interrupt PID" and ends it."""
    sleep = shutil.which("sleep")
    return f"""#!/bin/bash
trap 'kill $child 2>/dev/null; echo "interrupt $$" >>{log}; exit 0' INT
state=absent; [ -e "$PGDATA/postmaster.pid" ] && state=present
echo "start $$ $state $* PGDATA=$PGDATA" >>{log}
{sleep} 1000 & child=$!
wait $child
"""


def fake_reset_tool(log):
    return f"""#!/bin/bash
echo "reset $* PGDATA=$PGDATA" >>{log}
"""


def manager_env(path, runtime, **extra):
    """The manager's environment: no display (unless extra names one), no PGDATA
    nor a folder of the kit's cluster (so no user's cluster is touched), the PATH
    given and a runtime directory of the test's own."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "PGDATA", "KELM_LOCAL_DIR", "XDG_DATA_HOME")}
    env.update(PATH=path, XDG_RUNTIME_DIR=runtime, TERM="dumb")
    env.update(extra)
    return env


class ManagerFolder:
    """A temporary folder: cwd/ (the manager's current directory), data/,
    bin/ (the only folder on PATH) and run/ (its own runtime directory, so that
    the single-instance lock is the test's own)."""

    def __init__(self, with_server=True, with_reset=True):
        self.root = tempfile.mkdtemp(prefix="manager-e2e.")
        for name in ("cwd", "data", "bin", "run"):
            os.mkdir(self.path(name))
        os.chmod(self.path("run"), 0o700)  # a runtime directory is its user's alone
        self.log = self.path("programs.log")
        open(self.log, "w").close()
        if with_server:
            self.write_program("postmaster", fake_server(self.log))
        if with_reset:
            self.write_program("pg_resetxlog", fake_reset_tool(self.log))

    def path(self, *names):
        return os.path.join(self.root, *names)

    def write_program(self, name, text):
        with open(self.path("bin", name), "w") as f:
            f.write(text)
        os.chmod(self.path("bin", name), 0o755)

    def env(self, **extra):
        return manager_env(self.path("bin"), self.path("run"), **extra)

    def lines(self, word):
        with open(self.log) as f:
            return [line.split() for line in f if line.startswith(word + " ")]

    def wait_for_lines(self, word, count, timeout=60):
        deadline = time.monotonic() + timeout
        while len(self.lines(word)) < count:
            if time.monotonic() > deadline:
                raise AssertionError(f"{count} {word!r} lines not logged; log: {self.lines(word)}")
            time.sleep(0.02)
        return self.lines(word)

    def cleanup(self):
        for line in self.lines("start"):
            try:
                os.killpg(int(line[1]), signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
        shutil.rmtree(self.root, ignore_errors=True)


class PtyManager:
    """brannock under a pseudo-terminal: read what it draws, press keys."""

    def __init__(self, cwd, env, argv=None):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                os.chdir(cwd)
                args = argv or [BRANNOCK]
                os.execvpe(args[0], args, env)
            finally:
                os._exit(127)
        self.buffer = b""
        self.seen = 0
        self.status = None

    def expect(self, marker, timeout=60):
        """Reads until marker appears after what earlier calls consumed; returns
        the text up to and including it."""
        deadline = time.monotonic() + timeout
        while marker not in self.buffer[self.seen:]:
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise AssertionError(f"{marker!r} not seen; got {self.buffer[self.seen:]!r}")
            ready, _, _ = select.select([self.fd], [], [], remaining)
            if ready and not self._read():
                raise AssertionError(f"{marker!r} not seen before the end; got {self.buffer[self.seen:]!r}")
        end = self.buffer.index(marker, self.seen) + len(marker)
        text, self.seen = self.buffer[self.seen:end], end
        return text

    def _read(self):
        try:
            chunk = os.read(self.fd, 4096)
        except OSError:
            chunk = b""
        self.buffer += chunk
        return bool(chunk)

    def press(self, keys):
        os.write(self.fd, keys)

    def wait(self, timeout=60):
        """The exit code, once the manager has ended."""
        deadline = time.monotonic() + timeout
        while self.status is None:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.status = os.waitstatus_to_exitcode(status)
                break
            if time.monotonic() > deadline:
                raise AssertionError("brannock did not end")
            ready, _, _ = select.select([self.fd], [], [], 0.05)
            if ready:
                self._read()
        os.close(self.fd)
        return self.status

    def kill(self):
        if self.status is None:
            try:
                os.kill(self.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.wait()


def run_detached(folder, env=None, stdin=subprocess.DEVNULL, timeout=60):
    """brannock with pipes; returns (out, err, code)."""
    proc = subprocess.run([BRANNOCK], cwd=folder.path("cwd"), env=env or folder.env(),
                          stdin=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=timeout)
    return proc.stdout, proc.stderr, proc.returncode
