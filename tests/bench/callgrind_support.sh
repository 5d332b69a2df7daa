# Sourced by the instruction-count scripts of tests/bench: a work folder of
# their own, kelmj's environment for counting, and the count of one run.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PGCLIENTENCODING=SJIS KELM_CONSOLE_CONVERSION=off
unset PAGER

# Instructions callgrind counted for one run of the command.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$@" \
    >"$work/output" 2>"$work/log"
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/log"
}
