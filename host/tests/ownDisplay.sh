#!/usr/bin/env bash
# Runs a command on an X display of its own, a new Xvfb of 1920 × 1080, so that a test that looks
# at the screen sees only its own windows, whatever runs beside it. Without Xvfb, runs the
# command on the display it was given.
#   ownDisplay.sh COMMAND...
set -uo pipefail
START_LIMIT_S=20
command -v Xvfb >/dev/null || exec "$@"

number_file="$(mktemp)"
# -displayfd: Xvfb picks a free display number and writes it once it accepts connections.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$number_file" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -f "$number_file"' EXIT
for ((i = 0; i < START_LIMIT_S * 20; i++)); do
  [[ -s "$number_file" ]] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
display="$(tr -dc 0-9 <"$number_file")"
if [[ -z "$display" ]]; then
  echo "ownDisplay.sh: Xvfb did not start" >&2
  exit 1
fi
env -u WAYLAND_DISPLAY DISPLAY=":$display" "$@"
