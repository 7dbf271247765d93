#!/usr/bin/env bash
# Relay benchmark: tavelunelive-server against a reference relay on Node's `ws`, same load
# generator, same run. Loopback only; every phase is time-bounded. Not part of the test suite.
#
#   bash bench/relay/run.sh                      # N = 100, 1000, 5000; 2 KB and 16 KB states
#   bash bench/relay/run.sh --clients 100,1000   # any option of relay_bench
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../shared/server_binary.sh"
if [[ ! -d "$ROOT/web/node_modules/ws" ]]; then
  echo "bench: web/node_modules/ws is missing (run scripts/setup.sh)" >&2
  exit 1
fi

g++ -std=c++20 -O2 -pthread -Wall -Wextra -o "$OUT/relay_bench" "$ROOT/bench/relay/relay_bench.cpp"
g++ -std=c++20 -O2 -Wall -Wextra -o "$OUT/floor_relay" "$ROOT/bench/relay/floor_relay.cpp"

# 5000 subscribers per relay, three relays connected at once: 15000 descriptors in the generator.
ulimit -n "$(ulimit -Hn)"
if (( $(ulimit -n) < 16000 )); then
  echo "bench: the open-file limit ($(ulimit -n)) is too low for 5000 clients" >&2
  exit 1
fi

# The relay gets one core to itself; the generator takes cores that do not include it.
CORES=$(nproc)
SERVER_CORE=2
LOAD_CORES="4-$(( CORES > 12 ? 11 : CORES - 1 ))"
exec "$OUT/relay_bench" --ours "$SERVER_BIN" --node "$(command -v node)" \
  --reference "$ROOT/bench/relay/reference-relay.mjs" --floor "$OUT/floor_relay" \
  --server-core "$SERVER_CORE" --load-cores "$LOAD_CORES" --threads 4 "$@"
