#!/usr/bin/env bash
# Starts or stops the throwaway PostgreSQL cluster of a test run.
#   cluster.sh start STATE_DIR   initdb into a fresh temporary folder, start the
#                                server on a private socket folder only, create
#                                the roles and the database the tests use, and
#                                write STATE_DIR/env for with-cluster.sh
#   cluster.sh stop STATE_DIR    stop the server and remove the folder
# The server never runs as root: under root it runs as the account kelmtest.
#   KELM_TEST_PORT     the server's port (default: one at random from 20000-49999)
#   KELM_TEST_TMPDIR   the folder the cluster's folder is made in (default /tmp;
#                      under root the account kelmtest must be able to enter it)
set -euo pipefail

command=${1:?start or stop}
state_dir=${2:?state folder}
server_account=kelmtest

pg_bindir() {
  local dir
  dir=$(pg_config --bindir 2>/dev/null || true)
  if [ -n "$dir" ] && [ -x "$dir/initdb" ]; then echo "$dir"; return; fi
  dir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -x "$dir/initdb" ] || { echo "cluster.sh: no PostgreSQL server programs found" >&2; exit 1; }
  echo "$dir"
}

as_server() {
  if [ "$(id -u)" = 0 ]; then runuser -u "$server_account" -- "$@"; else "$@"; fi
}

start() {
  local bindir root port password me
  bindir=$(pg_bindir)
  me=$(id -un)
  if [ "$me" = root ] && ! id "$server_account" >/dev/null 2>&1; then
    useradd --system --no-create-home --shell /usr/sbin/nologin "$server_account"
  fi
  mkdir -p "$state_dir"
  [ -f "$state_dir/env" ] && stop || true
  root=$(mktemp -d "${KELM_TEST_TMPDIR:-/tmp}/kelm-cluster.XXXXXX")
  chmod 0755 "$root"
  mkdir -m 0700 "$root/sock"
  [ "$me" = root ] && chown "$server_account" "$root" "$root/sock"
  port=${KELM_TEST_PORT:-$(( 20000 + RANDOM % 30000 ))}
  password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')

  as_server "$bindir/initdb" -D "$root/data" -U kelm_admin --encoding=UTF8 --locale=C \
    --auth-local=trust --auth-host=reject >"$root/initdb.log" 2>&1 \
    || { cat "$root/initdb.log" >&2; exit 1; }
  cat >"$root/pg_hba.conf" <<HBA
local all kelm_pw scram-sha-256
local all all trust
HBA
  [ "$me" = root ] && chown "$server_account" "$root/pg_hba.conf"
  as_server cp "$root/pg_hba.conf" "$root/data/pg_hba.conf"

  as_server "$bindir/postgres" --single -D "$root/data" template1 >"$root/single.log" 2>&1 <<SQL || { cat "$root/single.log" >&2; exit 1; }
CREATE ROLE "$me" SUPERUSER LOGIN
CREATE ROLE kelm_plain LOGIN
CREATE ROLE kelm_pw LOGIN PASSWORD '$password'
CREATE DATABASE kelmtest OWNER "$me"
SQL

  as_server "$bindir/pg_ctl" -D "$root/data" -l "$root/server.log" -w -t 60 \
    -o "-c listen_addresses='' -c unix_socket_directories='$root/sock' -p $port -c fsync=off -c max_connections=60" \
    start >/dev/null || { cat "$root/server.log" >&2; exit 1; }

  cat >"$state_dir/env" <<ENV
export KELM_CLUSTER_ROOT='$root'
export KELM_PG_BINDIR='$bindir'
export KELM_TEST_SERVER_ACCOUNT='$( [ "$me" = root ] && echo "$server_account" )'
export PGHOST='$root/sock'
export PGPORT='$port'
export PGUSER='$me'
export PGDATABASE=kelmtest
export KELM_TEST_PLAIN_USER=kelm_plain
export KELM_TEST_PW_USER=kelm_pw
export KELM_TEST_PASSWORD='$password'
ENV
  echo "cluster started in $root on port $port"
}

stop() {
  [ -f "$state_dir/env" ] || return 0
  # shellcheck disable=SC1091
  . "$state_dir/env"
  as_server "$KELM_PG_BINDIR/pg_ctl" -D "$KELM_CLUSTER_ROOT/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$KELM_CLUSTER_ROOT"
  rm -f "$state_dir/env"
  echo "cluster stopped"
}

case "$command" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: cluster.sh start|stop STATE_DIR" >&2; exit 2 ;;
esac
