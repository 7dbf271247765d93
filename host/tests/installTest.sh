#!/usr/bin/env bash
# `cmake --install` of the built tree into a temporary prefix: the host on PATH runs the bundle,
# and the desktop entry and its icons are where an application menu looks for them.
#   installTest.sh BUILD_DIR
set -uo pipefail
BUILD_DIR="$1"
PREFIX="$(mktemp -d)"
trap 'rm -rf "$PREFIX"' EXIT

failures=0
check() {
  local what="$1"
  shift
  if "$@"; then echo "ok    $what"; else
    echo "FAIL  $what"
    failures=$((failures + 1))
  fi
}

if ! cmake --install "$BUILD_DIR" --prefix "$PREFIX" >"$PREFIX.log" 2>&1; then
  cat "$PREFIX.log"
  rm -f "$PREFIX.log"
  exit 1
fi
rm -f "$PREFIX.log"

entry="$PREFIX/share/applications/fr.tavelune.live.desktop"
check "the desktop entry is installed" test -f "$entry"
if command -v desktop-file-validate >/dev/null; then
  check "the desktop entry is valid" desktop-file-validate "$entry"
else
  echo "skip  desktop-file-validate is not installed"
fi
field() { sed -n "s/^$1=//p" "$entry"; }
check "it is named TaveluneLive" test "$(field Name)" = "TaveluneLive"
exec_path="$(field Exec | tr -d '"')"
check "Exec is the installed host ($exec_path)" test "$exec_path" = "$PREFIX/bin/tavelunelive"
check "Exec runs the bundle's host, beside its server and its web folder" bash -c '
  host="$(readlink -f "$1")"
  [[ "$host" == "$2/lib/tavelunelive/bin/tavelunelive" && -x "$host" ]] &&
    [[ -x "$(dirname "$host")/tavelunelive-server" ]] &&
    [[ -f "$(dirname "$host")/../Resources/web/index.html" ]]' _ "$exec_path" "$PREFIX"
check "the bundle carries no build metadata" test ! -e "$PREFIX/lib/tavelunelive/Resources/web/.vite"

icon="$(field Icon)"
check "the icon is named for the application" test "$icon" = "fr.tavelune.live"
# PNG width and height: big-endian at bytes 16 and 20 of the file.
png_side() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 " " $7 * 256 + $8 }'; }
for side in 16 24 32 48 64 128 256 512; do
  file="$PREFIX/share/icons/hicolor/${side}x${side}/apps/$icon.png"
  check "the ${side}x${side} icon is $side pixels square" test "$(png_side "$file" 2>/dev/null)" = "$side $side"
done
check "the scalable icon is installed" test -s "$PREFIX/share/icons/hicolor/scalable/apps/$icon.svg"

echo
((failures == 0)) && echo "all checks passed" || echo "$failures check(s) failed"
((failures == 0))
