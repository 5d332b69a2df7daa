#pragma once
// The manager's fixed texts and names. The dialog's own texts are in its
// resource, brannock.xrc; the text front draws the same ones from here.

namespace manager_texts {

inline constexpr const char* kProgramName = "brannock";
inline constexpr const char* kMutexName = "brannock";

// The data folder beside the manager's current directory, the kit's layout;
// the server's process-id file and the log of its output in a data folder.
inline constexpr const char* kDataDirectory = "../data";
inline constexpr const char* kPidFileName = "postmaster.pid";
inline constexpr const char* kServerLogName = "brannock.log";

// Server launcher and its options; the reset tool and its option. TCP only on
// this machine's loopback addresses: the clients of the server's first
// platform, which had no local sockets, reached it there.
inline constexpr const char* kServerProgram = "postmaster";
inline constexpr const char* kServerFallbackProgram = "postgres";
inline constexpr const char* kServerOptions[] = {"-N16", "-B128", "-h", "localhost"};
inline constexpr const char* kResetProgram = "pg_resetxlog";
inline constexpr const char* kResetFallbackProgram = "pg_resetwal";
inline constexpr const char* kResetOption = "-f";

// Dialog resource 102.
inline constexpr const char* kDialogCaption = "Brannock Version 0.1.9R";
inline constexpr const char* kStartupLabel = "&Startup";
inline constexpr const char* kCancelLabel = "&Cancel";
inline constexpr const char* kResetLabel = "&ResetXlog";
inline constexpr const char* kVersionText =
    "PostgreSQL Version 7.1.3\nFor the windows native mode developer";
inline constexpr const char* kPrecautionTitle = "Precaution";
inline constexpr const char* kPrecautionLines[] = {
    "This doesn't have the function which is equal to standard product.",
    "It is likely to become covered with the fatal difficulty by the operation.",
    "Use it only with the purpose of the development.",
};

// Message boxes: failures carry the program's name as caption.
inline constexpr const char* kThreadError = "Thread error";
inline constexpr const char* kServerStartFailed = "postmaster.exe couldn't start.";
inline constexpr const char* kResetQuestion = "Resetting the xlog may cause data to be lost!";
inline constexpr const char* kResetQuestionCaption = "May I really reset it?";

// A server that ends right after its start again and again: "%d" the number of
// such ends, then the data folder, the log file and its last lines.
inline constexpr const char* kServerCannotStayUp =
    "サーバが起動してすぐに終了することが %d 回続いたため、起動し直すのをやめました。\n"
    "データフォルダ: %s\n"
    "サーバのログ %s の最後の行:\n"
    "%s";
inline constexpr const char* kServerLogEmpty = "(ログには何も書かれていません)";
// A server that ended because another one already runs on the data folder:
// the folder, then that server's process id.
inline constexpr const char* kDataFolderInUse =
    "データフォルダ %s では、別のサーバ (プロセス ID %ld) がすでに動いています。\n"
    "そのサーバを止めてから、もう一度 Startup を押してください。";
// Added when the data folder is not there, as before kelmj-local's first run.
inline constexpr const char* kDataFolderMissing =
    "\nデータフォルダがありません。kit のローカルクラスタは kelmj-local が作ります。";

// Shown once as the dialog opens when accounts other than the user's may write
// the folder that holds the data folder ("%s"): any of them could rename the
// data folder and put one of their own in its place.
inline constexpr const char* kDataFolderParentOpen =
    "注意: データフォルダ %s を置いたフォルダには他のユーザーも書き込めます。\n"
    "データフォルダを別のものにすり替えられるおそれがあります。\n"
    "そのフォルダを自分だけが書き込めるようにしてください (chmod go-w)。";

// The command line: the usage text's fixed lines; a line per option of the
// option table follows them.
inline constexpr const char* kUsageHead =
    "使い方: brannock [-D DIR] [--help]\n"
    "データフォルダの PostgreSQL サーバを起動し、終了するたびに起動し直します。\n"
    "データフォルダは -D で指定したもの、なければ PGDATA、未設定なら ../data\n"
    "(親フォルダにあるとき)、それもなければ kit のローカルクラスタ\n"
    "(kelmj-local と同じもの) です。\n"
    "ディスプレイがなければ同じダイアログを端末に表示します。\n"
    "\n";
inline constexpr const char* kUnknownArgument = "brannock: 引数 \"%s\" は使えません。\n";
inline constexpr const char* kOptionWithoutValue =
    "brannock: オプション \"%s\" には値が要ります。\n";

// The single-instance lock that cannot be had while no other manager runs:
// "%s" is the lock file, the reason follows.
inline constexpr const char* kLockUnusable = "二重起動を防ぐロック \"%s\" を使えません: %s";
inline constexpr const char* kLockFolderOfAnotherUser = "そのフォルダの持ち主は別のユーザーです。";
inline constexpr const char* kLockFolderOpenToOthers =
    "そのフォルダには他のユーザーも入れます (0700 にしてください)。";
inline constexpr const char* kLockNotAFolder =
    "フォルダの場所に別のもの (ファイルやシンボリックリンク) があります。";

}  // namespace manager_texts
