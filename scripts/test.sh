#!/usr/bin/env bash
# Builds everything and runs every suite; exits non-zero if any of them failed.
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${TAVELUNE_BUILD_DIR:-$ROOT/build}"
export TAVELUNE_BUILD_DIR="$BUILD_DIR"

"$ROOT/scripts/setup.sh" test || { echo "[test] set-up failed"; exit 1; }

failed=()
step() {
  local name="$1"; shift
  echo; echo "=== $name"
  if ! "$@"; then failed+=("$name"); fi
}

# The host's integration tests need a display; give them a virtual one when there is none.
run_ctest() {
  if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1920x1080x24" ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)"
  else
    ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)"
  fi
}

# Release flags (-O3) bring warnings of their own: the programs must build clean there too. Its own
# build folder, without the test suites, so that it stays quick.
RELEASE_DIR="${TAVELUNE_RELEASE_BUILD_DIR:-$BUILD_DIR-release}"
build_release() {
  local log="$RELEASE_DIR/build.log"
  mkdir -p "$RELEASE_DIR"
  if cmake -S "$ROOT" -B "$RELEASE_DIR" -DCMAKE_BUILD_TYPE=Release -DTAVELUNE_WERROR=ON \
    -DBUILD_TESTING=OFF >"$log" 2>&1 && cmake --build "$RELEASE_DIR" -j"$(nproc)" >>"$log" 2>&1; then
    echo "Release build passed ($RELEASE_DIR)"
  else
    cat "$log"
    return 1
  fi
}

# Style of the native code, against .clang-format (Debian 12's clang-format 14).
check_cpp_format() {
  find "$ROOT/server" "$ROOT/host" "$ROOT/bench" \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run --Werror
}

# Runs a step's command and prints how long it took, so the cost of the slower ones stays in
# sight ($name is the calling step's).
timed() {
  local start=$SECONDS status=0
  "$@" || status=$?
  echo "[test] $name: $((SECONDS - start)) s"
  return $status
}

step "C++ tests (ctest)" run_ctest
step "C++ Release build" build_release
step "C++ format (clang-format)" check_cpp_format
step "relay server tests under AddressSanitizer and UBSan" timed bash "$ROOT/server/tools/sanitized-tests.sh"
step "relay server fuzzing (libFuzzer, 30 s per target)" timed bash "$ROOT/server/fuzz/run.sh"
cd "$ROOT/web"
step "typecheck" npm run --silent typecheck
step "lint" npm run --silent lint
step "format" npm run --silent format:check
step "unit tests (vitest)" npx vitest run
step "browser tests (playwright)" npx playwright test
step "bundle size budgets" npm run --silent size

echo
if ((${#failed[@]})); then
  echo "[test] FAILED: ${failed[*]}"
  exit 1
fi
echo "[test] all suites passed"
