#!/usr/bin/env bash
# Opens kelmj on the kit's own PostgreSQL server, setting everything up on first
# use: from the kit's source folder it installs what building needs and is
# missing, and builds kelmj; it creates the cluster, starts it and creates the
# user's database. "--help" below is the list of its options and variables.
#
# The cluster is private: peer authentication on a Unix socket in a folder only
# the server's account can enter, scram-sha-256 on TCP, listening on 127.0.0.1.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
name=$(basename "$0")
me=$(id -un)
server_account=kelmkit
first_build=
message_prefix=kelmj-local

if [ -f "$here/../CMakeLists.txt" ] && [ -d "$here/../terminal" ]; then
  top=$(cd "$here/.." && pwd)
  local_dir=${KELM_LOCAL_DIR:-$top/local}
  kelmj=${KELM_LOCAL_KELMJ:-$top/build/terminal/kelmj}
  default_dir=source_dir
else
  top=
  local_dir=${KELM_LOCAL_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/kelm-kit}
  kelmj=${KELM_LOCAL_KELMJ:-$here/kelmj}
  default_dir=installed_dir
fi
# The messages' formats live beside the other scripts' in the source folder,
# and in the kit's share folder once installed.
for messages in "$here/messages.sh" "$here/../share/kelm-kit/messages.sh"; do
  [ -f "$messages" ] && break
done
. "$messages"

# The messages, each in English and Japanese; printf formats.
message_text() {
  case $1 in
    usage) en="%s opens kelmj on the kit's own PostgreSQL server, setting it up on first use.

Usage:
  %s [kelmj options...]   set up, start the server, open kelmj on it
  %s --stop               stop the kit's server
  %s --help               this text
  %s --version            kelmj's version

kelmj connects through the server's socket as your login name, to the database
of that name; the options given go to kelmj after those (-d, -c, -f, -X, ...).

Variables:
  KELM_LOCAL_DIR       the cluster's folder (default: %s)
  KELM_LOCAL_PORTS     the ports a new cluster chooses from, the first free one
                       (default 54321-54420); the cluster keeps its port
  KELM_LOCAL_PORT      this port, which then wins and is kept
  KELM_LOCAL_NO_BUILD  1: no package check and no build (source folder only)
  KELM_LOCAL_KELMJ     the kelmj program to run
  KELM_APT_WAIT        seconds to wait for another apt to finish (default 300)

kelmj's own options: kelmj --help"
           ja="%s は、キット専用の PostgreSQL サーバで kelmj を開きます。初回は準備もします。

使い方:
  %s [kelmj のオプション...]   準備し、サーバを起動し、kelmj を開く
  %s --stop                    キットのサーバを停止する
  %s --help                    この説明
  %s --version                 kelmj のバージョン

kelmj はサーバのソケットを通じ、ログイン名で同じ名前のデータベースに接続します。
与えたオプションはそのあとに kelmj へ渡ります (-d、-c、-f、-X など)。

変数:
  KELM_LOCAL_DIR       クラスタのフォルダ (既定: %s)
  KELM_LOCAL_PORTS     新しいクラスタが選ぶポートの範囲。空いている最初のもの
                       (既定 54321-54420)。クラスタはそのポートを使い続けます
  KELM_LOCAL_PORT      このポート。指定が優先され、以後も使われます
  KELM_LOCAL_NO_BUILD  1: パッケージの確認も構築もしない (ソースフォルダのみ)
  KELM_LOCAL_KELMJ     実行する kelmj
  KELM_APT_WAIT        ほかの apt の終了を待つ秒数 (既定 300)

kelmj 自身のオプション: kelmj --help" ;;
    source_dir) en='local/ in the source folder' ja='ソースフォルダの local/' ;;
    installed_dir) en='${XDG_DATA_HOME:-~/.local/share}/kelm-kit'
                   ja='${XDG_DATA_HOME:-~/.local/share}/kelm-kit' ;;
    step_configure) en='step 1/3: configuring the build in %s'
                    ja='手順 1/3: %s に構築を設定しています' ;;
    configure_failed) en='configuring failed; the end of %s:'
                      ja='構築の設定に失敗しました。%s の末尾:' ;;
    step_build) en='step 2/3: building kelmj' ja='手順 2/3: kelmj を構築しています' ;;
    building) en='building kelmj: %3d%%' ja='kelmj を構築中: %3d%%' ;;
    build_failed) en='building kelmj failed; the end of %s:'
                  ja='kelmj の構築に失敗しました。%s の末尾:' ;;
    no_server) en='the PostgreSQL server programs (initdb, pg_ctl) are not installed; install the package postgresql'
               ja='PostgreSQL のサーバプログラム (initdb、pg_ctl) がありません。パッケージ postgresql を入れてください' ;;
    step_cluster) en="step 3/3: creating the kit's cluster in %s"
                  ja='手順 3/3: キットのクラスタを %s に作成しています' ;;
    creating) en="creating the kit's cluster in %s" ja='キットのクラスタを %s に作成しています' ;;
    not_source_cluster) en="this is the installed command's own cluster; a cluster made from a source folder (its local/) is another one, which KELM_LOCAL_DIR=that folder's local reaches"
                        ja='これはインストールしたコマンド専用のクラスタです。ソースフォルダで作ったクラスタ (その local/) は別のもので、KELM_LOCAL_DIR にその local フォルダを指定すると使えます' ;;
    initdb_failed) en='initdb could not create the cluster; its output is in %s:'
                   ja='initdb がクラスタを作成できませんでした。出力は %s にあります:' ;;
    already_runs) en='the server already runs on port %s; KELM_LOCAL_PORT=%s applies after --stop'
                  ja='サーバはすでにポート %s で動いています。KELM_LOCAL_PORT=%s は --stop のあとに有効になります' ;;
    no_free_port) en='no free port in %s; set KELM_LOCAL_PORT'
                  ja='%s に空いているポートがありません。KELM_LOCAL_PORT を指定してください' ;;
    starting) en="starting the kit's server on port %s" ja='キットのサーバをポート %s で起動しています' ;;
    port_moves) en="port %s is taken by another program; the kit's server moves to port %s"
                ja='ポート %s はほかのプログラムが使っています。キットのサーバはポート %s に移ります' ;;
    port_in_use) en="the kit's server could not start: port %s on 127.0.0.1 is already in use by another program."
                 ja='キットのサーバを起動できませんでした。127.0.0.1 のポート %s はほかのプログラムが使用中です。' ;;
    choose_port) en='set KELM_LOCAL_PORT to a free port (the cluster keeps it) and run again.'
                 ja='KELM_LOCAL_PORT に空いているポートを指定して (クラスタはそれを使い続けます)、もう一度実行してください。' ;;
    not_started) en="the kit's server could not start." ja='キットのサーバを起動できませんでした。' ;;
    server_lines) en="the server's last lines:" ja='サーバの最後の出力:' ;;
    log_is) en='its log is %s' ja='ログは %s です' ;;
  esac
}

usage() { show usage "$name" "$name" "$name" "$name" "$name" "$(message "$default_dir")"; }

# --help and --version anywhere among kelmj's options (not as an option's
# value, not after "--"); --stop as the first argument.
wanted=run
skip_value=0
for argument in "$@"; do
  if [ "$skip_value" = 1 ]; then skip_value=0; continue; fi
  case $argument in
    --) break ;;
    --help | -\?) wanted=help; break ;;
    --version | -V) wanted=version; break ;;
    -[cdfFhopPRTUv]) skip_value=1 ;;
  esac
done
[ "${1:-}" = --stop ] && wanted=stop
if [ "$wanted" = help ]; then usage; exit 0; fi

# One line per step of a build, so that the first one (a minute or more) is
# never silent: cmake's own percentages, one line for each tenth.
build_progress() {
  awk '
    match($0, /^\[ *[0-9]+%\]/) && $0 ~ /Building|Linking/ {
      percent = substr($0, RSTART + 1, RLENGTH - 3) + 0
      if (!printed || int(percent / 10) > int(last / 10)) {
        print percent
        fflush()
        printed = 1
        last = percent
      }
    }' | while read -r percent; do say building "$percent"; done
}

# Source folder: the packages building needs, a configured build folder
# (without tests and brannock the first time, which need more packages), kelmj.
build_kelmj() {
  local build=$top/build log
  "$top/scripts/install-deps.sh" build
  mkdir -p "$build"
  log=$build/kelmj-local-build.log
  if [ ! -f "$build/CMakeCache.txt" ]; then
    first_build=1
    say step_configure "$build"
    if ! cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKELM_BUILD_TESTS=OFF -DKELM_BUILD_MANAGER=OFF >"$log" 2>&1; then
      say configure_failed "$log"
      tail -n 20 "$log" >&2
      exit 1
    fi
    say step_build
  fi
  if ! cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target kelmj 2>&1 |
       tee "$log" | build_progress; then
    say build_failed "$log"
    tail -n 20 "$log" >&2
    exit 1
  fi
}

if [ -n "$top" ] && [ "${KELM_LOCAL_NO_BUILD:-0}" != 1 ] && [ "$wanted" != stop ]; then
  build_kelmj
fi
if [ "$wanted" = version ]; then exec "$kelmj" -V; fi

bindir=$(pg_config --bindir 2>/dev/null || true)
[ -x "$bindir/initdb" ] || bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ ! -x "$bindir/initdb" ]; then
  say no_server
  exit 1
fi

mkdir -p "$local_dir"
local_dir=$(cd "$local_dir" && pwd)
if [ "$me" = root ]; then
  # The server refuses to run as root; it runs under its own account, and keeps
  # its files where that account can reach them (root's home is closed to it).
  id "$server_account" >/dev/null 2>&1 ||
    useradd --system --no-create-home --shell /usr/sbin/nologin "$server_account"
  key=$(printf '%s' "$local_dir" | md5sum | cut -c1-12)
  cluster=/var/lib/kelm-kit/$key
  mkdir -p "$cluster"
  chown "$server_account" "$cluster"
  chmod 0700 "$cluster"
  ln -sfn "$cluster" "$local_dir/cluster"
  # From "/": the server's account may not enter the folder we were started in.
  as_server() { (cd / && runuser -u "$server_account" -- "$@"); }
else
  cluster=$local_dir/cluster
  mkdir -p -m 0700 "$cluster"
  as_server() { "$@"; }
fi
data=$cluster/data
socket=$cluster/socket
log=$cluster/server.log
conf=$data/postgresql.conf

if [ "$wanted" = stop ]; then
  if [ -f "$data/postmaster.pid" ]; then as_server "$bindir/pg_ctl" -D "$data" -m fast -w stop; fi
  exit 0
fi

# Someone accepts connections on 127.0.0.1:$1.
port_taken() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# The first port of KELM_LOCAL_PORTS that nobody listens on, after $1 if given.
free_port() {
  local range=${KELM_LOCAL_PORTS:-54321-54420} after=${1:-0} p
  for ((p = ${range%-*}; p <= ${range#*-}; p++)); do
    if [ "$p" -gt "$after" ] && ! port_taken "$p"; then echo "$p"; return 0; fi
  done
  return 1
}

# The port written in the cluster's configuration: the last "port =" line wins.
kept_port() { sed -n 's/^port = \([0-9]*\).*/\1/p' "$conf" 2>/dev/null | tail -n 1; }

keep_port() {
  as_server sed -i "/^port = /d" "$conf"
  echo "port = $1" | as_server tee -a "$conf" >/dev/null
}

# The server's messages in the user's language when the server has them in it
# and the machine has the locale (Japanese on Debian's server), else C.
server_messages_locale() {
  local wanted=${LC_ALL:-${LC_MESSAGES:-${LANG:-C}}} language localedir
  language=${wanted%%[_.@]*}
  localedir=$("$bindir/pg_config" --localedir 2>/dev/null || pg_config --localedir 2>/dev/null ||
              echo /usr/share/locale)
  if [ "$language" != C ] && [ "$language" != POSIX ] &&
     compgen -G "$localedir/$language/LC_MESSAGES/postgres-*.mo" >/dev/null &&
     LC_ALL=$wanted locale charmap 2>/dev/null | grep -qv '^ANSI_X3.4-1968$'; then
    echo "$wanted"
  else
    echo C
  fi
}

if [ ! -f "$data/PG_VERSION" ]; then
  if [ -n "$first_build" ]; then say step_cluster "$data"; else say creating "$data"; fi
  # The installed command's cluster is not the one a source folder keeps.
  [ -n "$top" ] || [ -n "${KELM_LOCAL_DIR:-}" ] || say not_source_cluster
  # What a failed earlier attempt left behind would stop initdb.
  as_server rm -rf "$data"
  as_server mkdir -p -m 0700 "$socket"
  if ! as_server "$bindir/initdb" -D "$data" -U "$me" --encoding=UTF8 --locale=C.UTF-8 \
      --lc-messages="$(server_messages_locale)" \
      --auth-local=peer --auth-host=scram-sha-256 >"$cluster/initdb.log" 2>&1; then
    say initdb_failed "$cluster/initdb.log"
    tail -n 5 "$cluster/initdb.log" >&2
    exit 1
  fi
fi
# Checked on every run, so that a run stopped right after initdb is mended.
if ! grep -qxF "unix_socket_directories = '$socket'" "$conf"; then
  as_server tee -a "$conf" >/dev/null <<CONF
listen_addresses = '127.0.0.1'
unix_socket_directories = '$socket'
unix_socket_permissions = 0700
CONF
fi

# The lines of a failed start that say why: the last FATAL or PANIC with the
# LOG lines before it and the DETAIL or HINT after it, at most 8, each without
# the time and process in front. A log without either gives its last lines.
last_server_lines() {
  sed 's/^[0-9][-0-9]* [0-9:.]* [A-Z]* \[[0-9]*\] //' | awk '
    NF { line[++n] = $0 }
    /^(FATAL|PANIC):/ { end = n }
    END {
      if (!end) end = n
      while (end < n && line[end + 1] ~ /^(DETAIL|HINT):/) end++
      for (i = (end > 8 ? end - 7 : 1); i <= end; i++) print line[i]
    }'
}
# A port taken, as the server says it, in English or in the Japanese of its messages.
address_in_use='Address already in use\|アドレスは既に使用中です'

# The server writes its port into line 4 of postmaster.pid while it runs.
running_port() { sed -n 4p "$data/postmaster.pid" 2>/dev/null; }

if as_server "$bindir/pg_ctl" -D "$data" status >/dev/null 2>&1; then
  port=$(running_port)
  if [ -n "${KELM_LOCAL_PORT:-}" ] && [ "$KELM_LOCAL_PORT" != "$port" ]; then
    say already_runs "$port" "$KELM_LOCAL_PORT"
    keep_port "$KELM_LOCAL_PORT"
  fi
else
  port=${KELM_LOCAL_PORT:-$(kept_port)}
  if [ -z "$port" ]; then
    port=$(free_port) || { say no_free_port "${KELM_LOCAL_PORTS:-54321-54420}"; exit 1; }
  fi
  [ "$port" = "$(kept_port)" ] || keep_port "$port"
  while true; do
    # Only this attempt's lines of the log tell what went wrong.
    logged=$(as_server stat -c %s "$log" 2>/dev/null || echo 0)
    say starting "$port"
    if started=$(as_server "$bindir/pg_ctl" -D "$data" -l "$log" -w -t 60 start 2>&1); then
      break
    fi
    # Another run of this command may have started the same cluster meanwhile.
    if as_server "$bindir/pg_ctl" -D "$data" status >/dev/null 2>&1; then
      port=$(running_port)
      break
    fi
    reason=$(as_server tail -c +"$((logged + 1))" "$log" 2>/dev/null | last_server_lines || true)
    [ -n "$reason" ] || reason=$(printf '%s\n' "$started" | grep -v 'Examine the log output' | head -n 4)
    # A port chosen by us that someone took meanwhile (a listener, or any socket
    # bound to it, such as the local end of a connection): move to the next free one.
    if [ -z "${KELM_LOCAL_PORT:-}" ] &&
       { port_taken "$port" || printf '%s\n' "$reason" | grep -q "$address_in_use"; } &&
       next=$(free_port "$port"); then
      say port_moves "$port" "$next"
      port=$next
      keep_port "$port"
      continue
    fi
    if port_taken "$port"; then
      say port_in_use "$port"
      say choose_port
    else
      say not_started
    fi
    if [ -n "$reason" ]; then
      say server_lines
      printf '%s\n' "$reason" | sed 's/^/  server: /' >&2
    fi
    say log_is "$log"
    exit 1
  done
fi

# A database named after the user, which is where kelmj goes by default; made
# whenever it is missing, so a run after any failure puts it in place.
literal=${me//\'/\'\'}
identifier=${me//\"/\"\"}
exists=$("$kelmj" -h "$socket" -p "$port" -U "$me" -d postgres -X -q -A -t \
         -c "SELECT 1 FROM pg_database WHERE datname = '$literal'")
if [ "$exists" != 1 ]; then
  "$kelmj" -h "$socket" -p "$port" -U "$me" -d postgres -X -q -c "CREATE DATABASE \"$identifier\""
fi
exec "$kelmj" -h "$socket" -p "$port" -U "$me" "$@"
