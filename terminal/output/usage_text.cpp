// The command-line usage text (--help, -?).

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "terminal/output/block_writer.h"
#include "terminal/output/help_texts.h"

namespace {

// Looks up `name`, then `fallback_name`, and settles for the literal `fallback`. A variable that
// is set but empty counts as set: PGHOST="" yields "" and the text shows an empty default. The
// pointer may lead into the environment itself, so use it before anything changes the environment;
// print_usage prints it at once.
const char* first_set(const char* name, const char* fallback_name, const char* fallback) {
  if (const char* value = std::getenv(name)) return value;
  // Null means there is no second variable, as for the host and port; getenv must not be given a
  // null name.
  if (fallback_name != nullptr) {
    if (const char* value = std::getenv(fallback_name)) return value;
  }
  return fallback;
}

// With PGDATABASE unset and USER=app the -d row shows "app"; with both unset it shows "?".
const char* default_database() { return first_set("PGDATABASE", "USER", "?"); }
const char* default_host() { return first_set("PGHOST", nullptr, "Unix ドメインソケット"); }
const char* default_port() { return first_set("PGPORT", nullptr, "ソース埋め込み"); }
const char* default_user() { return first_set("PGUSER", "USER", "?"); }

// A row without a default is written as a line of its own; a row with one is a
// format that takes the default and carries its own newline.
struct UsageRow {
  // With a default, this is a printf format: it needs exactly one %s, and a literal percent sign
  // must be doubled. Without one it is printed as it stands, percent signs included.
  const char* text;
  // A function rather than a string, so the environment is read when the row is printed, not when
  // the table is initialized.
  const char* (*default_value)();
};

// Rows print in this order, and the loop takes the count from the array, so no end entry is
// needed. A "\n" inside a row without a default adds an empty line: the first row's comes after
// it, that of the long options heading before it.
const UsageRow kUsageRows[] = {
    {"これは PostgreSQL の日本語版会話型端末、kelmj です。\n", nullptr},
    {"使い方：", nullptr},
    {"  kelmj [オプション] [データベース名 [ユーザ名]]\n", nullptr},
    {"オプション:", nullptr},
    {"  -a  スクリプトからのすべての入力を表示する", nullptr},
    {"  -A  桁そろえなしのテーブル表示モード(-P format=unaligned)", nullptr},
    {"  -c <query>  単独のクエリー(またはスラッシュコマンド)のみを実行して終了", nullptr},
    {"  -d <dbname> 接続したいデータベース名(デフォルト: %s)\n", default_database},
    {"  -e  バックエンドに送られたクエリーを表示する", nullptr},
    {"  -E  内部コマンドが生成するクエリーを表示する", nullptr},
    {"  -f <filename>  ファイルからクエリーを実行して終了", nullptr},
    {"  -F <string>    フィールド区切り文字(デフォルト: \"|\") (-P fieldsep=)", nullptr},
    {"  -h <host>    データベースサーバのホスト名 (デフォルト: %s)\n", default_host},
    {"  -H  HTML テーブル出力モード(-P format=html)", nullptr},
    {"  -l  使用可能なデータベース一覧を表示して終了", nullptr},
    {"  -n  readline を使用しない", nullptr},
    {"  -o <filename>  ファイル(または|パイプ)にクエリーの出力を送る", nullptr},
    {"  -p <port>    データベースサーバのポート番号を指定(デフォルト：%s)\n", default_port},
    {"  -P var[=arg]   印刷オプションの 'var' を 'arg' に設定(\\pset コマンドを参照)", nullptr},
    {"  -q  静かに実行(クエリー出力以外のメッセージを表示しない)", nullptr},
    {"  -R <string>    レコード区切り文字を設定(デフォルト:ニューライン) (-P recordsep=)", nullptr},
    {"  -s  １行ずつの実行モード(各クエリーごとに確認)", nullptr},
    {"  -S  １行モード(ニューラインでクエリーの終了とする)", nullptr},
    {"  -t  行のみを表示 (-P tuples_only)", nullptr},
    {"  -T text    HTML テーブルのタグオプションを設定(width, border) (-P tableattr=)", nullptr},
    {"  -U <username>\tデータベースのユーザ名を指定 (デフォルト: %s)\n", default_user},
    {"  -v name=val    kelm の変数 'name' を 'value' に設定", nullptr},
    {"  -V バージョン情報を表示して終了", nullptr},
    {"  -W パスワードを問い合わせる (自動的に行われるはず)", nullptr},
    {"  -x 拡張テーブル出力を有効にする (-P expanded)", nullptr},
    {"  -X 初期化スクリプト (~/.kelmrc) を読み込まない", nullptr},
    {"  --csv  CSV 形式で出力する (-P format=csv)", nullptr},
    {"  -1 -c と -f のすべてを一つのトランザクションで実行 (BEGIN と COMMIT で囲む)", nullptr},
    {"\n長い形式 (値は --name=値 とも --name 値 とも書けます):", nullptr},
    {"  --echo-all (-a)  --no-align (-A)  --command=<query> (-c)  --dbname=<dbname> (-d)", nullptr},
    {"  --echo-queries (-e)  --echo-hidden (-E)  --file=<filename> (-f)", nullptr},
    {"  --field-separator=<string> (-F)  --host=<host> (-h)  --html (-H)  --list (-l)", nullptr},
    {"  --no-readline (-n)  --output=<filename> (-o)  --port=<port> (-p)", nullptr},
    {"  --pset=var[=arg] (-P)  --quiet (-q)  --record-separator=<string> (-R)", nullptr},
    {"  --single-step (-s)  --single-line (-S)  --tuples-only (-t)  --table-attr=text (-T)",
     nullptr},
    {"  --username=<username> (-U)  --set=name=val, --variable=name=val (-v)", nullptr},
    {"  --version (-V)  --password (-W)  --expanded (-x)  --no-kelmrc (-X)", nullptr},
    {"  --single-transaction (-1)  --help (-?)", nullptr},
    {"\n詳細は、kelm の中で \"\\?\" (内部コマンド) または \"\\help\"(SQL ", nullptr},
    {"コマンド) で調べるか、PostgreSQL マニュアルの kelm の章を参照のこと", nullptr},
};

}  // namespace

// Returns 0 once the whole text has left the stdio buffer, else the error code from errno_or_eio.
int print_usage() {
  for (const UsageRow& row : kUsageRows) {
    if (row.default_value == nullptr) {
      // puts adds the line break itself.
      std::puts(row.text);
    } else {
      std::printf(row.text, row.default_value());
    }
  }
  // Cleared so that a stale errno from earlier calls is not taken for the cause of a failed flush.
  errno = 0;
  // The flush brings out errors of text still buffered; ferror catches a write that failed during
  // the loop, which a later successful flush would hide.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  return errno_or_eio();
}
