#!/usr/bin/env bash
# Checks that every C and C++ source of the kit is laid out as .clang-format
# says, without changing a file: lists the places that differ and exits with 1.
# To lay a file out: clang-format -i FILE.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
mapfile -t sources < <(git ls-files -- '*.c' '*.cpp' '*.h' | grep -v '^build')
clang-format --dry-run --Werror "${sources[@]}"
