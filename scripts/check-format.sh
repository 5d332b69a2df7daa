#!/usr/bin/env bash
# Checks that every C and C++ source of the kit is laid out as .clang-format
# says, without changing a file: lists the places that differ and exits with 1.
# To lay a file out: clang-format -i FILE.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t sources < <(git ls-files -- '*.c' '*.cpp' '*.h')
else
  mapfile -t sources < <(find easy manager platform terminal tests \
                              -name '*.c' -o -name '*.cpp' -o -name '*.h' | sort)
fi
clang-format --dry-run --Werror "${sources[@]}"
