#!/usr/bin/env bash
# Builds and starts TaveluneLive: the desktop host when a display is available,
# otherwise the relay server on port 8080 serving the web client.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${TAVELUNE_BUILD_DIR:-$ROOT/build}"
BUNDLE_ID="fr.tavelune.live"

"$ROOT/scripts/setup.sh"

HOST_BIN="$BUILD_DIR/bundle/TaveluneLive/bin/tavelunelive"
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && -x "$HOST_BIN" ]]; then
  exec "$HOST_BIN"
fi

SERVER_BIN="$BUILD_DIR/server/tavelunelive-server"
DATA_DIR="${XDG_DATA_HOME:-$HOME/.local/share}/$BUNDLE_ID"
mkdir -p "$DATA_DIR"
if [[ -x "$SERVER_BIN" ]]; then
  echo "TaveluneLive: ouvrez la régie sur http://localhost:8080/"
  exec "$SERVER_BIN" --port 8080 --static "$ROOT/web/dist" --data "$DATA_DIR"
fi
echo "TaveluneLive: ouvrez la régie sur http://localhost:8080/"
cd "$ROOT/web" && exec npx vite preview --port 8080 --strictPort --host
