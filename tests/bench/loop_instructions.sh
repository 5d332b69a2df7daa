#!/usr/bin/env bash
# loop_instructions.sh KELMJ LOOP_BENCH: the instructions one turn of a loop
# command costs kelmj (-f, output to a file) against the libpq-only programs of
# loop_bench (its --gexec-floor and --watch-floor halves), counted with
# callgrind: a \gexec cell (SELECT n and a single-row INSERT) and a \watch 0
# run. Each side runs 2,000 and 4,000 turns; the difference, per turn, is the
# cost of one with start-up and connection cancelled out. Needs valgrind and a
# server (run it under tests/harness/with-cluster.sh).
set -euo pipefail
kelmj=${1:?kelmj}
bench=${2:?loop_bench}
. "$(dirname "$0")/callgrind_support.sh"

report() {  # NAME K2 K4 F2 F4
  awk -v name="$1" -v k=$((($3 - $2) / 2000)) -v f=$((($5 - $4) / 2000)) \
    'BEGIN { printf "%-22s kelmj %6d  libpq %6d  ratio %.2f\n", name, k, f, k / f }'
}

gexec_turn() {  # NAME QUERY-TEMPLATE (%d is the number of cells)
  local counts=() n query
  for n in 2000 4000; do
    query=$(printf "$2" "$n")
    echo "$query \\gexec" >"$work/script.sql"
    "$kelmj" -X -q -c "TRUNCATE loop_bench_rows" >/dev/null
    counts+=("$(instructions "$kelmj" -X -f "$work/script.sql")")
    "$kelmj" -X -q -c "TRUNCATE loop_bench_rows" >/dev/null
    counts+=("$(instructions "$bench" --gexec-floor "$query")")
  done
  report "$1" "${counts[0]}" "${counts[2]}" "${counts[1]}" "${counts[3]}"
}

watch_turn() {
  local counts=() n query setup="CREATE TEMP SEQUENCE loop_bench_runs"
  for n in 2000 4000; do
    query="SELECT n AS run, 1 / ($((n + 1)) - n) AS guard, 'watched text' AS word FROM nextval('loop_bench_runs') AS n"
    printf '%s;\n%s \\watch 0\n' "$setup" "$query" >"$work/script.sql"
    counts+=("$(instructions "$kelmj" -X -f "$work/script.sql")")
    counts+=("$(instructions "$bench" --watch-floor "$setup" "$query")")
  done
  report "\\watch 0 run" "${counts[0]}" "${counts[2]}" "${counts[1]}" "${counts[3]}"
}

printf '%s\n' "SET client_min_messages = warning;" \
  "CREATE UNLOGGED TABLE IF NOT EXISTS loop_bench_rows (id int, name text);" \
  >"$work/create.sql"
"$kelmj" -X -q -f "$work/create.sql" >/dev/null
echo "instructions per turn, kelmj -f SCRIPT > FILE / libpq-only program"
gexec_turn "\\gexec SELECT n cell" "SELECT 'SELECT ' || n FROM generate_series(1, %d) AS n"
gexec_turn "\\gexec INSERT cell" \
  "SELECT format('INSERT INTO loop_bench_rows VALUES (%%s, %%L)', n, 'row ' || n) FROM generate_series(1, %d) AS n"
watch_turn
echo "DROP TABLE loop_bench_rows;" >"$work/drop.sql"
"$kelmj" -X -q -f "$work/drop.sql" >/dev/null
