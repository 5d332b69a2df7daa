#!/usr/bin/env bash
# Opens kelmj on the kit's own PostgreSQL server, setting everything up on first use:
# installs what is missing, builds, creates the cluster in local/ and starts it.
#   scripts/kelmj-local.sh [kelmj options...]   set up, start, open kelmj
#   scripts/kelmj-local.sh --stop               stop the kit's server
# KELM_LOCAL_DIR moves the cluster folder, KELM_LOCAL_PORT its port;
# KELM_LOCAL_NO_BUILD=1 skips install and build (KELM_LOCAL_KELMJ names the binary).
#
# The cluster is private: peer authentication on a Unix socket in a folder only
# the server's account can enter, scram-sha-256 on TCP, listening on 127.0.0.1.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
local_dir=${KELM_LOCAL_DIR:-$top/local}
port=${KELM_LOCAL_PORT:-54321}
server_account=kelmkit

if [ "${KELM_LOCAL_NO_BUILD:-0}" != 1 ] && [ "${1:-}" != --stop ]; then
  "$top/scripts/install-deps.sh"
  cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$top/build" -j "$(nproc)" --target kelmj >/dev/null
fi

bindir=$(pg_config --bindir 2>/dev/null || true)
[ -x "$bindir/initdb" ] || bindir=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)

me=$(id -un)
mkdir -p "$local_dir"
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

if [ "${1:-}" = --stop ]; then
  [ -d "$data" ] && as_server "$bindir/pg_ctl" -D "$data" -m fast -w stop
  exit 0
fi

if [ ! -f "$data/PG_VERSION" ]; then
  echo "creating the kit's cluster in $data"
  as_server mkdir -p -m 0700 "$socket"
  as_server "$bindir/initdb" -D "$data" -U "$me" --encoding=UTF8 --locale=C.UTF-8 \
    --auth-local=peer --auth-host=scram-sha-256 >"$cluster/initdb.log"
  as_server tee -a "$data/postgresql.conf" >/dev/null <<CONF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = '$socket'
unix_socket_permissions = 0700
CONF
  fresh=1
fi

if ! as_server "$bindir/pg_ctl" -D "$data" status >/dev/null 2>&1; then
  as_server "$bindir/pg_ctl" -D "$data" -l "$cluster/server.log" -w -t 60 start >/dev/null
fi

kelmj=${KELM_LOCAL_KELMJ:-$top/build/terminal/kelmj}
if [ "${fresh:-0}" = 1 ]; then
  # A database named after the user, which is where kelmj goes by default.
  "$kelmj" -h "$socket" -p "$port" -U "$me" -d postgres -X -q -c "CREATE DATABASE \"$me\""
fi
exec "$kelmj" -h "$socket" -p "$port" -U "$me" "$@"
