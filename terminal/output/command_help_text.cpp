// The list of backslash commands (\?), with the current database and toggles.

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "terminal/output/block_writer.h"
#include "terminal/output/help_texts.h"
#include "terminal/output/table_printer.h"

namespace {

const char* on_off(bool on) { return on ? "on" : "off"; }

const char* current_database(const CommandHelpState& state) { return state.database; }
const char* html_state(const CommandHelpState& state) {
  return on_off(state.options.format == OutputFormat::FormatHtml);
}
const char* tuples_only_state(const CommandHelpState& state) {
  return on_off(state.options.tuples_only);
}
const char* expanded_state(const CommandHelpState& state) {
  return state.options.expanded_auto ? "auto" : on_off(state.options.expanded);
}

const CommandHelpRow kRows[] = {
    {" \\a            桁揃えモードの切り替え\n", nullptr},
    {" \\c[onnect] [dbname|- [user]]\n"
     "                新しいデータベースに接続 (現在は '%s')\n",
     current_database},
    {" \\C <title>    テーブルのタイトル\n", nullptr},
    {" \\conninfo     現在の接続の情報 (データベース、ユーザ、ホスト、ポート、SSL) を表示\n",
     nullptr},
    {" \\copy ...     クライアントマシンに対してデータストリームによる SQL コピーを行う\n",
     nullptr},
    {" \\copyright    PostgreSQL の使用法と配布条件を表示\n", nullptr},
    {" \\d <table>    テーブル(またはビュー、インデックス、シーケンス)の説明を表示\n", nullptr},
    {" \\d{t|i|s|v}   テーブル/インデックス/シーケンス/ビューの一覧を表示\n"
     "                \\d の一覧のパターン: 販売.* の . はスキーマと名前の区切り、\n"
     "                * は任意の文字列、? は任意の 1 文字、\"...\" の中は大文字と\n"
     "                * ? . もそのまま。ワイルドカードのない名前は前方一致\n",
     nullptr},
    {" \\d{p|S|l}     アクセス権/システムテーブル/ラージオブジェクトの一覧を表示\n", nullptr},
    {" \\da           集約関数の一覧を表示\n", nullptr},
    {" \\dd [object]  テーブル、型、関数、演算子のコメント一覧を表示\n", nullptr},
    {" \\df           関数の一覧を表示\n", nullptr},
    {" \\dn [name]    スキーマの一覧を表示 (+ で説明も)\n", nullptr},
    {" \\do           演算子の一覧を表示\n", nullptr},
    {" \\dT           データ型の一覧を表示\n", nullptr},
    {" \\du [name]    ロールの一覧を属性、所属ロールとともに表示 (+ で説明も)\n", nullptr},
    {" \\e [file]     現在のクエリーバッファ、または(外部エディタ)で [file] を編集\n", nullptr},
    {" \\echo <text>  標準出力にテキストを出力\n", nullptr},
    {" \\encoding <encoding>  クライアントのエンコーディングを設定\n", nullptr},
    {" \\f <sep>      フィールド区切り文字を変更\n", nullptr},
    {" \\g [file]     バックエンドにクエリーを送信 \n"
     "\t\t(し、結果を [file] または |パイプ へ)\n",
     nullptr},
    {" \\h [cmd]      SQL コマンドの文法ヘルプを表示、* で全コマンド\n", nullptr},
    {" \\H            HTML モードのトグル (現在 %s)\n", html_state},
    {" \\i <file>     <file> からクエリーを読み込んで実行\n", nullptr},
    {" \\l            データベース一覧を表示\n", nullptr},
    {" \\lo_export, \\lo_import, \\lo_list, \\lo_unlink\n"
     "                ラージオブジェクトの操作\n",
     nullptr},
    {" \\o [file]     クエリーの結果をすべて [file], または |パイプ に出力\n", nullptr},
    {" \\p            現在のクエリーバッファの内容を表示\n", nullptr},
    {" \\pset <opt>   テーブル出力オプションの設定。\n"
     "\t\t<opt> = {format|border|expanded|fieldsep|\n"
     "                null|recordsep|tuples_only|title|tableattr|pager|\n"
     "                csv_fieldsep}\n",
     nullptr},
    {" \\q            kelmj の終了\n", nullptr},
    {" \\qecho <text> クエリー出力ストリームにテキストを出力 (\\o を参照)\n", nullptr},
    {" \\r            クエリーバッファをリセット(クリア)\n", nullptr},
    {" \\s [file]     ヒストリを表示または [file] に保存\n", nullptr},
    {" \\set <var> <value>  内部変数を設定\n", nullptr},
    {" \\t            行のみを表示 (現在 %s)\n", tuples_only_state},
    {" \\T <tags>     HTML テーブルタグ\n", nullptr},
    {" \\timing [on|off]  問い合わせごとの所要時間の表示を切り替え\n", nullptr},
    {" \\unset <var>  内部変数を削除\n", nullptr},
    {" \\w <file>     現在のクエリーバッファを <file> に保存\n", nullptr},
    {" \\x            拡張出力のトグル (現在 %s)\n", expanded_state},
    {" \\z            テーブルのアクセス権一覧を表示\n", nullptr},
    {" \\! [cmd]      シェルに抜ける、またはコマンド実行\n", nullptr},
};

// Only a terminal that was interactive at start-up pages, and only through a
// pager the user named: unlike tables, there is no default pager here.
const char* help_pager(const CommandHelpState& state) {
  if (!state.may_page) return nullptr;
  const char* pager = std::getenv("PAGER");
  return pager != nullptr && *pager != '\0' ? pager : nullptr;
}

}  // namespace

std::span<const CommandHelpRow> command_help_rows() { return kRows; }

int print_command_help(const CommandHelpState& state) {
  const auto write_rows = [&state](FILE* out) {
    for (const CommandHelpRow& row : kRows) {
      if (row.state == nullptr) {
        std::fputs(row.text, out);
      } else {
        std::fprintf(out, row.text, row.state(state));
      }
    }
    errno = 0;
    return std::fflush(out) == 0 && !std::ferror(out) ? 0 : errno_or_eio();
  };
  const char* pager = help_pager(state);
  return pager != nullptr ? write_through_pager(pager, stdout, write_rows) : write_rows(stdout);
}
