#!/usr/bin/env bash
# statement_instructions.sh KELMJ STATEMENT_BENCH: the instructions one small
# statement costs kelmj (-f, output to a file, pager off) against the libpq-only
# program of statement_bench (its --baseline half), counted with callgrind.
# Each side runs a script of 2,000 and one of 4,000 lines; the difference, per
# line, is the cost of a statement with start-up and connection cancelled out.
# Needs valgrind and a server (run it under tests/harness/with-cluster.sh).
set -euo pipefail
kelmj=${1:?kelmj}
bench=${2:?statement_bench}
. "$(dirname "$0")/callgrind_support.sh"

per_line() {  # NAME LINE-TEMPLATE (%d is the line's number)
  local name=$1 template=$2 n
  for n in 2000 4000; do
    for ((i = 0; i < n; i++)); do printf "$template\n" "$i" "$i"; done >"$work/script$n.sql"
  done
  local k2 k4 f2 f4
  k2=$(instructions "$kelmj" -X -P pager -f "$work/script2000.sql")
  k4=$(instructions "$kelmj" -X -P pager -f "$work/script4000.sql")
  f2=$(instructions "$bench" --baseline "$work/script2000.sql")
  f4=$(instructions "$bench" --baseline "$work/script4000.sql")
  awk -v name="$name" -v k=$(((k4 - k2) / 2000)) -v f=$(((f4 - f2) / 2000)) \
    'BEGIN { printf "%-28s kelmj %6d  libpq %6d  ratio %.2f\n", name, k, f, k / f }'
}

printf '%s\n' "SET client_min_messages = warning;" \
  "CREATE UNLOGGED TABLE IF NOT EXISTS statement_bench_rows (id int, name text);" \
  >"$work/create.sql"
"$kelmj" -X -q -f "$work/create.sql" >/dev/null
echo "instructions per statement, kelmj -f SCRIPT > FILE / libpq-only program"
per_line "SELECT 1" "SELECT 1;"
per_line "single-row INSERT" "INSERT INTO statement_bench_rows VALUES (%d, 'row %d');"
echo "DROP TABLE statement_bench_rows;" >"$work/drop.sql"
"$kelmj" -X -q -f "$work/drop.sql" >/dev/null
