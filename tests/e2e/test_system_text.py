"""The system's charset at every door: under a UTF-8 (or EUC-JP) locale the
arguments, file names, shell and pipe command lines, back-quote output and the
editor's file are the system's text, while the core, the files' contents and
the wire stay Shift_JIS; a Shift_JIS locale converts nothing, the POSIX locale
converts nothing and says so; name cuts follow the server's bytes; a SQL_ASCII
database that refuses a byte says what it is."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

import kelmtest
from kelmtest import DB, HOST, PORT, USER, PtySession, base_env, connect_args, main, run, sjis

PROMPT = DB.encode() + b"=# "
REFUSED = "は Shift_JIS で表せません。その行は無視されます。"
EMOJI = "\U0001F600"
HINT = b"kelmj: the locale is C/POSIX"
PG_BINDIR = os.environ.get("KELM_PG_BINDIR", "")

# Locales this machine may lack, made once for the module in a folder of its own.
GENERATED = {"ja_JP.SJIS": "SHIFT_JIS", "ja_JP.EUC-JP": "EUC-JP"}
LOCALES = None


def setUpModule():
    global LOCALES
    LOCALES = kelmtest.make_locales(GENERATED)


def tearDownModule():
    if LOCALES:
        shutil.rmtree(LOCALES, ignore_errors=True)


def locale_available(name):
    return name not in GENERATED or (LOCALES and os.path.isdir(os.path.join(LOCALES, name)))


def locale_env(name, **extra):
    """A run under the locale, the console converting as it would for a user."""
    env = base_env(TERM="dumb", PAGER="cat", LANG=name, LC_ALL=name, **extra)
    del env["KELM_CONSOLE_CONVERSION"]
    env.pop("KELM_SYSTEM_CHARSET", None)
    if name in GENERATED:
        env["LOCPATH"] = LOCALES
    return env


def utf8_env(**extra):
    return locale_env("C.UTF-8", **extra)


def start(env, *args):
    session = PtySession([*args] if "-X" in args or "--startup" in args else ["-X", *args], env=env)
    session.read_until(PROMPT)
    return session


def typed(session, line, until=b"# "):
    """Types a line (UTF-8, as the user's keyboard gives it) and waits for the
    next prompt (a first or a continuation one); returns what was shown since
    the line was typed."""
    session.buffer = b""
    session.send(line.encode("utf-8") + b"\r")
    return session.read_until(until)


def quit_session(test, session):
    session.send(b"\\q\r")
    test.assertEqual(session.finish()[1], 0)


class Folder(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="kelm-doors-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def path(self, name):
        return os.path.join(self.dir, name)

    def read(self, name):
        with open(self.path(name), "rb") as file:
            return file.read()


class CommandLine(Folder):
    def test_japanese_arguments_reach_the_core_as_shift_jis(self):
        for name, charset in [("C.UTF-8", "utf-8"), ("ja_JP.EUC-JP", "euc_jp")]:
            if not locale_available(name):
                continue
            with self.subTest(locale=name):
                query = ["-X", "-c", "SELECT 'ソ表チ' || '社員' AS 名前"]
                variable = ["-X", "-v", "v=ソ表チ", "-c", "\\echo :v"]
                # On the terminal in the locale's charset...
                session = PtySession([a.encode(charset) for a in query], env=locale_env(name))
                output, code = session.finish()
                self.assertEqual(code, 0, output)
                self.assertIn(" ソ表チ社員\r\n".encode(charset), output)
                self.assertIn("名前".encode(charset), output)
                # ...and through a pipe alike: standard output is a door too.
                out, err, code = run([a.encode(charset) for a in query], env=locale_env(name))
                self.assertEqual((err, code), (b"", 0))
                self.assertIn(" ソ表チ社員\n".encode(charset), out)
                out, err, code = run([a.encode(charset) for a in variable], env=locale_env(name))
                self.assertEqual((out, err, code), ("ソ表チ\n".encode(charset), b"", 0))

    def test_an_argument_without_shift_jis_form_ends_the_run_before_connecting(self):
        # Port 1: had it tried to connect, the message would say so.
        for args in (["-c", f"SELECT '{EMOJI}'"], ["-v", f"x={EMOJI}"], [f"{EMOJI}db"]):
            with self.subTest(args=args):
                argv = [kelmtest.KELMJ, "-h", HOST, "-p", "1", "-U", USER, "-X", *args]
                proc = subprocess.run([a.encode("utf-8") for a in argv], capture_output=True,
                                      env=utf8_env(), timeout=60, start_new_session=True)
                self.assertEqual(proc.returncode, 1)
                self.assertEqual(proc.stderr,
                                 f'入力の文字 "{EMOJI}" {REFUSED}\n'.encode("utf-8"))
                self.assertEqual(proc.stdout, b"")

    def test_script_and_output_files_of_the_command_line(self):
        with open(self.path("社員.sql").encode("utf-8"), "wb") as script:
            script.write(sjis("SELECT 'ソ表' AS 列;\n"))
        out, err, code = run(["-X", "-f", self.path("社員.sql"), "-o", self.path("出力.txt")],
                             env=utf8_env())
        self.assertEqual((out, err, code), (b"", b"", 0))
        self.assertEqual(self.read("出力.txt"), sjis("  列  \n------\n ソ表\n(1 row)\n\n"))


class Files(Folder):
    def test_files_the_terminal_opens_are_named_in_the_systems_charset(self):
        with open(self.path("社員.sql"), "wb") as script:
            script.write(sjis("SELECT '社員' AS 名;\n"))
        session = start(utf8_env())
        typed(session, f"\\o {self.path('結果.txt')}")
        typed(session, "SELECT 'ソ表' AS 列;")
        typed(session, "\\o")
        self.assertIn(" 社員\r\n".encode("utf-8"), typed(session, f"\\i {self.path('社員.sql')}"))
        typed(session, "CREATE TEMP TABLE 社員 (名前 text); INSERT INTO 社員 VALUES ('表示');")
        typed(session, f"\\copy 社員 to {self.path('社員.txt')}")
        typed(session, f"\\copy 社員 from {self.path('社員.txt')}")
        self.assertIn(b" 2\r\n", typed(session, "SELECT count(*) FROM 社員;"))
        shown = typed(session, f"\\lo_import {self.path('社員.txt')}")
        oid = re.search(rb"\nlo_import (\d+)\r", shown).group(1).decode()
        typed(session, f"\\lo_export {oid} {self.path('書き出し.txt')}")
        typed(session, "SELECT 1 AS a", until=b"-# ")
        typed(session, f"\\w {self.path('バッファ.sql')}")
        typed(session, f"\\g {self.path('一回.txt')}")
        # A name in a message is shown as it was typed.
        missing = typed(session, f"\\i {self.path('無い.sql')}")
        self.assertIn(f"{self.path('無い.sql')}: No such file or directory".encode("utf-8"), missing)
        missing = typed(session, f"\\lo_import {self.path('無い.txt')}")
        self.assertIn(self.path("無い.txt").encode("utf-8"), missing)
        typed(session, f"SELECT lo_unlink({oid});")
        quit_session(self, session)

        self.assertEqual(sorted(os.listdir(self.dir)), sorted(
            ["社員.sql", "結果.txt", "社員.txt", "書き出し.txt", "バッファ.sql", "一回.txt"]))
        self.assertEqual(self.read("結果.txt"), sjis("  列  \n------\n ソ表\n(1 row)\n\n"))
        self.assertEqual(self.read("社員.txt"), sjis("表示\n"))
        self.assertEqual(self.read("書き出し.txt"), sjis("表示\n"))
        self.assertEqual(self.read("バッファ.sql"), b"SELECT 1 AS a\n")
        self.assertEqual(self.read("一回.txt"), b" a \n---\n 1\n(1 row)\n\n")

    def test_the_startup_file_in_a_japanese_home(self):
        home = self.path("ホーム")
        os.mkdir(home)
        with open(os.path.join(home, ".kelmrc"), "wb") as startup:
            startup.write(sjis("\\set started 済み\n"))
        session = PtySession([], env=utf8_env(HOME=home))
        session.read_until(PROMPT)
        self.assertIn("済み\r\n".encode("utf-8"), typed(session, "\\echo :started"))
        quit_session(self, session)


class Shell(Folder):
    def test_shell_pipes_and_back_quotes_speak_the_systems_charset(self):
        session = start(utf8_env())
        # ソ and 表 end in 0x5C, チ in 0x60: in Shift_JIS the shell would take
        # them for a backslash and a back quote.
        typed(session, f"\\! echo ソ表チ > {self.path('シェル.txt')}")
        typed(session, "\\set x `echo ソ表チ`")
        self.assertIn("ソ表チ\r\n".encode("utf-8"), typed(session, "\\echo :x"))
        typed(session, f"\\o {self.path('値.txt')}")
        typed(session, "\\qecho :x")
        typed(session, "\\o")
        typed(session, f"\\o |cat > {self.path('パイプ.txt')}")
        typed(session, "SELECT 'ソ表' AS 列;")
        typed(session, "\\o")
        typed(session, f"SELECT 'チ' AS 列 \\g |cat > {self.path('一回.txt')}")
        typed(session, "SELECT 'ソ' AS 列", until=b"-# ")
        typed(session, f"\\w |cat > {self.path('バッファ.txt')}")
        typed(session, "\\r")
        typed(session, "\\set PROMPT1 '%`echo ソ表チ`%# '", until="ソ表チ# ".encode("utf-8"))
        quit_session(self, session)

        self.assertEqual(self.read("シェル.txt"), "ソ表チ\n".encode("utf-8"))
        self.assertEqual(self.read("値.txt"), sjis("ソ表チ\n"))
        self.assertEqual(self.read("パイプ.txt"), sjis("  列  \n------\n ソ表\n(1 row)\n\n"))
        self.assertEqual(self.read("一回.txt"), sjis(" 列 \n----\n チ\n(1 row)\n\n"))
        self.assertEqual(self.read("バッファ.txt"), sjis("SELECT 'ソ' AS 列\n"))


EDITOR = """#!/bin/sh
cat "$1" > "$(dirname "$0")/seen"
cat "$(dirname "$0")/added" >> "$1"
"""


class Editor(Folder):
    def editor(self, added):
        with open(self.path("added"), "wb") as file:
            file.write(added.encode("utf-8"))
        with open(self.path("editor"), "w") as file:
            file.write(EDITOR)
        os.chmod(self.path("editor"), 0o755)
        return utf8_env(KELM_EDITOR=self.path("editor"))

    def test_the_buffer_is_edited_in_the_systems_charset(self):
        session = start(self.editor("UNION ALL SELECT '追加の行'\n"))
        typed(session, "SELECT 'ソ表' AS 列", until=b"-# ")
        typed(session, "\\e", until=b"-# ")
        shown = typed(session, "\\p", until=b"-# ")
        self.assertIn("SELECT 'ソ表' AS 列\r\nUNION ALL SELECT '追加の行'\r\n".encode("utf-8"), shown)
        self.assertIn(" ソ表\r\n 追加の行\r\n".encode("utf-8"), typed(session, ";"))
        quit_session(self, session)
        self.assertEqual(self.read("seen"), "SELECT 'ソ表' AS 列\n".encode("utf-8"))

    def test_a_named_file_is_found_by_its_name_and_stays_shift_jis(self):
        with open(self.path("編集.sql"), "wb") as file:
            file.write(sjis("SELECT 'ソ表' AS 列\n"))
        session = start(self.editor("UNION ALL SELECT 'x'\n"))
        typed(session, f"\\e {self.path('編集.sql')}", until=b"-# ")
        self.assertIn(" ソ表\r\n x\r\n".encode("utf-8"), typed(session, ";"))
        quit_session(self, session)
        self.assertEqual(self.read("seen"), sjis("SELECT 'ソ表' AS 列\n"))

    def test_an_edited_character_without_shift_jis_form_leaves_the_buffer(self):
        session = start(self.editor(f"UNION ALL SELECT '{EMOJI}'\n"))
        typed(session, "SELECT 'ソ表' AS 列", until=b"-# ")
        shown = typed(session, "\\e", until=b"-# ")
        self.assertIn(f'入力の文字 "{EMOJI}" {REFUSED}'.encode("utf-8"), shown)
        shown = typed(session, "\\p", until=b"-# ")
        self.assertIn("SELECT 'ソ表' AS 列\r\n".encode("utf-8"), shown)
        self.assertNotIn(b"UNION", shown)
        quit_session(self, session)


class NameCuts(unittest.TestCase):
    def test_a_name_longer_than_the_server_keeps_is_found(self):
        # The server keeps 63 bytes of UTF-8: 21 of the 30 kanji.
        name = "漢" * 10 + "字" * 10 + "表" * 10
        kept = name[:21]
        script = sjis(f"CREATE TABLE {name} (a int);\n"
                      f"\\dt {name}\n\\d {name}\n\\copy {name} from stdin\n4\n\\.\n"
                      f"SELECT a FROM {name};\nDROP TABLE {name};\n")
        out, err, code = run(["-X", "-q"], stdin=script, env=utf8_env())
        self.assertEqual(code, 0, err)
        self.assertIn(f" {kept} | table |".encode("utf-8"), out)
        self.assertIn(f'テーブル "{kept}"'.encode("utf-8"), out)
        self.assertIn(b" a \n---\n 4\n", out)


class Locales(Folder):
    def test_the_posix_locale_hints_once_at_an_interactive_start(self):
        for name, hinted in [("C", True), ("POSIX", True), ("C.UTF-8", False)]:
            with self.subTest(locale=name):
                session = start(locale_env(name))
                quit_session(self, session)
                self.assertEqual(session.buffer.count(HINT), 1 if hinted else 0)
        out, err, code = run(["-X", "-c", "SELECT 1"], env=locale_env("C"))
        self.assertNotIn(HINT, err)

    def test_an_euc_jp_terminal_types_and_reads_its_own_charset(self):
        if not locale_available("ja_JP.EUC-JP"):
            self.skipTest("ja_JP.EUC-JP could not be made")
        for options in ([], ["-n"]):
            with self.subTest(options=options):
                session = start(locale_env("ja_JP.EUC-JP"), *options)
                session.buffer = b""
                session.send("SELECT '漢字ソ表' AS 列;\r".encode("euc_jp"))
                shown = session.read_until(PROMPT)
                self.assertIn(" 漢字ソ表\r\n".encode("euc_jp"), shown)
                quit_session(self, session)

    @unittest.skipUnless(shutil.which("localedef"), "localedef is needed to make ja_JP.SJIS")
    def test_a_shift_jis_locale_converts_nothing(self):
        if not locale_available("ja_JP.SJIS"):
            self.skipTest("ja_JP.SJIS could not be made")
        env = locale_env("ja_JP.SJIS")
        session = PtySession(["-X", "-c", sjis("SELECT 'ソ表' AS 列")], env=env)
        output, code = session.finish()
        self.assertEqual(code, 0)
        self.assertIn(sjis(" ソ表\r\n"), output)
        session = start(env)
        session.send(sjis(f"\\o {self.path('結果.txt')}\r"))
        session.read_until(PROMPT)
        session.send(sjis(f"\\! echo ソ表 > {self.path('シェル.txt')}\r"))
        session.read_until(PROMPT)
        quit_session(self, session)
        self.assertEqual(sorted(os.listdir(self.dir.encode())), sorted([sjis("結果.txt"), sjis("シェル.txt")]))
        self.assertNotIn(HINT, output)


class SqlAscii(unittest.TestCase):
    def test_a_refused_byte_is_explained_once(self):
        name = f"kelm_ascii_{os.getpid()}"
        run(["-X", "-q", "-c", f"CREATE DATABASE {name} TEMPLATE template0 ENCODING 'SQL_ASCII'"])
        self.addCleanup(run, ["-X", "-q", "-c", f"DROP DATABASE {name}"])
        hint = sjis("このデータベースの符号化方式は SQL_ASCII です。")
        script = sjis("SELECT 'ソ表' AS x;\n\\dt ソ表\n\\encoding SQL_ASCII\n"
                      "SELECT 'ソ表' AS x;\n")
        out, err, code = run([*connect_args(db=name), "-X"], stdin=script, connect=False)
        refusal = b'ERROR:  invalid byte value for encoding "SQL_ASCII": 0x83\n'
        self.assertTrue(err.startswith(refusal + hint), err)
        self.assertEqual(err.count(hint), 1)
        self.assertEqual(err.count(refusal), 2)
        self.assertEqual(out, sjis("  x   \n------\n ソ表\n(1 row)\n\n"))


class NamesOnTheWire(Folder):
    """Database names reach the server in its own encoding."""

    def database(self, name):
        run(["-X", "-q"], stdin=sjis(f'CREATE DATABASE "{name}";\n'))
        self.addCleanup(run, ["-X", "-q"], stdin=sjis(f'DROP DATABASE IF EXISTS "{name}";\n'))

    def test_a_japanese_database_name_on_the_command_line_and_in_connect(self):
        self.database("開発")
        argv = ["-h", HOST, "-p", PORT, "-U", USER, "-d", "開発", "-X", "-c", "SELECT current_database()"]
        session = PtySession([a.encode("utf-8") for a in argv], env=utf8_env(), connect=False)
        output, code = session.finish()
        self.assertEqual(code, 0, output)
        self.assertIn(" 開発\r\n".encode("utf-8"), output)
        session = start(utf8_env())
        self.assertIn("開発=# ".encode("utf-8"), typed(session, "\\c 開発", until="開発=# ".encode("utf-8")))
        quit_session(self, session)

    @unittest.skipUnless(PG_BINDIR, "the server's programs are needed")
    def test_a_dump_of_a_japanese_database_is_restored(self):
        self.database("表示db")
        run([*connect_args(db="表示db"), "-X", "-q"], env=utf8_env(),
            stdin=sjis("CREATE TABLE 表 (列 text); INSERT INTO 表 VALUES ('ソ');\n"), connect=False)
        dump = self.path("dump.sql")
        subprocess.run([os.path.join(PG_BINDIR, "pg_dump"), "-h", HOST, "-p", PORT, "-U", USER,
                        "-C", "-E", "SJIS", "-f", dump, "表示db"], check=True)
        run(["-X", "-q"], stdin=sjis('DROP DATABASE "表示db";\n'))
        out, err, code = run(["-X", "-q", "-f", dump], env=utf8_env())
        self.assertEqual(code, 0, err)
        out, err, code = run([*connect_args(db="表示db"), "-X", "-q", "-A", "-t",
                              "-c", "SELECT 列 FROM 表"], env=utf8_env(), connect=False)
        self.assertEqual(out, "ソ\n".encode("utf-8"))


if __name__ == "__main__":
    main()
