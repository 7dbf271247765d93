#!/usr/bin/env bash
# Current-text feed benchmark: N readers of /api/now/events against N WebSocket outputs of the
# same relay, same run. Loopback only; every phase is time-bounded. Not part of the test suite.
#
#   bash bench/relay/feed.sh                    # 2000 readers of each kind, 2 KB states
#   bash bench/relay/feed.sh --clients 500      # any option of feed_bench
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../shared/server_binary.sh"

g++ -std=c++20 -O2 -pthread -Wall -Wextra -o "$OUT/feed_bench" "$ROOT/bench/relay/feed_bench.cpp"

# The relay gets one core to itself; the readers take cores that do not include it.
CORES=$(nproc)
SERVER_CORE=2
LOAD_CORES="4-$(( CORES > 12 ? 11 : CORES - 1 ))"
exec "$OUT/feed_bench" --ours "$SERVER_BIN" --server-core "$SERVER_CORE" \
  --load-cores "$LOAD_CORES" --threads 4 "$@"
