#!/usr/bin/env python3
"""easy_cases.py CLIENT: runs each case of the easy_client program in its own
process and checks its exit status, standard output and error stream."""
import os
import re
import subprocess
import sys

CLIENT = sys.argv[1]
NO_SERVER = "host=/nonexistent/easy port=1 dbname=nothing"


def exact(text):
    return re.compile(re.escape(text.encode()))


def starts(text):
    return re.compile(re.escape(text.encode()) + b"(?s:.*)")


def failed_connection(shown):
    # libpq's own reason stands between the first line and the final newline.
    return re.compile(
        re.escape(f"Connection to database using '{shown}' failed.\n".encode())
        + b"(?s:.+)\n\n")


def failed_connection_hiding(shown, secret):
    # Nowhere in the error stream, libpq's reason included, is the secret.
    return re.compile(b"(?!(?s:.*)" + re.escape(secret.encode()) + b")"
                      + failed_connection(shown).pattern)


PASSED = exact("")
UNREADABLE = ("(not shown: libpq cannot read this connection string, so a password in it could "
              "not be told from the rest)")

# case, argument, extra environment, exit status, standard output, error stream
CASES = [
    ("fetch_rows", "", {}, 0, PASSED, PASSED),
    ("column_copies", "", {}, 0, PASSED, PASSED),
    ("binary_numbers", "", {}, 0, PASSED, PASSED),
    ("null_columns", "", {}, 0, PASSED, PASSED),
    ("continue_mode", "", {}, 0, PASSED, PASSED),
    ("status_names", "", {}, 0, PASSED, PASSED),
    ("saved_positions", "", {}, 0, PASSED, PASSED),
    ("client_encoding", "", {"PGCLIENTENCODING": "UTF8"}, 0, PASSED, PASSED),
    # The server's reason, then the query text.
    ("query_failure", "SELEC 1", {}, 1, exact(""),
     exact('query error:  ERROR:  syntax error at or near "SELEC"\nLINE 1: SELEC 1\n'
           '        ^\nfailed request:  SELEC 1\n')),
    ("null_arguments", "", {}, 0, PASSED, PASSED),
    # A password literal is masked in the request and where the server repeats it.
    ("query_failure", "ALTER ROLE nobody PASSWORD 'sek''rit' VALID", {}, 1, exact(""),
     exact("query error:  ERROR:  syntax error at end of input\n"
           "LINE 1: ALTER ROLE nobody PASSWORD '********' VALID\n"
           + " " * 51 + "^\n"
           "failed request:  ALTER ROLE nobody PASSWORD '********' VALID\n")),
    ("query_without_connection", "", {}, 1, exact(""),
     re.compile(rb"connection error:  .+\nfailed request:  SELECT 1\n", re.S)),
    ("unset_without_set", "", {}, 1, exact(""), exact("Unset of result without being set.\n")),
    ("set_null", "", {}, 1, exact(""), exact("set_result called with null result pointer\n")),
    ("unset_null", "", {}, 1, exact(""), exact("unset_result called with null result pointer\n")),
    ("failed_connection", NO_SERVER, {}, 1, exact(""), failed_connection(NO_SERVER)),
    # A password never reaches the error stream.
    ("failed_connection", "host=/nonexistent/easy password='se cret' port=1", {}, 1, exact(""),
     failed_connection("host=/nonexistent/easy password=******** port=1")),
    ("failed_connection", "postgresql://easy:secret@/nothing?host=/nonexistent/easy&password=x",
     {}, 1, exact(""),
     failed_connection("postgresql://easy:********@/nothing?host=/nonexistent/easy&password=********")),
    ("failed_connection", "dbname=postgresql://easy:secret@/nothing?host=/nonexistent/easy",
     {}, 1, exact(""),
     failed_connection("dbname=postgresql://easy:********@/nothing?host=/nonexistent/easy")),
    # libpq decodes a query key before it reads it.
    ("failed_connection", "postgresql:///nothing?host=/nonexistent/easy&pass%77ord=secret",
     {}, 1, exact(""),
     failed_connection("postgresql:///nothing?host=/nonexistent/easy&pass%77ord=********")),
    ("failed_connection", "dbname='postgresql:///nothing?password=secret' host=/nonexistent/easy",
     {}, 1, exact(""),
     failed_connection("dbname='postgresql:///nothing?password=********' host=/nonexistent/easy")),
    # Preceded by a blank the URI is no URI to libpq, whose message repeats it:
    # a string libpq cannot read is not shown, and its message shows no password.
    ("failed_connection", " postgresql://easy:secret@/nothing?host=/nonexistent/easy", {}, 1,
     exact(""), failed_connection_hiding(UNREADABLE, "secret")),
    ("failed_connection", "postgresql://easy:se%zzcret@/nothing", {}, 1, exact(""),
     failed_connection_hiding(UNREADABLE, "zzcret")),
    ("failed_connection", "password=se cret host=/nonexistent/easy", {}, 1, exact(""),
     failed_connection_hiding(UNREADABLE, "cret")),
    # A password holding '@': libpq takes the tail for the host and names it.
    ("failed_connection", "postgresql://easy:p@ssword@h.invalid/nothing", {}, 1, exact(""),
     failed_connection_hiding("postgresql://easy:********@h.invalid/nothing", "ssword")),
    # Holding '/': libpq takes the part before it for the port and names it.
    ("failed_connection", "postgresql://easy:pass/word@h.invalid/nothing", {}, 1, exact(""),
     failed_connection_hiding("postgresql://easy:********@h.invalid/nothing", "pass")),
    # Part of the host's name: the name shows whole, never with the part masked.
    ("failed_connection", "host=localhost port=1 password=local", {}, 1, exact(""),
     re.compile(b'(?=(?s:.*)\nconnection to server at "localhost")(?!(?s:.*)\\*alhost)'
                + failed_connection("host=localhost port=1 password=********").pattern)),
    ("halt_with_handlers", "handler", {}, 1, exact("SIGTERM handler 0\n"),
     exact("cannot open easy.dat: No such file or directory\n")),
    ("halt_with_handlers", "default", {}, 1, exact("SIGINT handler 0\n"),
     exact("cannot open easy.dat: No such file or directory\n")),
    ("halt_with_handlers", "ignore", {}, 1, exact("SIGINT handler 0\n"),
     exact("cannot open easy.dat: No such file or directory\n")),
    ("halt_plain", "", {}, 1, exact(""), exact("plain 5!\n")),
]


def run(case, argument, extra_environment, status, stdout, stderr):
    environment = dict(os.environ, LC_ALL="C", **extra_environment)
    done = subprocess.run([CLIENT, case, argument], env=environment, capture_output=True,
                          timeout=60, stdin=subprocess.DEVNULL)
    faults = []
    if done.returncode != status:
        faults.append(f"exit status {done.returncode}, expected {status}")
    for name, pattern, got in (("stdout", stdout, done.stdout), ("stderr", stderr, done.stderr)):
        if not pattern.fullmatch(got):
            faults.append(f"{name} {got!r} does not match {pattern.pattern!r}")
    return faults


def main():
    failed = 0
    for case in CASES:
        faults = run(*case)
        label = f"{case[0]} {case[1]!r}".rstrip()
        print(("FAIL " if faults else "ok   ") + label)
        for fault in faults:
            print("     " + fault)
        failed += bool(faults)
    print(f"{len(CASES) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
