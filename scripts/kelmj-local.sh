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
say() { echo "kelmj-local: $*" >&2; }

if [ -f "$here/../CMakeLists.txt" ] && [ -d "$here/../terminal" ]; then
  top=$(cd "$here/.." && pwd)
  local_dir=${KELM_LOCAL_DIR:-$top/local}
  kelmj=${KELM_LOCAL_KELMJ:-$top/build/terminal/kelmj}
  default_dir='local/ in the source folder'
else
  top=
  local_dir=${KELM_LOCAL_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/kelm-kit}
  kelmj=${KELM_LOCAL_KELMJ:-$here/kelmj}
  default_dir='${XDG_DATA_HOME:-~/.local/share}/kelm-kit'
fi

usage() {
  cat <<USAGE
$name opens kelmj on the kit's own PostgreSQL server, setting it up on first use.

Usage:
  $name [kelmj options...]   set up, start the server, open kelmj on it
  $name --stop               stop the kit's server
  $name --help               this text
  $name --version            kelmj's version

kelmj connects through the server's socket as your login name, to the database
of that name; the options given go to kelmj after those (-d, -c, -f, -X, ...).

Variables:
  KELM_LOCAL_DIR       the cluster's folder (default: $default_dir)
  KELM_LOCAL_PORTS     the ports a new cluster chooses from, the first free one
                       (default 54321-54420); the cluster keeps its port
  KELM_LOCAL_PORT      this port, which then wins and is kept
  KELM_LOCAL_NO_BUILD  1: no package check and no build (source folder only)
  KELM_LOCAL_KELMJ     the kelmj program to run
  KELM_APT_WAIT        seconds to wait for another apt to finish (default 300)

kelmj's own options: kelmj --help
USAGE
}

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
  awk -v prefix="kelmj-local: building kelmj" '
    match($0, /^\[ *[0-9]+%\]/) && $0 ~ /Building|Linking/ {
      percent = substr($0, RSTART + 1, RLENGTH - 3) + 0
      if (!printed || int(percent / 10) > int(last / 10)) {
        printf "%s: %3d%%\n", prefix, percent
        fflush()
        printed = 1
        last = percent
      }
    }' >&2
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
    say "step 1/3: configuring the build in $build"
    if ! cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKELM_BUILD_TESTS=OFF -DKELM_BUILD_MANAGER=OFF >"$log" 2>&1; then
      say "configuring failed; the end of $log:"
      tail -n 20 "$log" >&2
      exit 1
    fi
    say "step 2/3: building kelmj"
  fi
  if ! cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target kelmj 2>&1 |
       tee "$log" | build_progress; then
    say "building kelmj failed; the end of $log:"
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
  say "the PostgreSQL server programs (initdb, pg_ctl) are not installed; install the package postgresql"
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

if [ ! -f "$data/PG_VERSION" ]; then
  echo "${first_build:+kelmj-local: step 3/3: }creating the kit's cluster in $data" >&2
  # What a failed earlier attempt left behind would stop initdb.
  as_server rm -rf "$data"
  as_server mkdir -p -m 0700 "$socket"
  if ! as_server "$bindir/initdb" -D "$data" -U "$me" --encoding=UTF8 --locale=C.UTF-8 \
      --auth-local=peer --auth-host=scram-sha-256 >"$cluster/initdb.log" 2>&1; then
    say "initdb could not create the cluster; its output is in $cluster/initdb.log:"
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

# The server writes its port into line 4 of postmaster.pid while it runs.
running_port() { sed -n 4p "$data/postmaster.pid" 2>/dev/null; }

if as_server "$bindir/pg_ctl" -D "$data" status >/dev/null 2>&1; then
  port=$(running_port)
  if [ -n "${KELM_LOCAL_PORT:-}" ] && [ "$KELM_LOCAL_PORT" != "$port" ]; then
    say "the server already runs on port $port; KELM_LOCAL_PORT=$KELM_LOCAL_PORT applies after --stop"
    keep_port "$KELM_LOCAL_PORT"
  fi
else
  port=${KELM_LOCAL_PORT:-$(kept_port)}
  if [ -z "$port" ]; then
    port=$(free_port) || { say "no free port in ${KELM_LOCAL_PORTS:-54321-54420}; set KELM_LOCAL_PORT"; exit 1; }
  fi
  [ "$port" = "$(kept_port)" ] || keep_port "$port"
  while true; do
    # Only this attempt's lines of the log tell what went wrong.
    logged=$(as_server stat -c %s "$log" 2>/dev/null || echo 0)
    say "starting the kit's server on port $port"
    if started=$(as_server "$bindir/pg_ctl" -D "$data" -l "$log" -w -t 60 start 2>&1); then
      break
    fi
    # Another run of this command may have started the same cluster meanwhile.
    if as_server "$bindir/pg_ctl" -D "$data" status >/dev/null 2>&1; then
      port=$(running_port)
      break
    fi
    reason=$(as_server tail -c +"$((logged + 1))" "$log" 2>/dev/null |
             grep -E 'FATAL|PANIC|HINT|could not' | sed 's/^.*\(FATAL\|PANIC\|HINT\|LOG\|WARNING\|ERROR\): *//' |
             head -n 4 || true)
    [ -n "$reason" ] || reason=$(printf '%s\n' "$started" | grep -v 'Examine the log output' | head -n 4)
    # A port chosen by us that someone took meanwhile (a listener, or any socket
    # bound to it, such as the local end of a connection): move to the next free one.
    if [ -z "${KELM_LOCAL_PORT:-}" ] &&
       { port_taken "$port" || printf '%s\n' "$reason" | grep -q 'Address already in use'; } &&
       next=$(free_port "$port"); then
      say "port $port is taken by another program; the kit's server moves to port $next"
      port=$next
      keep_port "$port"
      continue
    fi
    if port_taken "$port"; then
      say "the kit's server could not start: port $port on 127.0.0.1 is already in use by another program."
      say "set KELM_LOCAL_PORT to a free port (the cluster keeps it) and run again."
    else
      say "the kit's server could not start."
    fi
    [ -n "$reason" ] && printf '%s\n' "$reason" | sed 's/^/  server: /' >&2
    say "its log is $log"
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
