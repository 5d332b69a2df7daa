"""The small commands of every day against the real server: \\echo -n, \\warn,
\\prompt, \\setenv, \\getenv, \\cd, \\errverbose, \\password, \\sf, \\ef, \\sv, \\ev."""

import os
import select
import stat
import subprocess
import sys
import tempfile
import textwrap
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kelmtest  # noqa: E402
from kelmtest import (PtySession, ThrowawayServer, base_env, own_database, run, sjis,  # noqa: E402
                      sjis_lines)

SMALL_DB = "kelm_small_commands"


def piped(*lines, env=None, cwd=None):
    """The lines as one script on standard input, in the test's database."""
    args = [kelmtest.KELMJ, *kelmtest.connect_args(db=SMALL_DB), "-X"]
    proc = subprocess.run(args, input=sjis_lines(*lines), stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, env=env or base_env(), cwd=cwd,
                          timeout=60, start_new_session=True)
    return proc.stdout, proc.stderr, proc.returncode


class SmallCommands(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        own_database(cls, SMALL_DB)

    def test_echo_warn_prompt_and_the_environment(self):
        with tempfile.TemporaryDirectory(prefix="kelm_small_") as folder:
            # Names on the system are Shift_JIS here, as the tests' system speaks it.
            below = os.path.join(folder.encode(), "下".encode("cp932"))
            os.mkdir(below)
            out, err, code = piped(
                r"\echo -n 改行なし",
                r"\echo 。",
                r"\warn 警告 です",
                r"\warn 次",
                # Without a terminal the answer is the next line of the script.
                r"\prompt 名前は? name",
                "山田 太郎",
                r"\echo :name",
                r"\setenv KELM_SMALL 値です",
                r"\getenv got KELM_SMALL",
                r"\echo :got",
                r"\! printenv KELM_SMALL",
                r"\setenv KELM_SMALL",
                r"\getenv got KELM_SMALL",
                r"\echo :got",
                r"\cd 下",
                r"\o 結果.txt",
                "SELECT 1 AS one;",
                r"\o",
                r"\cd",
                r"\! pwd",
                r"\cd 無い",
                env=base_env(HOME=folder), cwd=folder)
            self.assertEqual(out, sjis(
                "改行なし。\n山田 太郎\n値です\n値です\n値です\n") + folder.encode() + b"\n")
            self.assertEqual(err, sjis(
                "警告 です\n次\n名前は?"
                "\\cd: フォルダ \"無い\" に移れません: No such file or directory\n"))
            self.assertEqual(code, 0)
            with open(os.path.join(below, "結果.txt".encode("cp932")), "rb") as stream:
                self.assertIn(b"(1 row)", stream.read())

    def test_errverbose_shows_every_field(self):
        out, err, code = piped(
            r"\errverbose",
            "CREATE TABLE 品目 (数 int CONSTRAINT 正の数 CHECK (数 > 0));",
            "INSERT INTO 品目 VALUES (-1);",
            r"\errverbose",
        )
        self.assertEqual(code, 0)
        self.assertIn(sjis("ERROR:  new row for relation \"品目\" violates check constraint "
                           "\"正の数\"\n"), err)
        verbose = out.split(b"CREATE TABLE\n", 1)[1]
        self.assertTrue(out.startswith(sjis("サーバからのエラーはまだありません。\n")), out)
        for line in ["ERROR:  23514: new row for relation \"品目\" violates check constraint "
                     "\"正の数\"\n",
                     "DETAIL:  Failing row contains (-1).\n",
                     "SCHEMA NAME:  public\n",
                     "TABLE NAME:  品目\n",
                     "CONSTRAINT NAME:  正の数\n",
                     "LOCATION:  ExecConstraints, execMain.c:"]:
            self.assertIn(sjis(line), verbose)

    def test_function_definition_round_trip(self):
        create = ("CREATE FUNCTION 挨拶(名前 text) RETURNS text LANGUAGE plpgsql AS $$\n"
                  "BEGIN\n"
                  "  RETURN 'こんにちは、' || 名前 || ' さん';\n"
                  "END\n"
                  "$$;")
        with tempfile.TemporaryDirectory(prefix="kelm_small_") as folder:
            # The editor changes the greeting in the file it is given (Shift_JIS).
            editor = os.path.join(folder, "editor.py")
            with open(editor, "w") as stream:
                stream.write(textwrap.dedent(f"""\
                    #!{sys.executable}
                    import sys
                    with open(sys.argv[1], encoding="cp932") as f:
                        text = f.read()
                    with open(sys.argv[1], "w", encoding="cp932") as f:
                        f.write(text.replace("こんにちは", "さようなら"))
                    """))
            os.chmod(editor, stat.S_IRWXU)
            out, err, code = piped(
                create,
                r"\sf 挨拶",
                r"\sf+ public.挨拶(text)",
                r"\ef 挨拶(text)",
                r"\g",
                "SELECT 挨拶('鈴木');",
                r"\sf no_such_function",
                env=base_env(KELM_EDITOR=editor))
        definition = ("CREATE OR REPLACE FUNCTION public.\"挨拶\"(\"名前\" text)\n"
                      " RETURNS text\n"
                      " LANGUAGE plpgsql\n"
                      "AS $function$\n"
                      "BEGIN\n"
                      "  RETURN 'こんにちは、' || 名前 || ' さん';\n"
                      "END\n"
                      "$function$\n")
        numbered = ("        CREATE OR REPLACE FUNCTION public.\"挨拶\"(\"名前\" text)\n"
                    "         RETURNS text\n"
                    "         LANGUAGE plpgsql\n"
                    "1       AS $function$\n"
                    "2       BEGIN\n"
                    "3         RETURN 'こんにちは、' || 名前 || ' さん';\n"
                    "4       END\n"
                    "5       $function$\n")
        self.assertEqual(out, sjis(
            "CREATE FUNCTION\n" + definition + numbered + "CREATE FUNCTION\n"
            "         挨拶          \n"
            "-----------------------\n"
            " さようなら、鈴木 さん\n"
            "(1 row)\n\n"), out.decode("cp932"))
        self.assertTrue(err.startswith(b"ERROR:  function \"no_such_function\" does not exist\n"),
                        err)
        self.assertEqual(code, 0)

    def test_view_definition_round_trip(self):
        with tempfile.TemporaryDirectory(prefix="kelm_small_") as folder:
            editor = os.path.join(folder, "editor.sh")
            with open(editor, "w") as stream:
                stream.write("#!/bin/sh\nsed -i 's/> 1/> 2/' \"$1\"\n")
            os.chmod(editor, stat.S_IRWXU)
            out, err, code = piped(
                "CREATE TABLE 元表 (番号 int);",
                "CREATE VIEW 一覧 WITH (security_barrier) AS SELECT 番号 FROM 元表 WHERE 番号 > 1"
                " WITH LOCAL CHECK OPTION;",
                r"\sv+ 一覧",
                r"\ev 一覧",
                r"\g",
                r"\sv 一覧",
                r"\sv 元表",
                env=base_env(KELM_EDITOR=editor))
        self.assertEqual(out, sjis(
            "CREATE TABLE\nCREATE VIEW\n"
            "1       CREATE OR REPLACE VIEW public.\"一覧\" WITH (security_barrier=true) AS\n"
            "2        SELECT \"元表\".\"番号\"\n"
            "3          FROM \"元表\"\n"
            "4         WHERE \"元表\".\"番号\" > 1\n"
            "5         WITH LOCAL CHECK OPTION\n"
            "CREATE VIEW\n"
            "CREATE OR REPLACE VIEW public.\"一覧\" WITH (security_barrier=true) AS\n"
            " SELECT \"元表\".\"番号\"\n"
            "   FROM \"元表\"\n"
            "  WHERE \"元表\".\"番号\" > 2\n"
            "  WITH LOCAL CHECK OPTION\n"), out.decode("cp932"))
        self.assertEqual(err, sjis("\"元表\" はビューではありません。\n"))
        self.assertEqual(code, 0)


def answer(session, keys, ending, timeout=20):
    """Types the keys; waits until the screen shows the ending after them."""
    start = len(session.buffer)
    session.send(keys)
    deadline = time.monotonic() + timeout
    while ending not in session.buffer[start:]:
        remaining = deadline - time.monotonic()
        ready, _, _ = select.select([session.fd], [], [], max(remaining, 0))
        if not ready:
            raise AssertionError(f"{ending!r} not seen; got {session.buffer[start:]!r}")
        chunk = os.read(session.fd, 4096)
        if not chunk:
            raise AssertionError(f"end of output; got {session.buffer[start:]!r}")
        session.buffer += chunk


class Password(unittest.TestCase):
    """On a server of the test's own: its log records every statement."""

    NEW_PASSWORD = "Kelm-n3w-secret"

    @classmethod
    def setUpClass(cls):
        cls.server = ThrowawayServer()
        cls.addClassCleanup(cls.server.remove)
        with open(os.path.join(cls.server.data, "pg_hba.conf"), "w") as hba:
            hba.write("local all kelm_pw_role scram-sha-256\nlocal all all trust\n")
        out, err, code = run([*cls.server.args(), "-X",
                              "-c", "CREATE ROLE kelm_pw_role LOGIN PASSWORD 'old-one'",
                              "-c", "ALTER SYSTEM SET log_statement = 'all'",
                              "-c", "SELECT pg_reload_conf()"], connect=False)
        assert code == 0, err

    def test_password_reaches_neither_history_nor_log(self):
        with tempfile.TemporaryDirectory(prefix="kelm_password_") as home:
            session = PtySession([*self.server.args(), "-X"], connect=False,
                                 env=base_env(TERM="dumb", HOME=home))
            prompt = b"postgres=# "
            session.read_until(prompt)
            answer(session, b"\\password kelm_pw_role\r",
                   sjis("ユーザ \"kelm_pw_role\" の新しいパスワード: "))
            answer(session, self.NEW_PASSWORD.encode() + b"\r", sjis("もう一度入力してください: "))
            answer(session, self.NEW_PASSWORD.encode() + b"\r", prompt)
            answer(session, b"\\password kelm_pw_role\r", sjis("の新しいパスワード: "))
            answer(session, b"one\r", sjis("もう一度入力してください: "))
            answer(session, b"other\r", sjis("\\password: パスワードが一致しません。"))
            session.send(b"\\q\r")
            screen, code = session.finish()
            self.assertEqual(code, 0, screen)
            # Not even the screen showed it.
            self.assertNotIn(self.NEW_PASSWORD.encode(), screen)
            with open(os.path.join(home, ".kelmj_history"), "rb") as stream:
                history = stream.read()
            self.assertIn(b"\\password kelm_pw_role", history)
            self.assertNotIn(self.NEW_PASSWORD.encode(), history)

        args = ["-h", self.server.socket, "-p", self.server.port, "-d", "postgres",
                "-U", "kelm_pw_role", "-X", "-A", "-t", "-c", "SELECT current_user"]
        out, err, code = run(args, connect=False,
                             env=base_env(PGPASSWORD=self.NEW_PASSWORD))
        self.assertEqual((out, err, code), (b"kelm_pw_role\n", b"", 0))
        out, err, code = run(args, connect=False, env=base_env(PGPASSWORD="old-one"))
        self.assertNotEqual(code, 0)

        with open(os.path.join(self.server.root, "server.log"), "rb") as stream:
            log = stream.read()
        self.assertIn(b"ALTER USER \"kelm_pw_role\" PASSWORD 'SCRAM-SHA-256$", log)
        self.assertNotIn(self.NEW_PASSWORD.encode(), log)


if __name__ == "__main__":
    kelmtest.main()
