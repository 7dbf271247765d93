#!/usr/bin/env bash
# Installs what the project needs on a Debian 12 machine and builds it.
#   scripts/setup.sh run    what running needs: the web client, the relay server, and the
#                           desktop host when there is a display to show it on
#   scripts/setup.sh test   everything, test suites included (the default)
# Safe to run again: packages already present are skipped, builds are incremental.
# Tool output goes to $BUILD_DIR/logs/ and is shown only when a step fails (TAVELUNE_VERBOSE=1
# shows it as it comes).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${TAVELUNE_BUILD_DIR:-$ROOT/build}"
MODE="${1:-test}"

# What running needs: compilers, the relay server's libraries, Node.js for the web client.
RUN_PACKAGES=(
  build-essential cmake pkg-config git
  libboost1.81-dev libboost-json1.81-dev libssl-dev libsqlite3-dev libbrotli-dev
  libpq-dev  # the PostgreSQL room store shared by several cloud instances
  nodejs npm
)
# The desktop host's libraries: for running, only where there is a display.
HOST_PACKAGES=(libgtk-3-dev libwebkit2gtk-4.1-dev)
# What only the test suites need.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev clang-format desktop-file-utils
  clang-14 libclang-rt-14-dev  # the fuzz targets (libFuzzer)
  chromium xvfb xauth fonts-noto-color-emoji
  poppler-utils
  zbar-tools  # zbarimg reads the QR codes back in the browser tests
  postgresql nginx haproxy  # throwaway clusters and proxies on loopback for the multi-instance tests
)

# What running builds (CMake targets); the test mode builds every target.
RUN_TARGETS=(tavelunelive-server)
HOST_TARGETS=(tavelunelive-bundle)

has_display() { [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; }

case "$MODE" in
  run)
    packages=("${RUN_PACKAGES[@]}")
    with_host=0
    if has_display; then
      packages+=("${HOST_PACKAGES[@]}")
      with_host=1
    fi
    ;;
  test)
    packages=("${RUN_PACKAGES[@]}" "${HOST_PACKAGES[@]}" "${TEST_PACKAGES[@]}")
    with_host=1
    ;;
  *)
    echo "usage: scripts/setup.sh [run|test]" >&2
    exit 2
    ;;
esac

say() { echo "[setup] $*"; }

LOG_DIR="$BUILD_DIR/logs"
mkdir -p "$LOG_DIR"
# Runs a command with its output in $LOG_DIR/<name>.log; on failure shows the end of that log.
quietly() {
  local name="$1"
  shift
  local log="$LOG_DIR/$name.log"
  if [[ -n "${TAVELUNE_VERBOSE:-}" ]]; then
    "$@" 2>&1 | tee "$log"
    return "${PIPESTATUS[0]}"
  fi
  if ! "$@" >"$log" 2>&1; then
    say "ÉCHEC : $name (journal complet : $log)"
    if [[ -n "${CI:-}" ]]; then cat "$log"; else tail -n 60 "$log"; fi | sed 's/^/    /'
    return 1
  fi
}

# --- Debian packages ---------------------------------------------------------------------------
missing=()
installed_packages=0
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The machine's Node.js may come from outside Debian; only install Debian's when none is on PATH.
if command -v node >/dev/null && command -v npm >/dev/null; then
  filtered=()
  for p in "${missing[@]}"; do [[ "$p" == nodejs || "$p" == npm ]] || filtered+=("$p"); done
  missing=("${filtered[@]}")
fi
if ((${#missing[@]})); then
  installed_packages=1
  say "paquets Debian à installer : ${missing[*]}"
  SUDO=""
  [[ $(id -u) -eq 0 ]] || SUDO="sudo"
  quietly apt-update $SUDO apt-get update -q
  quietly apt-install $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
    --no-install-recommends "${missing[@]}"
fi

# --- Web client --------------------------------------------------------------------------------
# Built again only when a source is newer than the last build (a file deleted in a source folder
# changes that folder's time, so it counts too; web/ itself changes with every output folder).
web_sources_changed() {
  [[ ! -f dist/index.html || ! -f dist-meta/manifest.json ]] && return 0
  [[ -n "$(find . -mindepth 1 \( -name node_modules -o -name dist -o -name dist-meta \
    -o -name test-results -o -name playwright-report \) -prune -o -newer dist/index.html -print -quit)" ]]
}
web_client() (
  cd "$ROOT/web" || return 1
  if [[ ! -d node_modules ]] || [[ package-lock.json -nt node_modules/.package-lock.json ]]; then
    say "client web : installation des dépendances (npm ci)"
    quietly npm-ci npm ci --no-audit --no-fund || return 1
  fi
  if web_sources_changed; then
    say "client web : construction (vite build)"
    quietly web-build npm run build || return 1
  else
    say "client web : à jour"
  fi
)

# --- Native programs, the web client beside them --------------------------------------------------
CACHE="$BUILD_DIR/CMakeCache.txt"
# Warnings are errors in every build the scripts make.
settings=(TAVELUNE_WERROR=ON)
if [[ "$MODE" == test ]]; then
  settings+=(BUILD_TESTING=ON)
elif [[ ! -f "$CACHE" ]]; then
  settings+=(BUILD_TESTING=OFF) # a first build for running only does not need GoogleTest
fi
# A new build folder for running only skips debug information, which costs a third of the
# compile time; one for the tests keeps it, for the debugger.
if [[ ! -f "$CACHE" ]]; then
  if [[ "$MODE" == run ]]; then settings+=(CMAKE_BUILD_TYPE=Release); else settings+=(CMAKE_BUILD_TYPE=RelWithDebInfo); fi
fi
# Configured again only when a setting differs: the build itself re-runs CMake when its files
# change.
configure=()
for setting in "${settings[@]}"; do
  grep -q "^${setting%%=*}:[A-Z]*=${setting#*=}\$" "$CACHE" 2>/dev/null || configure+=("-D$setting")
done
# New packages, or a host wanted that the last configure did not find, need CMake to look again.
host_found() { grep -q '^WEBKITGTK_FOUND:INTERNAL=1' "$CACHE" 2>/dev/null; }
if ((${#configure[@]} || installed_packages)) || [[ ! -f "$CACHE" ]] || { ((with_host)) && ! host_found; }; then
  say "programmes natifs : configuration (cmake)"
  quietly cmake-configure cmake -S "$ROOT" -B "$BUILD_DIR" "${configure[@]}"
fi

build=(cmake --build "$BUILD_DIR" -j"$(nproc)")
# The relay server needs nothing of the web client: it compiles while the client installs and
# builds. What embeds the client (the host, its bundle) comes after.
first=""
[[ -x "$BUILD_DIR/server/tavelunelive-server" ]] || first=" (une à deux minutes la première fois)"
say "programmes natifs : compilation de ${RUN_TARGETS[*]}$first"
quietly cmake-build-server "${build[@]}" --target "${RUN_TARGETS[@]}" &
server_build=$!
web_status=0
web_client || web_status=$?
# scripts/test.sh starts the web checks as soon as the client is installed and built.
if ((web_status == 0)) && [[ -n "${TAVELUNE_WEB_READY:-}" ]]; then : >"$TAVELUNE_WEB_READY"; fi
server_status=0
wait "$server_build" || server_status=$?
((web_status == 0 && server_status == 0)) || exit 1

if [[ "$MODE" == run ]]; then
  if ((with_host)); then
    if host_found; then
      say "programmes natifs : compilation de ${HOST_TARGETS[*]}"
      quietly cmake-build "${build[@]}" --target "${HOST_TARGETS[@]}"
    else
      say "GTK 3 et WebKitGTK 4.1 introuvables : l'application de bureau n'est pas construite"
    fi
  fi
else
  say "programmes natifs : compilation de tout, tests compris"
  quietly cmake-build "${build[@]}"
fi
say "prêt"
