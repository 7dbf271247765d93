#!/usr/bin/env bash
# Cloud room service benchmark: 1000 rooms x 10 pages in one tavelunelive-server --cloud process,
# over loopback; memory per room and per connection, and one room's fan-out p99 while the others
# publish once a second against the same room alone. Every phase is time-bounded (a run takes
# about a minute). Not part of the test suite.
#
#   bash bench/cloud/run.sh                          # 1000 rooms, 10 pages each
#   bash bench/cloud/run.sh --rooms 200 --rounds 300 # any option of cloud_bench
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../shared/server_binary.sh"

g++ -std=c++20 -O2 -pthread -Wall -Wextra -o "$OUT/cloud_bench" "$ROOT/bench/cloud/cloud_bench.cpp"

# 10000 pages plus the room creations: both ends need the descriptors.
ulimit -n "$(ulimit -Hn)"
if (( $(ulimit -n) < 12000 )); then
  echo "bench: the open-file limit ($(ulimit -n)) is too low for 10000 pages" >&2
  exit 1
fi

# The server's four threads and the generator's get cores of their own.
CORES=$(nproc)
if (( CORES < 9 )); then
  SERVER_CORES="0-$(( CORES / 2 - 1 ))"; LOAD_CORES="$(( CORES / 2 ))-$(( CORES - 1 ))"
else
  SERVER_CORES="1-4"; LOAD_CORES="5-8"
fi
exec "$OUT/cloud_bench" --server "$SERVER_BIN" --server-cores "$SERVER_CORES" \
  --load-cores "$LOAD_CORES" "$@"
