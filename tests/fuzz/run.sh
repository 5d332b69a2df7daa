#!/usr/bin/env bash
# run.sh BUILD_DIR [SECONDS]: fuzzes each target of a KELM_FUZZ build for a
# fixed time (default 20 s), starting from its seed corpus. What the fuzzer
# finds on the way stays in BUILD_DIR/fuzz-work; a crash leaves its input in
# BUILD_DIR/fuzz-work/NAME/crash-* and fails the run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?build folder}" && pwd)
seconds=${2:-20}
targets=(statement_scanner argument_scanner prompt copy_parser print_settings
         table_printer console_conversion conninfo_masking dispatcher)

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:print_stacktrace=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$here/../sanitizer/lsan.supp:print_suppressions=0"

failed=()
for name in "${targets[@]}"; do
  work=$build/fuzz-work/$name
  mkdir -p "$work/corpus"
  echo "fuzzing $name for ${seconds}s"
  # New inputs go to the work corpus; the seeds in the repository stay as they are.
  if ! "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -max_len=4096 -print_final_stats=1 -artifact_prefix="$work/" \
       "$work/corpus" "$here/corpus/$name" >"$work/log" 2>&1; then
    tail -n 60 "$work/log"
    failed+=("$name")
  else
    # -a: a target's log may hold the bytes of the inputs it printed.
    grep -a -E '^stat::number_of_executed_units|^stat::new_units_added' "$work/log" | tr '\n' ' '
    echo
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "run.sh: fuzzing found faults in: ${failed[*]}" >&2
  exit 1
fi
