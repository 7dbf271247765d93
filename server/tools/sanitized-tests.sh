#!/usr/bin/env bash
# Builds the relay server and its tests with AddressSanitizer and UBSan (in a build folder of
# their own) and runs the server's test suite there: the integration tests start this build's
# binary, so every request they make runs under the sanitizers too. Any report fails the run.
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD_DIR="${TAVELUNE_BUILD_DIR:-$ROOT/build}-sanitize"

mkdir -p "$BUILD_DIR"
BUILD_LOG="$BUILD_DIR/build.log"
# -O1 with line tables only: quicker to build than a release with full debug information, still
# fast enough to run, and enough for the sanitizers' reports to name files and lines.
if ! { cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DTAVELUNE_SANITIZE=ON &&
  cmake --build "$BUILD_DIR" -j"$(nproc)" \
    --target tavelunelive-server server_unit_tests server_integration_tests; } >"$BUILD_LOG" 2>&1; then
  tail -40 "$BUILD_LOG"
  echo "[sanitize] build failed (log: $BUILD_LOG)"
  exit 1
fi
# Undefined behaviour stops the process (and so fails its test) instead of only printing.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$ROOT/server/tools/ubsan.supp"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
# The out-of-descriptors test runs in the plain suite only: with no descriptor left, the vptr
# check itself cannot read type information and reports sound objects (see ubsan.supp).
ctest --test-dir "$BUILD_DIR" -R '^server\.' -E 'OutOfDescriptors' --output-on-failure -j"$(nproc)"
