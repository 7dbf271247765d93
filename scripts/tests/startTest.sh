#!/usr/bin/env bash
# scripts/start.sh against the built relay server, without a display: the table of addresses
# once it listens, the port from --port or TAVELUNE_PORT, Ctrl+C, and the refusals (a taken
# port, a malformed one) said in one line before any address. Loopback ports only.
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
START="$ROOT/scripts/start.sh"
SERVER_BIN="${TAVELUNE_BUILD_DIR:-$ROOT/build}/server/tavelunelive-server"
WAIT_LIMIT_S=15

WORK="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -- "-$pid" 2>/dev/null || kill "$pid" 2>/dev/null; done
  rm -rf "$WORK"
}
trap cleanup EXIT
export XDG_DATA_HOME="$WORK/data" TAVELUNE_STATIC_DIR="$WORK/web"
unset DISPLAY WAYLAND_DISPLAY TAVELUNE_PORT
mkdir -p "$TAVELUNE_STATIC_DIR"
echo '<!doctype html><title>stand-in client</title>' >"$TAVELUNE_STATIC_DIR/index.html"

failures=0
check() { # DESCRIPTION COMMAND...
  local what="$1"
  shift
  if "$@"; then echo "ok    $what"; else
    echo "FAIL  $what"
    failures=$((failures + 1))
  fi
}
contains() { grep -qF -- "$2" "$1"; }
lacks() { ! grep -qF -- "$2" "$1"; }
free_port() {
  node -e 'const s = require("node:net").createServer().listen(0, "127.0.0.1", () => {
    console.log(s.address().port); s.close(); });'
}
wait_for() { # FILE TEXT
  for ((i = 0; i < WAIT_LIMIT_S * 10; i++)); do
    grep -qF -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# --- Starts, prints the table once listening, stops on Ctrl+C ------------------------------------
port="$(free_port)"
out="$WORK/started.out"
setsid env TAVELUNE_PORT=1 bash "$START" --port "$port" >"$out" 2>&1 &
group=$!
pids+=("$group")
check "the relay says it is ready on the --port given (over TAVELUNE_PORT)" \
  wait_for "$out" "le serveur relais écoute sur le port $port"
check "the control room address is on this machine" contains "$out" "http://localhost:$port/"
for path in /output/main /output/stream /output/lower-third /output/chroma /stage /remote; do
  check "the table gives $path" grep -qE "http://[^ ]+:$port$path\$" "$out"
done
check "the table says how to stop" contains "$out" "Ctrl+C"
check "the relay's own start-up line is replaced by the table" lacks "$out" "listening on port"
check "the page is served on that port" \
  node -e "fetch('http://127.0.0.1:$port/').then((r) => r.text())
    .then((t) => process.exit(t.includes('stand-in client') ? 0 : 1), () => process.exit(1))"
kill -INT -- "-$group"
wait "$group"
status=$?
check "Ctrl+C stops it with status 0 (got $status)" test "$status" -eq 0
check "it says it stopped" contains "$out" "TaveluneLive : arrêté."

# --- TAVELUNE_PORT --------------------------------------------------------------------------------
port="$(free_port)"
out="$WORK/env.out"
setsid env TAVELUNE_PORT="$port" bash "$START" >"$out" 2>&1 &
group=$!
pids+=("$group")
check "TAVELUNE_PORT chooses the port" wait_for "$out" "écoute sur le port $port"
kill -INT -- "-$group"
wait "$group"

# --- A taken port: one line saying so and what to do, no address, status 1 ---------------------
port="$(free_port)"
"$SERVER_BIN" --port "$port" --bind 127.0.0.1 >"$WORK/holder.out" 2>&1 &
pids+=($!)
wait_for "$WORK/holder.out" "listening on port $port" || echo "(the port holder did not start)"
out="$WORK/taken.out"
bash "$START" --port "$port" >"$out" 2>"$WORK/taken.err"
status=$?
check "a taken port ends with status 1 (got $status)" test "$status" -eq 1
check "a taken port is said in one line" test "$(wc -l <"$WORK/taken.err")" -eq 1
check "the line names the port and what to do" \
  grep -qE "le port $port est déjà pris .*Arrêtez-le, ou " "$WORK/taken.err"
check "no address is printed for a taken port" lacks "$out" "http://"
cat "$WORK/taken.err"

# --- Malformed ports: status 2 before anything starts ---------------------------------------------
for bad in abc 0 65536 8080x ""; do
  err="$WORK/bad.err"
  bash "$START" --port "$bad" >"$WORK/bad.out" 2>"$err"
  status=$?
  check "--port '$bad' is refused with status 2 (got $status)" test "$status" -eq 2
  check "--port '$bad' is told in French" contains "$err" "n'est pas un numéro de port"
  check "--port '$bad' starts nothing" lacks "$WORK/bad.out" "http://"
done
bash "$START" --port >/dev/null 2>"$WORK/bad.err"
check "--port without a value is refused (status $?)" contains "$WORK/bad.err" "--port attend"

# --- A relay that cannot start: its own message, then one French line --------------------------
port="$(free_port)"
TAVELUNE_STATIC_DIR="$WORK/missing" bash "$START" --port "$port" >"$WORK/nostatic.out" 2>&1
status=$?
check "a missing web client is a failure (status $status)" test "$status" -ne 0
check "and is told in French" contains "$WORK/nostatic.out" "le client web n'est pas construit"

echo
((failures == 0)) && echo "all checks passed" || echo "$failures check(s) failed"
((failures == 0))
