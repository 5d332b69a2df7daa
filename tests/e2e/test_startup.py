"""Start-up of kelmj: command line, questions, connecting, exit codes, -c and
the console boundary, against the test cluster."""

import os
import subprocess
import tempfile
import unittest

from kelmtest import (HOST, KELMJ, PORT, USER, DB, PtySession, base_env, connect_args,
                      main, run, sjis, sql)

PW_USER = os.environ["KELM_TEST_PW_USER"]
PASSWORD = os.environ["KELM_TEST_PASSWORD"].encode()


class CommandLine(unittest.TestCase):
    def test_version(self):
        out, err, code = run(["-V"], connect=False)
        lines = out.split(b"\n")
        self.assertEqual(code, 0)
        self.assertEqual(lines[0], b"kelm (PostgreSQL) 7.1.2")
        self.assertEqual(lines[1], b"contains multibyte support")
        self.assertEqual(lines[4:], [b"Read the file COPYRIGHT or use the command \\copyright to see the",
                                     b"usage and distribution terms.", b""])
        self.assertEqual(err, b"")
        self.assertEqual(run(["--version", "-q"], connect=False)[0], out)

    def test_option_errors(self):
        cases = [
            (["-z"], "kelm: illegal option -- z\n詳細は 'kelmj --help' をごらんください。\n"),
            (["-c"], "kelm: option requires an argument -- c\n詳細は 'kelmj --help' をごらんください。\n"),
            (["-"], "kelmj のコンパイル時に、長いオプションのサポートが組み込まれていません。\n"
                    "--help で起動時オプションが表示できます。\n"),
            (["-P", "nosuch=1"], "\\pset: unknown option: nosuch\nkelmj: 印刷パラメータ nosuch をセットできませんでした。\n"),
            (["-v", "a-b=1"], "kelmj: 変数 a-b をセットできませんでした。\n"),
            (["-v", "a-b"], "kelmj: 変数 a-b を削除できませんでした。\n"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                out, err, code = run(args, connect=False)
                self.assertEqual((out, err, code), (b"", sjis(message), 1))

    def test_surplus_arguments_and_u_warnings(self):
        argv = ["-h", HOST, "-p", PORT, "-X", "-c", "SELECT 1", DB, USER, "extra"]
        out, err, code = run(argv, connect=False)
        self.assertEqual(code, 0)
        self.assertEqual(err, sjis("kelmj: 警告: 余分な引数 extra は無視されます。\n"))
        out, err, code = run(["-q"] + argv, connect=False)
        self.assertEqual((err, code), (b"", 0))

    def test_a_database_then_an_option_is_the_user_name(self):
        argv = ["-h", HOST, "-p", PORT, "-X", "-c", "SELECT current_user", DB, "-q"]
        out, err, code = run(argv, connect=False)
        self.assertEqual(code, 2)
        self.assertIn(b'role "-q" does not exist', err)


class SeveralSteps(unittest.TestCase):
    """-c and -f, as often as given, run in order over one connection."""

    def test_steps_run_in_order_over_one_connection(self):
        with tempfile.TemporaryDirectory() as home:
            script = os.path.join(home, "step.sql")
            with open(script, "wb") as f:
                f.write(b"\\echo script\nSELECT pg_backend_pid() AS pid;\n")
            with open(os.path.join(home, ".kelmrc"), "wb") as f:
                f.write(b"\\echo startup\n")
            out, err, code = run(["-A", "-t", "-c", "SELECT pg_backend_pid()", "-c", "\\echo two",
                                  "-f", script, "-c", "SELECT 'last'"], env=base_env(HOME=home))
            lines = out.decode().split("\n")
            self.assertEqual((err, code), (b"", 0))
            # The start-up file comes right before the first script.
            self.assertEqual(lines[1:4] + lines[5:], ["two", "startup", "script", "last", ""])
            self.assertEqual(lines[0], lines[4])  # one server process throughout

    def test_on_error_stop_ends_the_sequence(self):
        with tempfile.TemporaryDirectory() as folder:
            failing = os.path.join(folder, "failing.sql")
            with open(failing, "wb") as f:
                f.write(b"SELECT 1/0;\n\\echo rest of script\n")
            after = ["-c", "\\echo after"]
            cases = [
                # (steps, ON_ERROR_STOP, output, exit code)
                (["-c", "SELECT 1/0"] + after, False, b"after\n", 0),
                (["-c", "SELECT 1/0"] + after, True, b"", 1),
                (["-c", "\\i /nonexistent"] + after, True, b"", 1),
                (["-f", failing] + after, False, b"rest of script\nafter\n", 0),
                (["-f", failing] + after, True, b"", 3),
                (after + ["-c", "SELECT 1/0"], True, b"after\n", 1),
            ]
            for steps, stop, output, exit_code in cases:
                with self.subTest(steps=steps, stop=stop):
                    options = ["-X", "-q"] + (["-v", "ON_ERROR_STOP=1"] if stop else [])
                    out, err, code = run(options + steps)
                    self.assertEqual((out, code), (output, exit_code))
                    self.assertNotEqual(err, b"")


class Questions(unittest.TestCase):
    def test_host_and_user_come_from_libpq_defaults(self):
        # The environment, a URI or a service file names them; nothing is asked
        # and the piped script's first line is a statement.
        with tempfile.TemporaryDirectory(prefix="kelm_service_") as folder:
            services = os.path.join(folder, "services")
            with open(services, "w") as f:
                f.write(f"[kelm]\nhost={HOST}\nport={PORT}\nuser={USER}\ndbname={DB}\n")
            bare = {k: v for k, v in base_env().items()
                    if k not in ("PGHOST", "PGPORT", "PGUSER", "PGDATABASE")}
            uri = f"postgresql:///{DB}?host={HOST}&port={PORT}&user={USER}"
            cases = [
                ("environment", [], base_env()),
                ("service file", [], dict(bare, PGSERVICEFILE=services, PGSERVICE="kelm")),
                ("uri", ["-d", uri], bare),
            ]
            for name, args, env in cases:
                with self.subTest(name):
                    out, err, code = run(["-X", "-A", "-t", *args],
                                         stdin=b"SELECT 7 AS n;\nSELECT current_user;\n",
                                         env=env, connect=False)
                    self.assertEqual((out, err, code), (f"7\n{USER}\n".encode(), b"", 0))

    def test_password_retry_when_the_server_wants_one(self):
        session = PtySession(["-h", HOST, "-p", PORT, "-d", DB, "-U", PW_USER, "-X",
                              "-c", "SELECT current_user AS u"], connect=False)
        session.read_until(sjis("パスワード: "))
        session.send(PASSWORD + b"\r")
        output, code = session.finish()
        self.assertEqual(code, 0)
        self.assertIn(b"*" * len(PASSWORD) + b"\r\n", output)
        self.assertIn(PW_USER.encode(), output)
        self.assertNotIn(PASSWORD, output)

    def test_user_then_password_are_asked_and_a_wrong_password_ends_with_2(self):
        # Only the ask option asks for the user name.
        session = PtySession(["-h", HOST, "-p", PORT, "-d", DB, "-u", "-X", "-c", "SELECT 1"],
                             connect=False)
        session.read_until(sjis("ユーザ名: "))
        session.send(PW_USER.encode() + b"\r")
        session.read_until(sjis("パスワード: "))
        session.send(b"wrong\r")
        output, code = session.finish()
        self.assertEqual(code, 2)
        self.assertIn(b"*****\r\n", output)
        self.assertIn(b"kelmj: ", output)
        self.assertIn(b"password authentication failed", output)

    def test_questions_are_asked_on_the_terminal_only(self):
        # Standard output is a file of results and standard input a script: the
        # question and its stars go to the terminal, the file gets the rows only.
        with tempfile.TemporaryDirectory(prefix="kelm_ask_") as folder:
            target = os.path.join(folder, "rows.txt")
            script = os.path.join(folder, "in.sql")
            with open(script, "wb") as f:
                f.write(b"SELECT current_user;\n")
            command = (f"exec {KELMJ} -h '{HOST}' -p {PORT} -d {DB} -U {PW_USER} -W -X -A -t"
                       f" <'{script}' >'{target}'")
            pid, fd = os.forkpty() if hasattr(os, "forkpty") else (None, None)
            if pid == 0:
                os.execve("/bin/sh", ["/bin/sh", "-c", command], base_env(TERM="dumb"))
            session = PtySession.__new__(PtySession)
            session.pid, session.fd, session.buffer = pid, fd, b""
            session.read_until(sjis("パスワード: "))
            session.send(PASSWORD + b"\r")
            screen, code = session.finish()
            self.assertEqual(code, 0, screen)
            self.assertIn(b"*" * len(PASSWORD), screen)
            with open(target, "rb") as f:
                self.assertEqual(f.read(), f"{PW_USER}\n".encode())

    def test_no_retry_at_end_of_input(self):
        out, err, code = run(["-h", HOST, "-p", PORT, "-d", DB, "-U", PW_USER, "-X",
                              "-c", "SELECT 1"], stdin=b"", connect=False)
        self.assertEqual(code, 2)
        self.assertTrue(err.startswith(b"kelmj: "), err)
        self.assertTrue(err.endswith(b"fe_sendauth: no password supplied\n"), err)


class Statements(unittest.TestCase):
    def test_exit_codes(self):
        self.assertEqual(sql("SELECT 1")[2], 0)
        out, err, code = sql("SELECT * FROM no_such_table")
        self.assertEqual(code, 1)
        self.assertTrue(err.startswith(b'ERROR:  relation "no_such_table" does not exist'), err)
        out, err, code = run(["-h", "/nonexistent", "-p", PORT, "-U", USER, "-c", "SELECT 1"],
                             connect=False)
        self.assertEqual(code, 2)
        self.assertTrue(err.startswith(b"kelmj: connection to server on socket"), err)

    def test_command_status_echo_and_quiet(self):
        self.assertEqual(sql("CREATE TEMP TABLE t (a int)"), (b"CREATE TABLE\n", b"", 0))
        self.assertEqual(sql("CREATE TEMP TABLE t (a int)", "-q"), (b"", b"", 0))
        self.assertEqual(sql("SELECT 2 AS b", "-e")[0], b"SELECT 2 AS b\n b \n---\n 2\n(1 row)\n\n")
        self.assertEqual(sql("SELECT 2 AS b", "-a")[0], b"SELECT 2 AS b\n b \n---\n 2\n(1 row)\n\n")
        self.assertEqual(sql("", "-a"), (b"\n", b"", 0))

    def test_notices_and_notifications(self):
        out, err, code = sql("DO $$BEGIN RAISE NOTICE 'hello'; END$$")
        self.assertEqual((out, err, code), (b"DO\n", b"NOTICE:  hello\n", 0))
        channel = f"kelm_channel_{os.getpid()}"
        out, err, code = sql(f"LISTEN {channel}; NOTIFY {channel}")
        self.assertEqual(code, 0)
        self.assertRegex(out.decode("cp932"),
                         rf"^NOTIFY\npid '\d+' を持つバックエンドからの非同期通知 '{channel}' を受け取りました。\n$")

    def test_single_step(self):
        self.assertEqual(sql("SELECT 3 AS c", "-s", stdin=b"x\n")[2], 1)
        out, err, code = sql("SELECT 3 AS c", "-s", stdin=b"\n")
        self.assertEqual(code, 0)
        self.assertTrue(out.startswith(sjis("***(シングルステップモード: クエリーの検査)")), out)
        self.assertIn(b"\nSELECT 3 AS c\n", out)
        self.assertTrue(out.endswith(b" c \n---\n 3\n(1 row)\n\n"), out)

    def test_copy_out_and_in(self):
        self.assertEqual(sql("COPY (SELECT 1, 'x') TO STDOUT"), (b"1\tx\n", b"", 0))
        # Binary data arrives unchanged: the file signature, then one row.
        out, err, code = sql("COPY (SELECT 7::int4) TO STDOUT (FORMAT binary)")
        self.assertEqual((err, code), (b"", 0))
        self.assertTrue(out.startswith(b"PGCOPY\n\xff\r\n\x00"), out)
        self.assertIn(b"\x00\x01\x00\x00\x00\x04\x00\x00\x00\x07", out)
        # A long line whose last chunk reads "\." is data, not the end.
        long_line = ("COPY (SELECT v FROM (VALUES (1, repeat('x', 8190) || E'\\\\.'), "
                     "(2, 'second')) t(n, v) ORDER BY n) TO STDOUT")
        self.assertEqual(sql(long_line), (b"x" * 8190 + b"\\\\.\nsecond\n", b"", 0))
        # The server's error in the middle of the data is shown, not only counted.
        self.assertEqual(sql("COPY (SELECT 1 / (2 - x) FROM generate_series(1, 3) x) TO STDOUT"),
                         (b"1\n", b"ERROR:  division by zero\n", 1))
        name = f"copy_in_{os.getpid()}"
        self.assertEqual(sql(f"CREATE TABLE {name} (a int, b text)")[2], 0)
        try:
            self.assertEqual(sql(f"COPY {name} FROM STDIN", stdin=b"1\tone\n2\ttwo\n")[2], 0)
            self.assertEqual(sql(f"SELECT count(*) AS n FROM {name}")[0],
                             b" n \n---\n 2\n(1 row)\n\n")
            # Data the server refuses fails the statement with the server's words.
            self.assertEqual(sql(f"COPY {name} FROM STDIN", stdin=b"3\tthree\nx\tbad\n"),
                             (b"", b'ERROR:  invalid input syntax for type integer: "x"\n'
                                   + f'CONTEXT:  COPY {name}, line 2, column a: "x"\n'.encode(), 1))
        finally:
            sql(f"DROP TABLE {name}")

    def test_lost_connection_ends_with_2_when_not_interactive(self):
        out, err, code = sql("SELECT pg_terminate_backend(pg_backend_pid())")
        self.assertEqual(code, 2)
        self.assertTrue(err.endswith(sjis("サーバへの接続が失われました。\n")), err)

    def test_output_targets(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "out.txt")
            self.assertEqual(sql("SELECT 4 AS d", "-o", path), (b"", b"", 0))
            with open(path, "rb") as f:
                self.assertEqual(f.read(), b" d \n---\n 4\n(1 row)\n\n")
            piped = os.path.join(folder, "piped.txt")
            self.assertEqual(sql("SELECT 5 AS e", "-o", f"|tr 5 6 > {piped}")[2], 0)
            with open(piped, "rb") as f:
                self.assertEqual(f.read(), b" e \n---\n 6\n(1 row)\n\n")
        out, err, code = sql("SELECT 1 AS f", "-o", "/nonexistent/x")
        self.assertEqual(err, b"/nonexistent/x: No such file or directory\n")
        self.assertEqual((out, code), (b" f \n---\n 1\n(1 row)\n\n", 0))

    def test_a_once_target_that_cannot_be_opened(self):
        script = b"SELECT 1 AS a \\g /nonexistent/x\nSELECT 2 AS b;\n"
        self.assertEqual(run(["-X"], stdin=script),
                         (b" b \n---\n 2\n(1 row)\n\n", b"/nonexistent/x: No such file or directory\n", 0))
        self.assertEqual(run(["-X", "-v", "ON_ERROR_STOP=1"], stdin=script)[2], 3)

    def test_a_pipe_that_ends_early_does_not_end_kelmj(self):
        out, err, code = sql("SELECT generate_series(1, 200000) AS n", "-o", "|head -c 10")
        self.assertEqual((out, code), (b"   n    \n-", 0))

    def test_shift_jis_round_trip(self):
        out, err, code = sql("SELECT 'ソ表' AS x".encode("cp932"))
        self.assertEqual(code, 0, err)
        self.assertEqual(out, b"  x   \n------\n " + sjis("ソ表") + b"\n(1 row)\n\n")


class Scripts(unittest.TestCase):
    def test_lastoid_after_insert(self):
        script = (b"CREATE TEMP TABLE lastoid_t (a int);\n"
                  b"INSERT INTO lastoid_t VALUES (1);\n\\echo :LASTOID\n")
        out, err, code = run(["-X", "-q"], stdin=script)
        self.assertEqual((out, err, code), (b"0\n", b"", 0))

    def test_startup_file(self):
        with tempfile.TemporaryDirectory() as home:
            for name, line in ((".kelmrc-7.1.2", b"\\echo versioned :PROMPT1\n"),
                               (".kelmrc", b"\\echo plain\n")):
                with open(os.path.join(home, name), "wb") as f:
                    f.write(line)
            env = base_env(HOME=home)
            # It runs after the prompts are set, so -v cannot change them; only
            # the versioned file runs.
            self.assertEqual(run(["-v", "PROMPT1=x"], env=env), (b"versioned %/%R%# \n", b"", 0))
            self.assertEqual(run(["-X"], env=env), (b"", b"", 0))
            os.remove(os.path.join(home, ".kelmrc-7.1.2"))
            self.assertEqual(run(["-f", os.devnull], env=env), (b"plain\n", b"", 0))

    def test_lost_connection_in_an_included_script_ends_the_run(self):
        with tempfile.TemporaryDirectory() as folder:
            inner = os.path.join(folder, "inner.sql")
            with open(inner, "wb") as f:
                f.write(b"SELECT pg_terminate_backend(pg_backend_pid());\n\\echo inner\n")
            out, err, code = run(["-X", "-q", "-t"],
                                 stdin=f"\\i {inner}\n\\echo outer\n".encode())
            self.assertEqual(code, 2)
            self.assertNotIn(b"inner", out)
            self.assertNotIn(b"outer", out)
            self.assertTrue(err.endswith(f"kelmj:{inner}:1: ".encode()
                                         + sjis("サーバへの接続が失われました。\n")), err)

    def test_no_history_without_the_console(self):
        # Only interactive editing keeps a history; \s says so and fails.
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "history")
            stdin = f"\\s {path}\n\\s\n\\echo after\n".encode()
            message = sjis("\\s: 行編集を使っていないので、コマンド履歴はありません。\n")
            self.assertEqual(run(["-X"], stdin=stdin, env=base_env(HOME=folder)),
                             (b"after\n", message * 2, 0))
            self.assertEqual(run(["-X", "-v", "ON_ERROR_STOP=1"], stdin=stdin,
                                 env=base_env(HOME=folder)), (b"", message, 3))
            self.assertFalse(os.path.exists(path))
            self.assertFalse(os.path.exists(os.path.join(folder, ".kelmj_history")))

    def test_notices_carry_the_script_position(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "notice.sql")
            with open(path, "wb") as f:
                f.write(b"SELECT 1;\nDROP TABLE IF EXISTS no_such_table_here;\n")
            out, err, code = run(["-X", "-q", "-f", path])
            self.assertEqual(code, 0)
            self.assertEqual(err, f'kelmj:{path}:2: NOTICE:  table "no_such_table_here" '
                                  f'does not exist, skipping\n'.encode())


class ClosedStandardStreams(unittest.TestCase):
    """Started with 0, 1 or 2 closed, the server connection must not take the
    free descriptor: the terminal's own output would go into it."""

    def run_closed(self, descriptor, args):
        argv = [KELMJ] + connect_args() + list(args)
        proc = subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, env=base_env(), timeout=30,
                              start_new_session=True, preexec_fn=lambda: os.close(descriptor))
        return proc.stdout, proc.stderr, proc.returncode

    def test_each_closed_descriptor(self):
        table = f"closed_fd_{os.getpid()}"
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "script.sql")
            for descriptor in (0, 1, 2):
                with self.subTest(descriptor=descriptor):
                    with open(path, "wb") as f:
                        f.write(f"CREATE TABLE {table}_{descriptor} (a int);\n"
                                f"INSERT INTO {table}_{descriptor} VALUES ({descriptor});\n"
                                "SELECT 1 / 0;\n"
                                f"SELECT a FROM {table}_{descriptor};\n".encode())
                    # -s reads its answers from standard input itself.
                    out, err, code = self.run_closed(descriptor, ["-X", "-q", "-s", "-f", path])
                    self.addCleanup(sql, f"DROP TABLE IF EXISTS {table}_{descriptor}")
                    self.assertEqual(code, 0, err)
                    if descriptor != 1:
                        self.assertTrue(out.endswith(f" a \n---\n {descriptor}\n(1 row)\n\n"
                                                     .encode()), out)
                    if descriptor != 2:
                        self.assertEqual(err, f"kelmj:{path}:3: ERROR:  division by zero\n"
                                         .encode())
                    self.assertEqual(sql(f"SELECT a FROM {table}_{descriptor}")[0],
                                     f" a \n---\n {descriptor}\n(1 row)\n\n".encode())
            # A password question reads standard input, which must not be the socket.
            with open(path, "wb") as f:
                f.write(f"\\c - {PW_USER}\n".encode())
            out, err, code = self.run_closed(0, ["-X", "-q", "-f", path])
            self.assertEqual(code, 2)
            self.assertTrue(err.startswith(b"Password: "), err)
            self.assertTrue(err.endswith(b"fe_sendauth: no password supplied\n"), err)


class Interactive(unittest.TestCase):
    def test_welcome_text_and_quit(self):
        session = PtySession(["-X"])
        session.read_until(sjis("\\q で終了します。\n\n").replace(b"\n", b"\r\n"))
        session.read_until(DB.encode() + b"=# ")
        session.send(b"\\q\r")
        output, code = session.finish()
        self.assertEqual(code, 0)
        self.assertTrue(output.startswith(sjis("PostgreSQL の会話型端末 kelmj へようこそ。")), output)

    def test_quiet_suppresses_the_welcome_text(self):
        session = PtySession(["-X", "-q"])
        first = session.read_until(DB.encode() + b"=# ")
        self.assertEqual(first, DB.encode() + b"=# ")
        session.send(b"\\q\r")
        self.assertEqual(session.finish()[1], 0)

    def test_hidden_queries_are_echoed_and_noexec_does_not_send_them(self):
        echo = sjis("******* 問い合わせ ******\r\n"
                    f"SELECT usesuper FROM pg_user WHERE usename = '{USER}'\r\n"
                    "*************************\r\n\r\n")
        for args, prompt in ((["-E"], "=# "), (["-v", "ECHO_HIDDEN=noexec"], "=> ")):
            with self.subTest(args=args):
                session = PtySession(["-X", "-q", *args])
                shown = session.read_until(DB.encode() + prompt.encode())
                self.assertTrue(shown.startswith(echo), shown)
                session.send(b"\\q\r")
                self.assertEqual(session.finish()[1], 0)

    def test_copy_data_ended_at_the_console_leaves_the_terminal_reading(self):
        session = PtySession(["-X", "-q", "-n"])
        session.read_until(DB.encode() + b"=# ")
        session.send(b"CREATE TEMP TABLE console_copy (a int);\r")
        session.send(b"COPY console_copy FROM STDIN;\r")
        session.read_until(b">> ")
        session.send(b"5\r")
        session.read_until(b"5\r\n>> ")
        session.send(b"\x04")
        session.read_until(b"\\.\r\n" + DB.encode() + b"=# ")
        session.send(b"SELECT sum(a) AS total FROM console_copy;\r")
        session.read_until(b"\r\n     5\r\n")
        session.send(b"\\q\r")
        self.assertEqual(session.finish()[1], 0)

    def test_one_reset_after_a_lost_connection(self):
        session = PtySession(["-X", "-q"])
        session.read_until(DB.encode() + b"=# ")
        session.send(b"SELECT pg_terminate_backend(pg_backend_pid());\r")
        session.read_until(b"The connection to the server was lost. Attempting reset: Succeeded.\r\n")
        session.send(b"SELECT 41 + 1 AS answer;\r")
        session.read_until(b" 42\r\n")
        session.send(b"\\q\r")
        self.assertEqual(session.finish()[1], 0)


class Console(unittest.TestCase):
    def test_utf8_terminal_sees_converted_text(self):
        env = base_env(TERM="dumb", PAGER="cat", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        del env["KELM_CONSOLE_CONVERSION"]
        session = PtySession(["-X", "-c", "SELECT 'ソ表' AS x".encode("utf-8")], env=env)
        output, code = session.finish()
        self.assertEqual(code, 0)
        self.assertIn("ソ表".encode("utf-8"), output)

    def test_typed_text_is_converted_and_a_character_without_shift_jis_is_reported(self):
        env = base_env(TERM="dumb", PAGER="cat", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        del env["KELM_CONSOLE_CONVERSION"]
        session = PtySession(["-X", "-q"], env=env)
        session.read_until(DB.encode() + b"=# ")
        session.send("SELECT '\U0001F600' AS x;\r".encode("utf-8"))
        session.read_until("は Shift_JIS で表せません。".encode("utf-8"))
        session.send("SELECT 'ソ表' AS y;\r".encode("utf-8"))
        session.read_until(" ソ表\r\n".encode("utf-8"))
        session.send(b"\\q\r")
        self.assertEqual(session.finish()[1], 0)

    def test_files_stay_shift_jis_under_a_utf8_locale(self):
        env = base_env(LANG="C.UTF-8", LC_ALL="C.UTF-8")
        del env["KELM_CONSOLE_CONVERSION"]
        out, err, code = run(["-X", "-c", "SELECT 1 FROM nosuch"], env=env)
        self.assertEqual(code, 1)
        self.assertIn(b"nosuch", err)


if __name__ == "__main__":
    main()
