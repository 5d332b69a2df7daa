#!/usr/bin/env bash
# Builds the kit and runs every test (unit, end-to-end, library and manager),
# then builds it once more with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test again there (any sanitizer report
# fails the run) and fuzzes each fuzz target for a short fixed time. Before
# building it checks the sources' layout (scripts/check-format.sh).
#   KELM_BUILD_DIR           the normal build (default build/)
#   KELM_SANITIZE_BUILD_DIR  the sanitizer and fuzz build (default: the normal one's name + -sanitize)
#   KELM_SANITIZE=off        only the normal build and its tests
#   KELM_FUZZ_SECONDS        time per fuzz target (default 20; 0 skips fuzzing)
#   KELM_JOBS                parallel build and test jobs (default: the number of processors)
#   KELM_TEST_MACHINE        1 (the default here): also the tests that change the machine
#                            (installing the Debian packages as root); 0 leaves them out
#   KELM_TEST_PORT, KELM_TEST_TMPDIR  the test cluster's port and the folder it is made in
#   KELM_TEST_CASES          the test cases an end-to-end script runs (Class.test_name ...)
# Arguments go to ctest in both builds (for example -R e2e).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KELM_BUILD_DIR:-$top/build}
sanitize_build=${KELM_SANITIZE_BUILD_DIR:-$build-sanitize}
fuzz_seconds=${KELM_FUZZ_SECONDS:-20}
jobs=${KELM_JOBS:-$(nproc)}
export KELM_TEST_MACHINE=${KELM_TEST_MACHINE:-1}

"$top/scripts/install-deps.sh" test
# The layout first: a source that .clang-format would lay out otherwise fails the run.
"$top/scripts/check-format.sh"
# The tests and brannock are named: the first command may have configured the
# same folder without them.
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELM_BUILD_TESTS=ON -DKELM_BUILD_MANAGER=ON >/dev/null
cmake --build "$build" -j "$jobs"
(cd "$build" && ctest --output-on-failure -j "$jobs" "$@")

[ "${KELM_SANITIZE:-on}" = off ] && exit 0

# The compilers take effect when the folder is configured for the first time.
CC=clang CXX=clang++ cmake -S "$top" -B "$sanitize_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELM_SANITIZE=ON -DKELM_FUZZ=ON >/dev/null
cmake --build "$sanitize_build" -j "$jobs"
KELM_JOBS=$jobs "$top/tests/sanitizer/run.sh" "$sanitize_build" "$@"
if [ "$fuzz_seconds" != 0 ]; then
  "$top/tests/fuzz/run.sh" "$sanitize_build" "$fuzz_seconds"
fi
