#!/usr/bin/env python3
"""Writes terminal/output/sql_help_table.cpp, the table behind \\h, from the
server's SQL command reference (Debian's postgresql-doc-15, its sql-*.html
pages only) and the table already there.

Run by hand when the server's grammar changes, after
`apt-get install postgresql-doc-15`:

    tests/tools/generate_sql_help_table.py [html-folder]

The commands come from the reference's command list (sql-commands.html), each
synopsis from the <pre class="synopsis"> of the command's own page, with the
words that join its parts put into Japanese. The entries the table has held
since its first version keep their description and synopsis as the file has
them; the server's synopsis of today is added to them as a second synopsis
(none where today's grammar has nothing more). The descriptions of the other
commands are our own, below. The file is rewritten and then formatted with
clang-format.
"""

import html
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "..", "..", "terminal", "output", "sql_help_table.cpp")
DOCS = "/usr/share/doc/postgresql-doc-15/html"

# The table's first version: these entries keep their text byte for byte.
FIRST_VERSION = (
    "ABORT", "ALTER GROUP", "ALTER TABLE", "ALTER USER", "BEGIN", "CHECKPOINT", "CLOSE",
    "CLUSTER", "COMMENT", "COMMIT", "COPY", "CREATE AGGREGATE", "CREATE CONSTRAINT TRIGGER",
    "CREATE DATABASE", "CREATE FUNCTION", "CREATE GROUP", "CREATE INDEX", "CREATE LANGUAGE",
    "CREATE OPERATOR", "CREATE RULE", "CREATE SEQUENCE", "CREATE TABLE", "CREATE TABLE AS",
    "CREATE TRIGGER", "CREATE TYPE", "CREATE USER", "CREATE VIEW", "DECLARE", "DELETE",
    "DROP AGGREGATE", "DROP DATABASE", "DROP FUNCTION", "DROP GROUP", "DROP INDEX",
    "DROP LANGUAGE", "DROP OPERATOR", "DROP RULE", "DROP SEQUENCE", "DROP TABLE",
    "DROP TRIGGER", "DROP TYPE", "DROP USER", "DROP VIEW", "END", "EXPLAIN", "FETCH", "GRANT",
    "INSERT", "LISTEN", "LOAD", "LOCK", "MOVE", "NOTIFY", "REINDEX", "RESET", "REVOKE",
    "ROLLBACK", "SELECT", "SELECT INTO", "SET", "SET CONSTRAINTS", "SET TRANSACTION", "SHOW",
    "TRUNCATE", "UNLISTEN", "UPDATE", "VACUUM",
)

# First-version entries whose synopsis already says all today's grammar does.
NOTHING_ADDED = ("CHECKPOINT", "LISTEN", "LOAD", "RESET", "SET CONSTRAINTS", "SHOW", "UNLISTEN")

# Commands without a page of their own: the page whose synopsis covers them.
PAGE_OF = {"CREATE CONSTRAINT TRIGGER": "sql-createtrigger.html"}

DESCRIPTIONS = {
    "ALTER AGGREGATE": "集約関数の定義を変更する",
    "ALTER COLLATION": "照合順序の定義を変更する",
    "ALTER CONVERSION": "エンコーディング変換の定義を変更する",
    "ALTER DATABASE": "データベースの属性を変更する",
    "ALTER DEFAULT PRIVILEGES": "これから作るオブジェクトに与えるアクセス権を定義する",
    "ALTER DOMAIN": "ドメインの定義を変更する",
    "ALTER EVENT TRIGGER": "イベントトリガの定義を変更する",
    "ALTER EXTENSION": "拡張機能を更新する、またはその構成オブジェクトを変更する",
    "ALTER FOREIGN DATA WRAPPER": "外部データラッパの定義を変更する",
    "ALTER FOREIGN TABLE": "外部テーブルの定義を変更する",
    "ALTER FUNCTION": "関数の定義を変更する",
    "ALTER INDEX": "インデックスの定義を変更する",
    "ALTER LANGUAGE": "手続き言語の定義を変更する",
    "ALTER LARGE OBJECT": "ラージオブジェクトの所有者を変更する",
    "ALTER MATERIALIZED VIEW": "マテリアライズドビューの定義を変更する",
    "ALTER OPERATOR": "演算子の定義を変更する",
    "ALTER OPERATOR CLASS": "演算子クラスの定義を変更する",
    "ALTER OPERATOR FAMILY": "演算子族の定義を変更する",
    "ALTER POLICY": "行単位セキュリティのポリシーの定義を変更する",
    "ALTER PROCEDURE": "プロシージャの定義を変更する",
    "ALTER PUBLICATION": "パブリケーションの定義を変更する",
    "ALTER ROLE": "データベースロールの属性を変更する",
    "ALTER ROUTINE": "ルーチン(関数またはプロシージャ)の定義を変更する",
    "ALTER RULE": "書き換えルールの名前を変更する",
    "ALTER SCHEMA": "スキーマの名前または所有者を変更する",
    "ALTER SEQUENCE": "シーケンス番号生成器の定義を変更する",
    "ALTER SERVER": "外部サーバの定義を変更する",
    "ALTER STATISTICS": "拡張統計情報の定義を変更する",
    "ALTER SUBSCRIPTION": "サブスクリプションの定義を変更する",
    "ALTER SYSTEM": "サーバの設定パラメータを変更する",
    "ALTER TABLESPACE": "テーブル空間の定義を変更する",
    "ALTER TEXT SEARCH CONFIGURATION": "全文検索設定の定義を変更する",
    "ALTER TEXT SEARCH DICTIONARY": "全文検索辞書の定義を変更する",
    "ALTER TEXT SEARCH PARSER": "全文検索パーサの定義を変更する",
    "ALTER TEXT SEARCH TEMPLATE": "全文検索テンプレートの定義を変更する",
    "ALTER TRIGGER": "トリガの定義を変更する",
    "ALTER TYPE": "データ型の定義を変更する",
    "ALTER USER MAPPING": "ユーザマッピングの定義を変更する",
    "ALTER VIEW": "ビューの定義を変更する",
    "ANALYZE": "データベースの統計情報を収集する",
    "CALL": "プロシージャを呼び出す",
    "COMMIT PREPARED": "二相コミットのために準備したトランザクションをコミットする",
    "CREATE ACCESS METHOD": "新しいアクセスメソッドを定義する",
    "CREATE CAST": "新しい型変換を定義する",
    "CREATE COLLATION": "新しい照合順序を定義する",
    "CREATE CONVERSION": "新しいエンコーディング変換を定義する",
    "CREATE DOMAIN": "新しいドメインを定義する",
    "CREATE EVENT TRIGGER": "新しいイベントトリガを定義する",
    "CREATE EXTENSION": "拡張機能をインストールする",
    "CREATE FOREIGN DATA WRAPPER": "新しい外部データラッパを定義する",
    "CREATE FOREIGN TABLE": "新しい外部テーブルを定義する",
    "CREATE MATERIALIZED VIEW": "新しいマテリアライズドビューを定義する",
    "CREATE OPERATOR CLASS": "新しい演算子クラスを定義する",
    "CREATE OPERATOR FAMILY": "新しい演算子族を定義する",
    "CREATE POLICY": "テーブルに行単位セキュリティの新しいポリシーを定義する",
    "CREATE PROCEDURE": "新しいプロシージャを定義する",
    "CREATE PUBLICATION": "新しいパブリケーションを定義する",
    "CREATE ROLE": "新しいデータベースロールを定義する",
    "CREATE SCHEMA": "新しいスキーマを定義する",
    "CREATE SERVER": "新しい外部サーバを定義する",
    "CREATE STATISTICS": "拡張統計情報を定義する",
    "CREATE SUBSCRIPTION": "新しいサブスクリプションを定義する",
    "CREATE TABLESPACE": "新しいテーブル空間を定義する",
    "CREATE TEXT SEARCH CONFIGURATION": "新しい全文検索設定を定義する",
    "CREATE TEXT SEARCH DICTIONARY": "新しい全文検索辞書を定義する",
    "CREATE TEXT SEARCH PARSER": "新しい全文検索パーサを定義する",
    "CREATE TEXT SEARCH TEMPLATE": "新しい全文検索テンプレートを定義する",
    "CREATE TRANSFORM": "新しいトランスフォームを定義する",
    "CREATE USER MAPPING": "外部サーバに対するユーザの新しいマッピングを定義する",
    "DEALLOCATE": "準備済み文を解放する",
    "DISCARD": "セッションの状態を破棄する",
    "DO": "無名のコードブロックを実行する",
    "DROP ACCESS METHOD": "アクセスメソッドを削除する",
    "DROP CAST": "型変換を削除する",
    "DROP COLLATION": "照合順序を削除する",
    "DROP CONVERSION": "エンコーディング変換を削除する",
    "DROP DOMAIN": "ドメインを削除する",
    "DROP EVENT TRIGGER": "イベントトリガを削除する",
    "DROP EXTENSION": "拡張機能を削除する",
    "DROP FOREIGN DATA WRAPPER": "外部データラッパを削除する",
    "DROP FOREIGN TABLE": "外部テーブルを削除する",
    "DROP MATERIALIZED VIEW": "マテリアライズドビューを削除する",
    "DROP OPERATOR CLASS": "演算子クラスを削除する",
    "DROP OPERATOR FAMILY": "演算子族を削除する",
    "DROP OWNED": "データベースロールが所有するオブジェクトを削除する",
    "DROP POLICY": "テーブルから行単位セキュリティのポリシーを削除する",
    "DROP PROCEDURE": "プロシージャを削除する",
    "DROP PUBLICATION": "パブリケーションを削除する",
    "DROP ROLE": "データベースロールを削除する",
    "DROP ROUTINE": "ルーチン(関数またはプロシージャ)を削除する",
    "DROP SCHEMA": "スキーマを削除する",
    "DROP SERVER": "外部サーバを削除する",
    "DROP STATISTICS": "拡張統計情報を削除する",
    "DROP SUBSCRIPTION": "サブスクリプションを削除する",
    "DROP TABLESPACE": "テーブル空間を削除する",
    "DROP TEXT SEARCH CONFIGURATION": "全文検索設定を削除する",
    "DROP TEXT SEARCH DICTIONARY": "全文検索辞書を削除する",
    "DROP TEXT SEARCH PARSER": "全文検索パーサを削除する",
    "DROP TEXT SEARCH TEMPLATE": "全文検索テンプレートを削除する",
    "DROP TRANSFORM": "トランスフォームを削除する",
    "DROP USER MAPPING": "外部サーバに対するユーザマッピングを削除する",
    "EXECUTE": "準備済み文を実行する",
    "IMPORT FOREIGN SCHEMA": "外部サーバからテーブル定義を取り込む",
    "MERGE": "条件に応じてテーブルの行を挿入、更新、削除する",
    "PREPARE": "文を実行に備えて準備する",
    "PREPARE TRANSACTION": "現在のトランザクションを二相コミットに備えて準備する",
    "REASSIGN OWNED": "データベースロールが所有するオブジェクトの所有者を変更する",
    "REFRESH MATERIALIZED VIEW": "マテリアライズドビューの内容を入れ替える",
    "RELEASE SAVEPOINT": "定義済みのセーブポイントを破棄する",
    "ROLLBACK PREPARED": "二相コミットのために準備したトランザクションを取り消す",
    "ROLLBACK TO SAVEPOINT": "セーブポイントまでロールバックする",
    "SAVEPOINT": "現在のトランザクションに新しいセーブポイントを定義する",
    "SECURITY LABEL": "オブジェクトのセキュリティラベルを定義または変更する",
    "SET ROLE": "現在のセッションの現在のユーザ識別子を設定する",
    "SET SESSION AUTHORIZATION": "セッションユーザ識別子と現在のユーザ識別子を設定する",
    "START TRANSACTION": "トランザクションブロックを開始する",
    "TABLE": "テーブルの全行を取り出す",
    "VALUES": "行の集合を計算する",
    "WITH": "共通テーブル式(WITH 問い合わせ)を付けて文を実行する",
}

# The words that join a synopsis' parts, in Japanese.
JOINING_LINES = [
    (re.compile(r"^(?:where|and) (\S+) (?:is|can be)(?: one of)?:$"), None),
    (re.compile(r"^index_parameters in UNIQUE, PRIMARY KEY, and EXCLUDE constraints are:$"),
     "UNIQUE、PRIMARY KEY、EXCLUDE 制約の index_parameters は次の形:"),
    (re.compile(r"^exclude_element in an EXCLUDE constraint is:$"),
     "EXCLUDE 制約の exclude_element は次の形:"),
    (re.compile(r"^referential_action in a FOREIGN KEY/REFERENCES constraint is:$"),
     "FOREIGN KEY/REFERENCES 制約の referential_action は次のいずれか:"),
]


def joining_line(line):
    for pattern, text in JOINING_LINES:
        match = pattern.match(line)
        if match and text is None:
            return match.group(1) + (" は次のいずれか:" if "one of" in line or "can be" in line
                                     else " は次の形:")
        if match:
            return text
    if re.match(r"^[a-z]\w* .*:$", line):
        sys.exit("a joining line without a Japanese form: " + line)
    return line


def page_synopsis(docs, page):
    with open(os.path.join(docs, page), encoding="utf-8") as f:
        text = f.read()
    block = re.search(r'class="refsynopsisdiv">(.*?)</div>', text, re.S).group(1)
    pres = re.findall(r'<pre class="synopsis">(.*?)</pre>', block, re.S)
    plain = "\n\n".join(html.unescape(re.sub(r"<.*?>", "", pre)).strip("\n") for pre in pres)
    return "\n".join(joining_line(line.rstrip()) for line in plain.split("\n"))


def command_pages(docs):
    with open(os.path.join(docs, "sql-commands.html"), encoding="utf-8") as f:
        text = f.read()
    pages = dict((name, page) for page, name in
                 re.findall(r'<a href="(sql-[a-z0-9-]+\.html)">([A-Z][A-Z ]*)</a>', text))
    pages.update(PAGE_OF)
    return pages


# TABLE and WITH are described on SELECT's page; WITH leads the statements
# whose synopses begin with it (SELECT, INSERT, UPDATE, DELETE, MERGE).
def select_page_statements(select):
    table = next(line for line in select.split("\n") if line.startswith("TABLE "))
    with_query = select[select.index("with_query は次の形:"):select.index("\n\n" + table)]
    statements = ("WITH [ RECURSIVE ] with_query [, ...]\n"
                  "    { select | insert | update | delete | merge }")
    return {"TABLE": table, "WITH": statements + "\n\n" + with_query}


def c_literal(text):
    text.encode("cp932")  # the build takes only what CP932 can spell
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def c_text(text, indent):
    lines = text.split("\n")
    pieces = [c_literal(line + "\n") for line in lines[:-1]] + [c_literal(lines[-1])]
    return ("\n" + indent).join(pieces)


def read_table(path):
    """The entries of the file as it is: name -> [description, synopsis, ...]."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    body = text[text.index("kSqlHelpTable[] = {") + len("kSqlHelpTable[] = {"):]
    entries, fields, field, seen = {}, [], "", False
    for token in re.findall(r'"(?:[^"\\]|\\.)*"|nullptr|};|[{},]', body):
        if token == "};":
            break
        if token in (",", "}"):
            if seen:
                fields.append(field)
            field, seen = "", False
            if token == "}" and fields and fields[0] is not None:
                entries[fields[0]] = fields[1:]
        elif token == "{":
            fields = []
        elif token == "nullptr":
            field, seen = None, True
        else:
            field += re.sub(r"\\(.)", lambda m: "\n" if m.group(1) == "n" else m.group(1),
                            token[1:-1])
            seen = True
    return entries


def main():
    docs = sys.argv[1] if len(sys.argv) > 1 else DOCS
    first = read_table(TABLE)
    pages = command_pages(docs)
    synopses = {name: page_synopsis(docs, page) for name, page in pages.items()}
    synopses.update(select_page_statements(synopses["SELECT"]))
    names = sorted(set(synopses) | set(FIRST_VERSION))
    rows = []
    for name in names:
        if name in FIRST_VERSION:
            description, synopsis = first[name][0], first[name][1]
            today = None if name in NOTHING_ADDED else synopses[name]
        else:
            description, synopsis, today = DESCRIPTIONS[name], synopses[name], None
        row = "    {" + c_literal(name) + ", " + c_literal(description) + ",\n     "
        row += c_text(synopsis, "     ") + ",\n     "
        row += (c_text(today, "     ") if today else "nullptr") + "},\n"
        rows.append(row)
    unknown = set(DESCRIPTIONS) - set(names)
    if unknown:
        sys.exit("descriptions of commands the reference does not list: " + ", ".join(unknown))
    with open(TABLE, "w", encoding="utf-8") as f:
        f.write("// The SQL syntax help: one row per server command, in name order.\n"
                "// Written by tests/tools/generate_sql_help_table.py from the server's SQL\n"
                "// command reference; change that script and run it again rather than this file.\n"
                "\n"
                '#include "terminal/output/sql_help_table.h"\n'
                "\n"
                "const SqlHelpEntry kSqlHelpTable[] = {\n")
        f.write("\n".join(rows))
        f.write("\n    {nullptr, nullptr, nullptr, nullptr},\n};\n")
    subprocess.run(["clang-format", "-i", TABLE], check=True)


if __name__ == "__main__":
    main()
