# Sourced by the benchmarks' run.sh: sets ROOT, BUILD_DIR, OUT and SERVER_BIN, builds the server
# when it is missing, and checks for taskset, which every benchmark pins its processes with.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD_DIR="${TAVELUNE_BUILD_DIR:-$ROOT/build}"
OUT="$ROOT/bench/out"
SERVER_BIN="$BUILD_DIR/server/tavelunelive-server"

if [[ ! -x "$SERVER_BIN" ]]; then
  cmake -S "$ROOT" -B "$BUILD_DIR" >/dev/null
  cmake --build "$BUILD_DIR" --target tavelunelive-server -j"$(nproc)"
fi
command -v taskset >/dev/null || { echo "bench: taskset (util-linux) is required" >&2; exit 1; }
mkdir -p "$OUT"
