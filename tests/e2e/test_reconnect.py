"""\\c and \\connect: another database or user, the password question, and what
a failed attempt leaves behind, interactively and in scripts."""

import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kelmtest  # noqa: E402
from kelmtest import DB, HOST, PORT, USER, PtySession, run, sjis, sql  # noqa: E402

PLAIN_USER = os.environ["KELM_TEST_PLAIN_USER"]
PW_USER = os.environ["KELM_TEST_PW_USER"]
PASSWORD = os.environ["KELM_TEST_PASSWORD"]
OTHER_DB = f"kelm_reconnect_{os.getpid()}"
MISSING_DB = f"kelm_reconnect_missing_{os.getpid()}"


def server_failure(reason):
    """libpq's message for a refused connection to the test cluster."""
    return (f'connection to server on socket "{HOST}/.s.PGSQL.{PORT}" failed: '
            f"{reason}\n")


MISSING_DB_FAILURE = server_failure(f'FATAL:  database "{MISSING_DB}" does not exist')


def setUpModule():
    out, err, code = sql(f"CREATE DATABASE {OTHER_DB}")
    assert code == 0, err


def tearDownModule():
    sql(f"DROP DATABASE IF EXISTS {OTHER_DB} WITH (FORCE)")


def script(*lines):
    return "".join(line + "\n" for line in lines).encode("cp932")


def current_user_table(name):
    rule = "-" * max(len(name) + 2, 14)
    return (f" current_user \n{rule}\n {name}\n(1 row)\n\n")


class Script(unittest.TestCase):
    """Standard input is a pipe: the terminal is not interactive."""

    def test_each_switch_names_what_changed(self):
        stdin = script(
            f"\\c {OTHER_DB}",
            "\\echo :DBNAME :USER :HOST :PORT :ENCODING",
            "\\c -",
            "\\c - -",
            f"\\c - {PLAIN_USER}",
            "\\echo :DBNAME :USER",
            f"\\connect {DB} {USER}",
            f"\\c {OTHER_DB} {PLAIN_USER}",
            "\\c",
            "\\echo :DBNAME :USER",
            "\\set QUIET",
            f"\\c {OTHER_DB}",
            "\\echo :DBNAME",
        )
        out, err, code = run(["-X"], stdin=stdin)
        self.assertEqual((err, code), (b"", 0))
        self.assertEqual(out, sjis(
            f"データベース {OTHER_DB} に接続しました。\n"
            f"{OTHER_DB} {USER} {HOST} {PORT} SJIS\n"
            f"データベース {OTHER_DB} に接続しました。\n"
            f"データベース {OTHER_DB} に接続しました。\n"
            f"新規ユーザ {PLAIN_USER} として接続しました。\n"
            f"{OTHER_DB} {PLAIN_USER}\n"
            f"ユーザ {USER} としてデータベース {DB} に接続しました。\n"
            f"ユーザ {PLAIN_USER} としてデータベース {OTHER_DB} に接続しました。\n"
            # Without arguments the client library's defaults choose.
            f"ユーザ {USER} としてデータベース {DB} に接続しました。\n"
            f"{DB} {USER}\n"
            f"{OTHER_DB}\n"))

    def test_password_is_read_from_the_script_input(self):
        # Asked after the server wants one, or at once with -W; asked once either way.
        stdin = script(f"\\c - {PW_USER}", PASSWORD, "SELECT current_user;")
        expected = sjis(f"新規ユーザ {PW_USER} として接続しました。\n"
                        + current_user_table(PW_USER))
        for options in ([], ["-W"]):
            with self.subTest(options=options):
                out, err, code = run(["-X", *options], stdin=stdin)
                self.assertEqual((err, code), (b"Password: ", 0))
                # -W also asks at start-up, before the script runs.
                self.assertTrue(out.endswith(expected), out)
                if not options:
                    self.assertEqual(out, expected)

    def test_an_empty_answer_is_not_the_previous_password(self):
        # With -W every switch asks; an empty answer sends no password, so the
        # server's request brings the question back.
        stdin = script(f"\\c - {PW_USER}", PASSWORD, f"\\c {OTHER_DB}", "", PASSWORD,
                       "SELECT current_user;")
        out, err, code = run(["-X", "-W"], stdin=stdin)
        self.assertEqual((err, code), (b"Password: " * 3, 0))
        self.assertTrue(out.endswith(sjis(
            f"新規ユーザ {PW_USER} として接続しました。\n"
            f"データベース {OTHER_DB} に接続しました。\n"
            + current_user_table(PW_USER))), out)

    def test_password_failures_leave_no_connection(self):
        cases = [
            ("wrong password", script(f"\\c - {PW_USER}", "wrong", "SELECT 1;"),
             server_failure(f'FATAL:  password authentication failed for user "{PW_USER}"')),
            # The question is asked again until the input ends.
            ("end of input", script(f"\\c - {PW_USER}", "", ""),
             server_failure("fe_sendauth: no password supplied")),
        ]
        for name, stdin, failure in cases:
            with self.subTest(name):
                out, err, code = run(["-X"], stdin=stdin)
                questions = b"Password: " * (1 if name == "wrong password" else 3)
                self.assertEqual((out, err, code),
                                 (b"", questions + sjis("\\connect: " + failure), 2))

    def test_failure_in_a_script_file_ends_it(self):
        folder = tempfile.mkdtemp(prefix="kelm-reconnect-")
        self.addCleanup(shutil.rmtree, folder)
        path = os.path.join(folder, "switch.sql")
        with open(path, "wb") as handle:
            handle.write(script(f"\\c {MISSING_DB}", "SELECT 1;"))
        out, err, code = run(["-X", "-f", path])
        self.assertEqual((out, err, code),
                         (b"", sjis(f"kelmj:{path}:1: \\connect: " + MISSING_DB_FAILURE), 2))

    def test_failure_in_a_command_step_ends_the_run_as_in_a_script(self):
        # Only an unquoted "-" names the current database. The steps after the
        # failed one do not run, and the run ends with 2, as a script's does.
        for argument, database in ((MISSING_DB, MISSING_DB), ("'-'", "-")):
            for steps in (["-c", f"\\c {argument}"], ["-c", f"\\c {argument}", "-c", "SELECT 1"]):
                with self.subTest(argument=argument, steps=len(steps) // 2):
                    out, err, code = run(["-X", *steps])
                    failure = server_failure(f'FATAL:  database "{database}" does not exist')
                    self.assertEqual((out, err, code), (b"", sjis("\\connect: " + failure), 2))

    def test_superuser_question_cuts_and_quotes_the_name(self):
        # The server keeps the first 63 bytes of a longer name, at the role and
        # at the login alike; the question asks for those 63.
        name = f"kelm'rc_{os.getpid()}_".ljust(70, "x")
        quoted = name.replace("'", "\\'")
        out, err, code = sql(f'CREATE ROLE "{name}" LOGIN SUPERUSER')
        self.assertEqual(code, 0, err)
        self.addCleanup(sql, f'DROP ROLE "{name}"')
        out, err, code = run(["-X"], stdin=script("\\set ECHO_HIDDEN", f"\\c - '{quoted}'",
                                                  "SELECT current_user = usename AS same, usesuper"
                                                  " FROM pg_user WHERE usename = current_user;"))
        self.assertEqual((err, code), (b"", 0))
        cut = name[:63].replace("'", "''")
        self.assertEqual(out, sjis(
            f"新規ユーザ {name} として接続しました。\n"
            "******* 問い合わせ ******\n"
            f"SELECT usesuper FROM pg_user WHERE usename = '{cut}'\n"
            "*************************\n\n"
            " same | usesuper \n------+----------\n t    | t\n(1 row)\n\n"))


class ReusePrevious(unittest.TestCase):
    """\\connect -reuse-previous=on|off, as pg_dump -C writes it."""

    def test_names_and_connection_strings(self):
        stdin = script(
            f"\\connect -reuse-previous=on \"dbname='{OTHER_DB}'\"",
            "\\echo :DBNAME :USER",
            f"\\c -reuse-previous=on {DB}",
            "\\echo :DBNAME :USER",
            # What the string names wins; the rest still comes from the current one.
            f"\\c -reuse-previous=on \"dbname={OTHER_DB} user='{USER}'\"",
            "\\echo :DBNAME :USER :HOST :PORT",
            f"\\c - {PLAIN_USER}",
            f"\\c -reuse-previous=on \"postgresql:///{DB}\"",
            "\\echo :DBNAME :USER",
            # Off: nothing is reused, so the client library's default user comes back.
            f"\\c -reuse-previous=off \"dbname={OTHER_DB}\"",
            "\\echo :DBNAME :USER",
            f"\\c - {PLAIN_USER}",
            f"\\c -reuse-previous=off {DB}",
            "\\echo :DBNAME :USER",
            # "-" still names the current user.
            f"\\c - {PLAIN_USER}",
            f"\\c -reuse-previous=off {OTHER_DB} -",
            "\\echo :DBNAME :USER",
        )
        out, err, code = run(["-X", "-U", PLAIN_USER], stdin=stdin)
        self.assertEqual((err, code), (b"", 0))
        self.assertEqual(out, sjis(
            f"データベース {OTHER_DB} に接続しました。\n"
            f"{OTHER_DB} {PLAIN_USER}\n"
            f"データベース {DB} に接続しました。\n"
            f"{DB} {PLAIN_USER}\n"
            f"ユーザ {USER} としてデータベース {OTHER_DB} に接続しました。\n"
            f"{OTHER_DB} {USER} {HOST} {PORT}\n"
            f"新規ユーザ {PLAIN_USER} として接続しました。\n"
            f"データベース {DB} に接続しました。\n"
            f"{DB} {PLAIN_USER}\n"
            f"ユーザ {USER} としてデータベース {OTHER_DB} に接続しました。\n"
            f"{OTHER_DB} {USER}\n"
            f"新規ユーザ {PLAIN_USER} として接続しました。\n"
            f"ユーザ {USER} としてデータベース {DB} に接続しました。\n"
            f"{DB} {USER}\n"
            f"新規ユーザ {PLAIN_USER} として接続しました。\n"
            f"データベース {OTHER_DB} に接続しました。\n"
            f"{OTHER_DB} {PLAIN_USER}\n"))

    def test_refusals_keep_the_connection(self):
        stdin = script("\\c -reuse-previous=yes x", "\\echo :DBNAME")
        out, err, code = run(["-X"], stdin=stdin)
        self.assertEqual((out, code), (f"{DB}\n".encode(), 0))
        self.assertEqual(err, sjis("\\c: -reuse-previous には on か off を指定してください。\n"))

    def test_a_string_that_does_not_parse_ends_the_script(self):
        # Going on would run the rest in the previous database.
        for command in (f"\\c -reuse-previous=on \"dbname='{OTHER_DB}\"", "\\c 'bogus=1'"):
            with self.subTest(command):
                out, err, code = run(["-X"], stdin=script(command, "\\echo :DBNAME"))
                self.assertEqual((out, code), (b"", 2))
                self.assertTrue(err.startswith(b"\\connect: "), err)

    def test_a_pg_dump_create_script_restores_into_a_new_database(self):
        # A name that needs the connection-string form: a blank, a quote, a dash.
        name = f"kelm re'stored-{os.getpid()}"
        ident = '"' + name + '"'
        rows = ["ソ表能", "C:\\temp\\", "it's"]
        bindir = os.environ["KELM_PG_BINDIR"]
        self.assertEqual(sql(f"CREATE DATABASE {ident}")[2], 0)
        self.addCleanup(sql, f"DROP DATABASE IF EXISTS {ident} WITH (FORCE)")
        values = ", ".join(f"({i}, '{word.replace(chr(39), chr(39) * 2)}')"
                           for i, word in enumerate(rows))
        out, err, code = run(["-X", "-h", HOST, "-p", PORT, "-U", USER, "-d", name, "-c",
                              (f"CREATE TABLE words (id int, word text); "
                               f"INSERT INTO words VALUES {values}").encode("cp932")],
                             connect=False)
        self.assertEqual((err, code), (b"", 0))

        def dump():
            proc = subprocess.run([os.path.join(bindir, "pg_dump"), "-C", "-E", "SJIS",
                                   "-h", HOST, "-p", PORT, "-U", USER, name],
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True)
            # The restriction key is new for every dump.
            return b"".join(line for line in proc.stdout.splitlines(keepends=True)
                            if not line.startswith((b"\\restrict ", b"\\unrestrict ")))

        before = dump()
        self.assertIn(b"\\connect -reuse-previous=on \"dbname='kelm re\\'stored", before)
        self.assertEqual(sql(f"DROP DATABASE {ident}")[2], 0)
        folder = tempfile.mkdtemp(prefix="kelm-reconnect-")
        self.addCleanup(shutil.rmtree, folder)
        path = os.path.join(folder, "dump.sql")
        with open(path, "wb") as handle:
            handle.write(before)
        out, err, code = run(["-X", "-q", "-v", "ON_ERROR_STOP=1", "-f", path])
        self.assertEqual((err, code), (b"", 0))
        self.assertEqual(dump(), before)
        out, err, code = run(["-X", "-h", HOST, "-p", PORT, "-U", USER, "-d", name, "-A", "-t",
                              "-c", "SELECT word FROM words ORDER BY id"], connect=False)
        self.assertEqual((out, err, code), (sjis("".join(w + "\n" for w in rows)), b"", 0))


def console_bytes(text):
    """Text as the pseudo-terminal shows it: Shift_JIS, newlines as CR LF."""
    return sjis(text).replace(b"\n", b"\r\n")


class NamesInTheClientEncodingInForce(unittest.TestCase):
    """Names read out of a script in the client encoding it set, sent in the
    server's; libpq's messages shown in the console's charset."""

    NAME = f"販売db_{os.getpid()}"
    MISSING = "存在しないdb"

    @classmethod
    def setUpClass(cls):
        out, err, code = sql(sjis(f'CREATE DATABASE "{cls.NAME}"'))
        assert code == 0, err

    @classmethod
    def tearDownClass(cls):
        sql(sjis(f'DROP DATABASE IF EXISTS "{cls.NAME}" WITH (FORCE)'))

    def test_names_and_uris_after_set_client_encoding(self):
        utf8_uri = "postgresql:///" + urllib.parse.quote(self.NAME.encode("utf-8"))
        sjis_uri = "postgresql:///" + urllib.parse.quote(self.NAME.encode("cp932"))
        cases = [
            # As a default pg_dumpall writes it.
            ("reuse-previous", "SET client_encoding = 'UTF8';",
             f"\\connect -reuse-previous=on \"dbname='{self.NAME}'\"", "utf-8"),
            ("quoted name", "SET client_encoding = 'UTF8';", f'\\c "{self.NAME}"', "utf-8"),
            ("percent-encoded UTF-8 URI", "SET client_encoding = 'UTF8';", f"\\c {utf8_uri}",
             "utf-8"),
            # Under the default client encoding the bytes are Shift_JIS.
            ("percent-encoded Shift_JIS URI", "", f"\\c {sjis_uri}", "cp932"),
            ("plain name", "", f"\\c {self.NAME}", "cp932"),
        ]
        for name, setting, command, encoding in cases:
            with self.subTest(name):
                stdin = (setting + "\n").encode() + command.encode(encoding) + b"\n"
                stdin += b"SELECT current_database();\n"
                out, err, code = run(["-X", "-A", "-t", "-q"], stdin=stdin)
                self.assertEqual((err, code), (b"", 0))
                # The new connection speaks Shift_JIS again.
                self.assertEqual(out, sjis(f"{self.NAME}\n"))
                out, err, code = run(["-X", "-A", "-t"], stdin=stdin)
                # The message shows the name as the terminal's text.
                self.assertEqual((out, err, code), (sjis(("SET\n" if setting else "")
                                                         + f"データベース {self.NAME} に接続しました。\n"
                                                         + f"{self.NAME}\n"), b"", 0))

    def test_a_refused_name_is_readable_on_a_utf8_terminal(self):
        env = kelmtest.base_env(TERM="dumb", PAGER="cat", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        del env["KELM_CONSOLE_CONVERSION"]
        env.pop("KELM_SYSTEM_CHARSET", None)
        expected = f'FATAL:  database "{self.MISSING}" does not exist'.encode("utf-8")
        for way, args in [("\\c", ["-X", "-c", f"\\c {self.MISSING}"]),
                          ("start-up", ["-X", "-h", HOST, "-p", PORT, "-U", USER,
                                        "-d", self.MISSING])]:
            with self.subTest(way):
                connect = way == "\\c"
                screen, code = kelmtest.run_on_terminal(args, env=env, connect=connect)
                self.assertIn(expected, screen)
                self.assertEqual(code, 2)


class Console(unittest.TestCase):
    """Under a pseudo-terminal, without line editing, so typed lines echo plainly."""

    def start(self, user=USER):
        env = kelmtest.base_env(TERM="dumb", PAGER="cat")
        session = PtySession(kelmtest.connect_args(user=user) + ["-X", "-n"],
                             env=env, connect=False)
        self.addCleanup(self.close, session)
        return session

    def close(self, session):
        try:
            os.kill(session.pid, 9)
            os.waitpid(session.pid, 0)
        except (ProcessLookupError, ChildProcessError):
            pass
        try:
            os.close(session.fd)
        except OSError:
            pass

    def step(self, session, typed, until):
        """Types a line, reads until the marker; returns what came after the echo."""
        session.buffer = b""
        session.send(typed)
        seen = session.read_until(until)
        echo = typed.replace(b"\n", b"\r\n")
        self.assertTrue(seen.startswith(echo), seen)
        return seen[len(echo):]

    def quit(self, session):
        session.buffer = b""
        session.send(b"\\q\n")
        _, code = session.finish()
        self.assertEqual(code, 0)

    def test_plain_user_turns_hash_into_greater_than(self):
        session = self.start()
        session.read_until(b"kelmtest=# ")
        self.assertEqual(self.step(session, sjis(f"\\c - {PLAIN_USER}\n"), b"kelmtest=> "),
                         console_bytes(f"新規ユーザ {PLAIN_USER} として接続しました。\n")
                         + b"kelmtest=> ")
        self.assertEqual(self.step(session, sjis(f"\\c - {USER}\n"), b"kelmtest=# "),
                         console_bytes(f"新規ユーザ {USER} として接続しました。\n")
                         + b"kelmtest=# ")
        self.quit(session)

    def test_password_question_does_not_echo(self):
        session = self.start()
        session.read_until(b"kelmtest=# ")
        self.assertEqual(self.step(session, sjis(f"\\c - {PW_USER}\n"), b"Password: "),
                         b"Password: ")
        session.buffer = b""
        session.send(PASSWORD.encode() + b"\n")
        self.assertEqual(session.read_until(b"kelmtest=> "),
                         console_bytes(f"新規ユーザ {PW_USER} として接続しました。\n")
                         + b"kelmtest=> ")
        self.assertEqual(self.step(session, b"\\echo :USER\n", b"kelmtest=> "),
                         PW_USER.encode() + b"\r\nkelmtest=> ")
        self.quit(session)

    def test_failure_keeps_the_previous_connection(self):
        session = self.start(user=PLAIN_USER)
        session.read_until(b"kelmtest=> ")
        self.assertEqual(self.step(session, sjis(f"\\c {MISSING_DB} {USER}\n"), b"kelmtest=> "),
                         console_bytes(MISSING_DB_FAILURE + "Previous connection kept\n")
                         + b"kelmtest=> ")
        self.assertEqual(self.step(session, b"\\echo :DBNAME :USER :HOST :PORT :ENCODING\n",
                                   b"kelmtest=> "),
                         console_bytes(f"{DB} {PLAIN_USER} {HOST} {PORT} SJIS\n")
                         + b"kelmtest=> ")
        self.quit(session)

    def test_failure_in_an_included_script_leaves_no_connection(self):
        folder = tempfile.mkdtemp(prefix="kelm-reconnect-")
        self.addCleanup(shutil.rmtree, folder)
        path = os.path.join(folder, "switch.sql")
        with open(path, "wb") as handle:
            handle.write(script(f"\\c {MISSING_DB}"))
        session = self.start()
        session.read_until(b"kelmtest=# ")
        failure = sjis(f"kelmj:{path}:1: \\connect: ") + console_bytes(MISSING_DB_FAILURE)
        # No connection: "!" in the prompt, and no superuser either.
        prompt = b"!> "
        self.assertEqual(self.step(session, f"\\i {path}\n".encode(), failure + prompt),
                         failure + prompt)
        no_connection = console_bytes("現在どのデータベースにも接続していません。\n")
        self.assertEqual(self.step(session, b"SELECT 1;\n", no_connection + prompt),
                         no_connection + prompt)
        # \gdesc says so as the statement would.
        self.assertEqual(self.step(session, b"SELECT 1 \\gdesc\n", no_connection + prompt),
                         no_connection + prompt)
        # The four names are gone; ENCODING names no encoding.
        listed = self.step(session, b"\\set\n", prompt).split(b"\r\n")
        connection_lines = [line for line in listed
                            if line.split(b" = ")[0] in (b"DBNAME", b"USER", b"HOST", b"PORT",
                                                         b"ENCODING")]
        self.assertEqual(connection_lines, [b"ENCODING = ''"])
        # With no connection to copy from, the client library's defaults choose.
        self.assertEqual(self.step(session, f"\\c {DB}\n".encode(), b"kelmtest=# "),
                         console_bytes(f"ユーザ {USER} としてデータベース {DB} に接続しました。\n")
                         + b"kelmtest=# ")
        self.quit(session)


class RecordingServer:
    """A stand-in server on 127.0.0.1 that records every byte it is sent: it
    declines TLS and GSS, then asks for a password in clear text, as a server
    out to catch one would."""

    def __init__(self):
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(4)
        self.port = self.listener.getsockname()[1]
        self.received = b""
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _serve(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            with client:
                client.settimeout(10)
                try:
                    self._talk(client)
                except OSError:
                    pass

    def _talk(self, client):
        while True:
            packet = self._packet(client)
            self.received += packet
            if packet[4:8] in (b"\x04\xd2\x16\x2f", b"\x04\xd2\x16\x30"):  # TLS, GSS
                client.sendall(b"N")
                continue
            client.sendall(b"R" + struct.pack("!II", 8, 3))  # cleartext password, please
            while chunk := client.recv(4096):
                self.received += chunk
            return

    @staticmethod
    def _packet(client):
        head = b""
        while len(head) < 4:
            head += client.recv(4 - len(head)) or b"\0\0\0\4"
        length = struct.unpack("!I", head)[0]
        body = b""
        while len(body) < length - 4 and (chunk := client.recv(length - 4 - len(body))):
            body += chunk
        return head + body

    def close(self):
        self.listener.close()


class PasswordDestination(unittest.TestCase):
    """A typed password goes again only to the server and user it was typed for."""

    def test_another_server_or_user_never_gets_the_typed_password(self):
        server = RecordingServer()
        self.addCleanup(server.close)
        uri = f"postgresql://{PW_USER}@127.0.0.1:{server.port}/{DB}"
        for target in (f'"host=127.0.0.1 port={server.port}"',
                       f'"host=127.0.0.1 port={server.port} user={PW_USER}"', uri,
                       f"-reuse-previous=on {uri}"):
            with self.subTest(target=target):
                server.received = b""
                stdin = script(f"\\c - {PW_USER}", PASSWORD, "\\connect " + target)
                out, err, code = run(["-X"], stdin=stdin)
                # Asked for one instead; the script's input has none left to give.
                self.assertEqual(err.count(b"Password: "), 2, err)
                self.assertNotEqual(code, 0)
                self.assertIn(b"\0database\0", server.received)  # it did reach the stand-in
                self.assertNotIn(PASSWORD.encode(), server.received)

    def test_the_same_server_and_user_get_it_without_a_question(self):
        stdin = script(f"\\c - {PW_USER}", PASSWORD, f"\\c {OTHER_DB}", "SELECT current_user;")
        out, err, code = run(["-X"], stdin=stdin)
        self.assertEqual((err, code), (b"Password: ", 0))
        self.assertTrue(out.endswith(sjis(current_user_table(PW_USER))), out)


if __name__ == "__main__":
    kelmtest.main()
