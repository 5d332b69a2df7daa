"""What a connection is made with: \\connect keeps every parameter of the
current connection, honours connection strings, takes quoted names as the
server's quoting means them and sends names in the server's encoding; TLS is
named at the interactive start and by \\conninfo."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kelmtest import (DB, HOST, PORT, USER, PtySession, ThrowawayServer, base_env,  # noqa: E402
                      run, sjis, sql)


def script(*lines):
    return "".join(line + "\n" for line in lines).encode("cp932")


def conninfo_line(database, where, place):
    return (f'データベース "{database}" にユーザ "{USER}" として、{where} "{place}" のポート '
            f'"{{port}}" で接続しています。\n')


class KeepsTheConnection(unittest.TestCase):
    def test_connect_keeps_the_parameters_it_does_not_replace(self):
        target = f"host={HOST} port={PORT} dbname={DB} application_name=kelm_kept"
        stdin = script("\\c -", "SELECT current_setting('application_name') AS a;",
                       "\\c postgres", "SELECT current_setting('application_name') AS a;")
        out, err, code = run(["-X", "-A", "-t", "-d", target], stdin=stdin, connect=False)
        self.assertEqual((err, code), (b"", 0))
        self.assertEqual(out, sjis(f"データベース {DB} に接続しました。\nkelm_kept\n"
                                   "データベース postgres に接続しました。\nkelm_kept\n"))

    def test_a_connection_string_reaches_another_server(self):
        other = ThrowawayServer()
        self.addCleanup(other.remove)
        for name, command in (
                ("plain", f"\\c 'host={other.socket} port={other.port} dbname=postgres'"),
                ("leading blank", f"\\c ' host={other.socket} port={other.port} dbname=postgres'"),
                ("uri", f"\\c 'postgresql:///postgres?host={other.socket}&port={other.port}'"),
                ("dbname holding a uri",
                 f"\\c \"dbname='postgresql:///postgres?host={other.socket}&port={other.port}'\"")):
            with self.subTest(name):
                stdin = script(command, "SELECT current_setting('port') AS p;", "\\echo :PORT")
                out, err, code = run(["-X", "-A", "-t", "-q"], stdin=stdin)
                self.assertEqual((out, err, code), (f"{other.port}\n{other.port}\n".encode(), b"", 0))

    def test_quoted_names_lose_their_quotes(self):
        database = f"Kelm_Mixed_{os.getpid()}"
        self.assertEqual(sql(f'CREATE DATABASE "{database}"')[2], 0)
        self.addCleanup(sql, f'DROP DATABASE "{database}" WITH (FORCE)')
        for command in (f'\\connect "{database}"', f'\\c "{database}" "{USER}"',
                        f"\\connect -reuse-previous=on \"dbname='{database}'\"",
                        f'\\connect -reuse-previous=on "{database}"'):
            with self.subTest(command):
                out, err, code = run(["-X", "-A", "-t", "-q"],
                                     stdin=script(command, "SELECT current_database();"))
                self.assertEqual((out, err, code), (f"{database}\n".encode(), b"", 0))


class NamesOnTheWire(unittest.TestCase):
    def test_a_japanese_database_name_reaches_a_utf8_server(self):
        # The terminal holds 開発 in Shift_JIS; the server knows it in UTF-8.
        database = f"開発{os.getpid()}"
        self.assertEqual(run(["-X", "-c", f'CREATE DATABASE "{database}"'.encode("cp932")])[2], 0)
        self.addCleanup(run, ["-X", "-c", f'DROP DATABASE "{database}" WITH (FORCE)'.encode("cp932")])
        expected = sjis(f"{database}\n{database}\n")
        cases = [
            ("\\c", [], script(f"\\c {database}", "\\set QUIET", "\\echo :DBNAME",
                                "SELECT current_database();")),
            ("-reuse-previous", [], script(f"\\connect -reuse-previous=on \"dbname='{database}'\"",
                                           "\\set QUIET", "\\echo :DBNAME",
                                           "SELECT current_database();")),
            ("-d", ["-d", database.encode("cp932")],
             script("\\echo :DBNAME", "SELECT current_database();")),
        ]
        for name, args, stdin in cases:
            with self.subTest(name):
                out, err, code = run(["-X", "-A", "-t", *args], stdin=stdin)
                self.assertEqual((err, code), (b"", 0))
                self.assertTrue(out.endswith(expected), out)


class SecuredConnection(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = ThrowawayServer(tls=True)

    @classmethod
    def tearDownClass(cls):
        cls.server.remove()

    def target(self, sslmode):
        return f"host=127.0.0.1 port={self.server.port} dbname=postgres sslmode={sslmode}"

    def test_tls_is_named_at_start_and_by_conninfo(self):
        session = PtySession(["-X", "-n", "-d", self.target("require"), "-U", USER],
                             connect=False)
        session.read_until(b"=# ")
        session.send(b"\\conninfo\r")
        session.read_until(b")\r\npostgres=# ")
        session.send(b"\\q\r")
        screen, code = session.finish()
        self.assertEqual(code, 0)
        tls = sjis("SSL 接続 (プロトコル: TLSv1.3、暗号方式: ")
        start, _, after = screen.partition(b"\\conninfo")
        self.assertIn(tls, start)
        line = conninfo_line("postgres", "ホスト", "127.0.0.1").format(port=self.server.port)
        self.assertIn(sjis(line).replace(b"\n", b"\r\n") + tls, after)

    def test_connect_keeps_the_sslmode(self):
        # sslmode=disable kept: no TLS after \c, where libpq's default would use it.
        for sslmode, secured in (("disable", False), ("require", True)):
            with self.subTest(sslmode):
                out, err, code = run(["-X", "-q", "-d", self.target(sslmode), "-U", USER],
                                     stdin=script("\\c -", "\\conninfo"), connect=False)
                self.assertEqual((err, code), (b"", 0))
                self.assertEqual(sjis("SSL 接続") in out, secured, out)

    def test_conninfo_over_the_socket(self):
        out, err, code = run(["-X", "-c", "\\conninfo"])
        self.assertEqual((err, code), (b"", 0))
        self.assertEqual(out, sjis(conninfo_line(DB, "ソケット", HOST).format(port=PORT)))


if __name__ == "__main__":
    unittest.main(verbosity=2)
