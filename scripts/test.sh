#!/usr/bin/env bash
# Builds the kit and runs every test (unit, end-to-end, library and manager).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KELM_BUILD_DIR:-$top/build}
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
