#!/usr/bin/env bash
# Builds everything and runs every suite; exits non-zero if any of them failed. Each step prints
# its duration. When the machine has the cores for it, the web checks (type check, lint, format,
# unit tests, bundle sizes) run beside the native builds and tests, as soon as the web client is
# installed and built; their output goes to $BUILD_DIR/logs/test-*.log and is shown once they are
# done, for each check that failed (and for every check in CI). The browser tests need the
# server binary, so they come after the native build, at the end.
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${TAVELUNE_BUILD_DIR:-$ROOT/build}"
export TAVELUNE_BUILD_DIR="$BUILD_DIR"
LOG_DIR="$BUILD_DIR/logs"
mkdir -p "$LOG_DIR"

CORES="$(nproc)"
# Below this, two lanes would only slow each other down (a 2-core CI runner): the web checks then
# run one after the other once the set-up is done, as every other step.
PARALLEL_MIN_CORES=4
# Cores the web checks may take beside the native lane (Vitest's workers), and what ctest keeps.
if ((CORES >= PARALLEL_MIN_CORES)); then
  WEB_CORES=$((CORES / 4))
  NATIVE_CORES=$((CORES - WEB_CORES))
else
  WEB_CORES="$CORES"
  NATIVE_CORES="$CORES"
fi

failed=()
# A step in the foreground, its output as it comes, then its duration.
step() {
  local name="$1"
  shift
  echo
  echo "=== $name"
  local start=$SECONDS status=0
  "$@" || status=$?
  if ((status)); then
    failed+=("$name")
    echo "[test] $name: $((SECONDS - start)) s, FAILED"
  else
    echo "[test] $name: $((SECONDS - start)) s"
  fi
}

# --- Web checks: each with its own log; one result line per check in $WEB_RESULTS -------------
WEB_RESULTS="$LOG_DIR/test-web-results.tsv"
WEB_READY="$LOG_DIR/test-web-ready"
rm -f "$WEB_RESULTS" "$WEB_READY"

web_check() {
  local name="$1" slug="$2"
  shift 2
  local log="$LOG_DIR/test-$slug.log" start=$SECONDS status=0
  (cd "$ROOT/web" && "$@") >"$log" 2>&1 || status=$?
  printf '%s\t%s\t%s\t%s\n' "$name" "$status" "$((SECONDS - start))" "$log" >>"$WEB_RESULTS"
}

web_checks() {
  web_check "typecheck" typecheck npm run --silent typecheck
  web_check "lint" lint npm run --silent lint
  web_check "format" format npm run --silent format:check
  web_check "unit tests (vitest)" vitest npx vitest run --maxWorkers="$WEB_CORES"
  web_check "bundle size budgets" size npm run --silent size
  web_check "web folders: no import loop" folder-cycles node "$ROOT/scripts/folder-cycles.mjs" --web
}

report_web_checks() {
  echo
  echo "=== web checks (logs: $LOG_DIR/test-*.log)"
  if [[ ! -s "$WEB_RESULTS" ]]; then
    failed+=("web checks (none ran)")
    echo "[test] web checks: none ran"
    return
  fi
  local name status seconds log
  while IFS=$'\t' read -r name status seconds log; do
    if ((status)); then
      failed+=("$name")
      echo "[test] $name: $seconds s, FAILED"
      sed 's/^/    /' "$log"
    else
      echo "[test] $name: $seconds s"
      [[ -z "${CI:-}" ]] || sed 's/^/    /' "$log"
    fi
  done <"$WEB_RESULTS"
}

# --- Set-up, with the web checks beside it once the client is ready ----------------------------
setup_start=$SECONDS
web_lane=""
if ((CORES >= PARALLEL_MIN_CORES)); then
  TAVELUNE_WEB_READY="$WEB_READY" "$ROOT/scripts/setup.sh" test &
  setup_pid=$!
  # Starts when the set-up says the client is installed and built; gives up if it ends first.
  (
    while [[ ! -e "$WEB_READY" ]] && kill -0 "$setup_pid" 2>/dev/null; do sleep 1; done
    [[ -e "$WEB_READY" ]] && web_checks
  ) &
  web_lane=$!
  wait "$setup_pid"
  setup_status=$?
else
  "$ROOT/scripts/setup.sh" test
  setup_status=$?
fi
echo "[test] set-up: $((SECONDS - setup_start)) s"
if ((setup_status)); then
  [[ -z "$web_lane" ]] || wait "$web_lane"
  [[ ! -s "$WEB_RESULTS" ]] || report_web_checks
  echo "[test] set-up failed"
  exit 1
fi
[[ -n "$web_lane" ]] || web_checks

# --- Native lane --------------------------------------------------------------------------------
# The host's integration tests need a display; give them a virtual one when there is none.
run_ctest() {
  if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1920x1080x24" ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$NATIVE_CORES"
  else
    ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$NATIVE_CORES"
  fi
}

# Release flags (-O3) bring warnings of their own: the programs must build clean there too. Its own
# build folder, without the test suites, so that it stays quick.
RELEASE_DIR="${TAVELUNE_RELEASE_BUILD_DIR:-$BUILD_DIR-release}"
build_release() {
  local log="$RELEASE_DIR/build.log"
  mkdir -p "$RELEASE_DIR"
  if cmake -S "$ROOT" -B "$RELEASE_DIR" -DCMAKE_BUILD_TYPE=Release -DTAVELUNE_WERROR=ON \
    -DBUILD_TESTING=OFF >"$log" 2>&1 && cmake --build "$RELEASE_DIR" -j"$NATIVE_CORES" >>"$log" 2>&1; then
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

step "C++ tests (ctest)" run_ctest
step "C++ Release build" build_release
step "C++ format (clang-format)" check_cpp_format
step "server folders: no import loop" node "$ROOT/scripts/folder-cycles.mjs" --server
step "relay server tests under AddressSanitizer and UBSan" bash "$ROOT/server/tools/sanitized-tests.sh"
step "relay server fuzzing (libFuzzer, 30 s per target)" bash "$ROOT/server/fuzz/run.sh"

[[ -z "$web_lane" ]] || wait "$web_lane"
report_web_checks

# --- Browser tests: the built server binary and client --------------------------------------------
cd "$ROOT/web" || exit 1
step "browser tests (playwright)" npx playwright test

echo
if ((${#failed[@]})); then
  echo "[test] FAILED: ${failed[*]}"
  exit 1
fi
echo "[test] all suites passed"
