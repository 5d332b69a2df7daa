// The list of backslash commands (\?), with the current database and toggles.

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "terminal/output/block_writer.h"
#include "terminal/output/help_texts.h"
#include "terminal/output/table_printer.h"

namespace {

// Prints a fixed table of help rows in order, filling in the few values that depend on the
// session. A row pairs a text with an optional function: without one the text goes out as it
// stands, with one the text is a printf format and the function supplies its single string. These
// functions read the caller's state while the rows are being printed, so the table stays constant.
// One lambda writes the rows to whatever stream it is given, which lets it serve both stdout and
// the pager, and its result is 0 or an error number.
const char* current_database(const CommandHelpState& state) { return state.database; }
// HTML mode has no flag of its own here: it counts as on when the output format is FormatHtml, and
// every other format gives the text for off.
const char* html_state(const CommandHelpState& state) {
  return on_off_text(state.options.format == OutputFormat::FormatHtml);
}
const char* tuples_only_state(const CommandHelpState& state) {
  return on_off_text(state.options.tuples_only);
}
// Hands over the options whole instead of a bool, so the wording is chosen in expanded_text and
// not here.
const char* expanded_state(const CommandHelpState& state) { return expanded_text(state.options); }

// Rows print in this order, and each text carries its own line breaks, since neither way of
// printing adds one; a row may span several lines, as \pset does with four. A text with a function
// must hold exactly one %s, and a literal percent sign in it would have to be doubled. A text with
// nullptr is never read as a format. For a database named sales, the \c row ends in '%s' filled as
// 'sales'.
const CommandHelpRow kRows[] = {
    {" \\a            桁揃えモードの切り替え\n", nullptr},
    {" \\bind [value ...] 次の文を $1, $2 ... にこの値を入れて送信\n", nullptr},
    {" \\c[onnect] [dbname|- [user]]\n"
     "                新しいデータベースに接続 (現在は '%s')\n",
     current_database},
    {" \\cd [dir]     現在のフォルダを移す (引数なしでホーム)\n", nullptr},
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
    {" \\dn[+] [name] スキーマの一覧を表示 (+ で説明も)\n", nullptr},
    {" \\do           演算子の一覧を表示\n", nullptr},
    {" \\dT           データ型の一覧を表示\n", nullptr},
    {" \\du[+] [name] ロールの一覧を属性、所属ロールとともに表示 (+ で説明も)\n", nullptr},
    // Today's members; S adds the server's own objects, + the verbose form.
    {" \\dA[+] [am]   アクセスメソッドの一覧を表示\n", nullptr},
    {" \\dAc[+], \\dAf[+], \\dAo[+], \\dAp [am]\n"
     "                演算子クラス/演算子族/族の演算子/族のサポート関数の一覧を表示\n",
     nullptr},
    {" \\db[+] [name] テーブルスペースの一覧を表示\n", nullptr},
    {" \\dc[S+] [pattern]  文字コード変換の一覧を表示\n", nullptr},
    {" \\dC[+] [type] キャストの一覧を表示\n", nullptr},
    {" \\dD[S+] [pattern]  ドメインの一覧を表示\n", nullptr},
    {" \\des[+], \\det[+], \\deu[+], \\dew[+] [pattern]\n"
     "                外部サーバ/外部テーブル/ユーザマッピング/外部データラッパの一覧を表示\n",
     nullptr},
    {" \\dE[S+] [pattern]  外部テーブルの一覧を表示\n", nullptr},
    {" \\dF[S+], \\dFd[S+], \\dFp[S+], \\dFt[S+] [pattern]\n"
     "                テキスト検索の設定/辞書/パーサ/テンプレートの一覧を表示\n",
     nullptr},
    {" \\dg[+] [name] ロールの一覧を表示 (\\du と同じ)\n", nullptr},
    {" \\dL[S+] [name]  手続き言語の一覧を表示\n", nullptr},
    {" \\dm[S+] [pattern]  マテリアライズドビューの一覧を表示\n", nullptr},
    {" \\dO[S+] [pattern]  照合順序の一覧を表示\n", nullptr},
    {" \\dP[S+] [pattern]  パーティション化されたテーブルとインデックスの一覧を表示\n", nullptr},
    {" \\drds [role]  ロールごとの設定の一覧を表示\n", nullptr},
    {" \\dRp[+], \\dRs[+] [name]\n"
     "                パブリケーション/サブスクリプションの一覧を表示\n",
     nullptr},
    {" \\dx[+] [name] インストール済みの拡張の一覧を表示 (+ で含まれるオブジェクトも)\n", nullptr},
    {" \\dX [pattern] 拡張統計情報の一覧を表示\n", nullptr},
    {" \\dy[+] [name] イベントトリガの一覧を表示\n", nullptr},
    {" \\e [file]     現在のクエリーバッファ、または(外部エディタ)で [file] を編集\n", nullptr},
    {" \\ef [func]    関数の定義をクエリーバッファに入れて編集\n", nullptr},
    {" \\echo <text>  標準出力にテキストを出力\n", nullptr},
    {" \\errverbose   最後のエラーを、サーバが送った項目すべてとともに表示\n", nullptr},
    {" \\ev [view]    ビューの定義をクエリーバッファに入れて編集\n", nullptr},
    {" \\encoding <encoding>  クライアントのエンコーディングを設定\n", nullptr},
    {" \\f <sep>      フィールド区切り文字を変更\n", nullptr},
    {" \\g [file]     バックエンドにクエリーを送信 \n"
     "\t\t(し、結果を [file] または |パイプ へ)\n",
     nullptr},
    {" \\gdesc        クエリーバッファの結果の列名と型を表示 (実行しない)\n", nullptr},
    {" \\gexec        クエリーバッファを送信し、結果の値それぞれを文として実行\n", nullptr},
    {" \\getenv <var> <envvar>  環境変数の値を内部変数に設定\n", nullptr},
    {" \\gset [prefix]  クエリーバッファを送信し、結果の 1 行を内部変数に設定\n", nullptr},
    {" \\gx [file]    \\g と同じ、ただし拡張出力で\n", nullptr},
    {" \\h [cmd]      SQL コマンドの文法ヘルプを表示、* で全コマンド\n", nullptr},
    {" \\H            HTML モードのトグル (現在 %s)\n", html_state},
    {" \\i <file>     <file> からクエリーを読み込んで実行\n", nullptr},
    {" \\if, \\elif, \\else, \\endif\n"
     "                条件ブロック: \\if <式> と \\elif <式> のうち最初に真のものの後\n"
     "                (どれも偽なら \\else の後) だけを実行\n",
     nullptr},
    {" \\l            データベース一覧を表示\n", nullptr},
    {" \\lo_export, \\lo_import, \\lo_list, \\lo_unlink\n"
     "                ラージオブジェクトの操作\n",
     nullptr},
    {" \\o [file]     クエリーの結果をすべて [file], または |パイプ に出力\n", nullptr},
    {" \\p            現在のクエリーバッファの内容を表示\n", nullptr},
    {" \\password [user]  ユーザのパスワードを変更 (暗号化して送信)\n", nullptr},
    {" \\prompt [text] <var>  入力を求めて内部変数に設定\n", nullptr},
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
    {" \\setenv <name> [value]  環境変数を設定 (値なしで削除)\n", nullptr},
    {" \\sf[+] <func>  関数の定義を表示 (+ で行番号付き)\n", nullptr},
    {" \\sv[+] <view>  ビューの定義を表示 (+ で行番号付き)\n", nullptr},
    {" \\t            行のみを表示 (現在 %s)\n", tuples_only_state},
    {" \\T <tags>     HTML テーブルタグ\n", nullptr},
    {" \\timing [on|off]  問い合わせごとの所要時間の表示を切り替え\n", nullptr},
    {" \\unset <var>  内部変数を削除\n", nullptr},
    {" \\w <file>     現在のクエリーバッファを <file> に保存\n", nullptr},
    {" \\warn <text>  標準エラー出力にテキストを出力\n", nullptr},
    {" \\watch [sec]  クエリーバッファを sec 秒ごと (既定 2) に Ctrl-C まで繰り返し実行\n",
     nullptr},
    {" \\x            拡張出力のトグル (現在 %s)\n", expanded_state},
    {" \\z            テーブルのアクセス権一覧を表示\n", nullptr},
    {" \\! [cmd]      シェルに抜ける、またはコマンド実行\n", nullptr},
};

// Only a terminal that was interactive at start-up pages, and only through a
// pager the user named: unlike tables, there is no default pager here.
const char* help_pager(const CommandHelpState& state) {
  // Tested first, so that PAGER has no effect at all when paging is not allowed.
  if (!state.may_page) return nullptr;
  // The string belongs to the environment: it must not be freed, and a later change to the
  // environment may invalidate it.
  const char* pager = std::getenv("PAGER");
  // An empty PAGER counts as unset. The null test has to come first, because the second test reads
  // the first byte.
  return pager != nullptr && *pager != '\0' ? pager : nullptr;
}

}  // namespace

// A view of the static table, not a copy, so it stays valid while the program runs. Texts that
// have a function still contain their unfilled %s.
std::span<const CommandHelpRow> command_help_rows() { return kRows; }

int print_command_help(const CommandHelpState& state) {
  const auto write_rows = [&state](FILE* out) {
    for (const CommandHelpRow& row : kRows) {
      // The function pointer alone decides how the text is treated; the text is not searched for a
      // %s.
      if (row.state == nullptr) {
        std::fputs(row.text, out);
      } else {
        // The value is an argument and not part of the format, so a percent sign in a database
        // name prints unchanged.
        std::fprintf(out, row.text, row.state(state));
      }
    }
    // Cleared so that an error number left by earlier calls is not reported as this one's. If a
    // row failed to write but the flush succeeds, errno stays 0 and the result is EIO.
    errno = 0;
    // The results of the single writes are ignored above; the stream's error flag remembers their
    // failure until here. The flush comes first because buffered text may fail only when it is
    // really written.
    return std::fflush(out) == 0 && !std::ferror(out) ? 0 : errno_or_eio();
  };
  const char* pager = help_pager(state);
  return pager != nullptr ? write_through_pager(pager, stdout, write_rows) : write_rows(stdout);
}
