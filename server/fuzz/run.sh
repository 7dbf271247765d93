#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 14 (in a build folder of their own) and runs each: first
# on the committed regression inputs, then for a bounded time from the seed corpus. Exits non-zero
# on any finding; the crashing input is kept under $BUILD/artifacts, to be committed to
# regressions/<target>/ once mended.
#
#   bash server/fuzz/run.sh                    # 30 s per target
#   TAVELUNE_FUZZ_SECONDS=300 bash server/fuzz/run.sh ws_frames
set -uo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
BUILD_DIR="${TAVELUNE_BUILD_DIR:-$ROOT/build}-fuzz"
SECONDS_EACH="${TAVELUNE_FUZZ_SECONDS:-30}"
TARGETS=("$@")
((${#TARGETS[@]})) || TARGETS=(ws_frames http_head byte_range path_check live_rules media_inspection)

mkdir -p "$BUILD_DIR"
BUILD_LOG="$BUILD_DIR/build.log"
if ! { cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVELUNE_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 &&
  cmake --build "$BUILD_DIR" -j"$(nproc)" --target "${TARGETS[@]/%/_fuzz}"; } >"$BUILD_LOG" 2>&1; then
  tail -40 "$BUILD_LOG"
  echo "[fuzz] build failed (log: $BUILD_LOG)"
  exit 1
fi

ARTIFACTS="$BUILD_DIR/artifacts"
mkdir -p "$ARTIFACTS"
failed=()
for target in "${TARGETS[@]}"; do
  binary="$BUILD_DIR/server/fuzz/${target}_fuzz"
  regressions=("$HERE/regressions/$target"/*)
  if [[ -e "${regressions[0]}" ]] && ! "$binary" "${regressions[@]}" >"$ARTIFACTS/$target.log" 2>&1; then
    echo "[fuzz] $target: a regression input fails again (see $ARTIFACTS/$target.log)"
    failed+=("$target")
    continue
  fi
  # New inputs go to a scratch folder; the committed seeds are only read.
  scratch="$(mktemp -d)"
  start=$SECONDS
  if "$binary" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$ARTIFACTS/$target-" -print_final_stats=1 \
    "$scratch" "$HERE/corpus/$target" >"$ARTIFACTS/$target.log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$ARTIFACTS/$target.log" | grep -o '[0-9]*$')
    echo "[fuzz] $target: ${runs:-?} inputs in $((SECONDS - start)) s, no finding"
  else
    echo "[fuzz] $target: FINDING (log: $ARTIFACTS/$target.log)"
    grep -E 'ERROR|runtime error|SUMMARY|Test unit written' "$ARTIFACTS/$target.log" | head -5
    failed+=("$target")
  fi
  rm -rf "$scratch"
done
if ((${#failed[@]})); then
  echo "[fuzz] failed: ${failed[*]}"
  exit 1
fi
