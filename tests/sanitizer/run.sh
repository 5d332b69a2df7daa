#!/usr/bin/env bash
# run.sh BUILD_DIR [ctest arguments]: runs the tests of a build made with
# KELM_SANITIZE=ON. Any report of AddressSanitizer, LeakSanitizer or
# UndefinedBehaviorSanitizer fails the run, also one written by a child whose
# exit code a test does not look at: reports go to files, which are shown and
# counted after the tests.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?build folder}" && pwd); shift
jobs=${KELM_JOBS:-$(nproc)}

reports=$build/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
# An exit code no program of the kit uses, so that a test that expects a
# failure does not take a report for it.
common="exitcode=86:log_path=$reports/report:log_exe_name=1:print_stacktrace=1"
export ASAN_OPTIONS="$common:detect_leaks=1:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="$common:halt_on_error=1"
export LSAN_OPTIONS="$common:suppressions=$here/lsan.supp:print_suppressions=0"

# Left out: tests that cap the address space to see an allocation fail. The
# sanitizer reserves its shadow memory beyond any such cap and ends the process
# when its own allocator runs out, so the failure they wait for never comes.
# And the installation tests: they compile client programs without the
# sanitizer against the installed libmerrow, which then needs the sanitizer's
# runtime loaded first; the normal build runs them.
excluded='\.TextThatCannotBeCopiedGivesNoTokens$|^install\.'

status=0
(cd "$build" && ctest --output-on-failure -j "$jobs" -E "$excluded" "$@") || status=$?

shopt -s nullglob
found=("$reports"/report.*)
if [ ${#found[@]} -gt 0 ]; then
  for report in "${found[@]}"; do
    echo "=== sanitizer report ${report##*/}"
    cat "$report"
  done
  echo "run.sh: ${#found[@]} sanitizer report(s)" >&2
  [ "$status" -ne 0 ] || status=1
fi
exit "$status"
