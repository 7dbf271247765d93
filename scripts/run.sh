#!/usr/bin/env bash
# Sets up, builds what running needs and starts TaveluneLive: the desktop host when a display is
# available, otherwise the relay server serving the web client to browsers.
#   bash scripts/run.sh [--port N]      (or TAVELUNE_PORT=N; default 8080)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

for arg in "$@"; do
  [[ "$arg" == -h || "$arg" == --help ]] && exec "$ROOT/scripts/start.sh" --help
done
"$ROOT/scripts/start.sh" --check-arguments "$@"
"$ROOT/scripts/setup.sh" run
exec "$ROOT/scripts/start.sh" "$@"
