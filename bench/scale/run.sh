#!/usr/bin/env bash
# Several cloud instances benchmark: 4 tavelunelive-server --cloud instances on one PostgreSQL
# store behind Debian's nginx (the deployment configuration), 2000 rooms x 10 pages over loopback,
# every control room publishing once a second: publish -> last page p99 through nginx against one
# instance alone with the same load, the same with one page of each room on another instance, and
# the time for a killed instance's pages to have the newest state again. Every phase is
# time-bounded (a run takes about three minutes). Not part of the test suite.
#
#   bash bench/scale/run.sh                        # 4 instances, 2000 rooms, 10 pages each
#   bash bench/scale/run.sh --rooms 500 --seconds 10 # any option of scale_bench
#   bash bench/scale/run.sh --smoke                # every phase on 40 small rooms, in seconds
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../shared/server_binary.sh"

g++ -std=c++20 -O2 -pthread -Wall -Wextra -o "$OUT/scale_bench" "$ROOT/bench/scale/scale_bench.cpp"

[[ -x /usr/sbin/nginx ]] || { echo "bench: nginx is required (apt install nginx)" >&2; exit 1; }
PG_BIN="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
[[ -x "$PG_BIN/initdb" ]] || { echo "bench: PostgreSQL is required (apt install postgresql)" >&2; exit 1; }

# Each generator process holds one descriptor per page, each nginx worker two.
ulimit -n "$(ulimit -Hn)"

CORES=$(nproc)
if (( CORES >= 15 )); then
  # PostgreSQL, the instances and nginx sharing 0-11, as on a host where none is pinned (each hop
  # is a wake-up, and a process held to a core or two waits whenever something else runs there);
  # the generators (the pages' side) on 12-14. PG_CORES=0 puts PostgreSQL back on a core alone.
  PG_CORES="${PG_CORES:-0-11}"
  LAYOUT=(--instance-cores 0-11 --nginx-cores 0-11 --load-cores 12,13,14)
else
  # Fewer cores: everything shares them (the figures then say less).
  PG_CORES="${PG_CORES:-0-$(( CORES - 1 ))}"
  LAYOUT=(--instance-cores "0-$(( CORES - 1 ))" --nginx-cores "0-$(( CORES - 1 ))"
    --load-cores "$(seq -s, 0 $(( CORES > 3 ? 2 : CORES - 1 )))")
fi

# A throwaway cluster on a loopback port, run as the postgres user when we are root (it refuses
# root), with the durability of a default installation: its write rate is one of the figures.
PG_DIR="$(mktemp -d /tmp/tavelune-scale-pg-XXXXXX)"
PG_PORT=$(( 20000 + RANDOM % 10000 ))
PASSWORD="pw$(od -An -N8 -tx8 /dev/urandom | tr -d ' ')"
as_pg=()
if [[ $(id -u) -eq 0 ]]; then
  chown postgres "$PG_DIR"
  as_pg=(runuser -u postgres --)
fi
pg_stop() {
  "${as_pg[@]}" "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$PG_DIR"
}
trap pg_stop EXIT
printf '%s\n' "$PASSWORD" >"$PG_DIR/password"
[[ ${#as_pg[@]} -eq 0 ]] || chown postgres "$PG_DIR/password"
(cd "$PG_DIR" && "${as_pg[@]}" "$PG_BIN/initdb" --auth=scram-sha-256 -U tavelune \
  --pwfile="$PG_DIR/password" -D "$PG_DIR/data" >"$PG_DIR/initdb.log" 2>&1) ||
  { cat "$PG_DIR/initdb.log" >&2; exit 1; }
(cd "$PG_DIR" && taskset -c "$PG_CORES" "${as_pg[@]}" "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/server.log" -w \
  -o "-p $PG_PORT -k $PG_DIR -c listen_addresses=127.0.0.1 -c max_connections=50" start \
  >/dev/null) || { cat "$PG_DIR/server.log" >&2; exit 1; }

# The instances read the store's address from their environment, so that it stays out of ps;
# psql reads the password from PGPASSWORD for the write figures.
export TAVELUNE_STORE="postgresql://tavelune:$PASSWORD@127.0.0.1:$PG_PORT/postgres"
export PGPASSWORD="$PASSWORD"

"$OUT/scale_bench" --server "$SERVER_BIN" --deploy "$ROOT/server/deploy" --pg-port "$PG_PORT" \
  "${LAYOUT[@]}" "$@"
