#!/usr/bin/env bash
# Installs what the project needs on a Debian 12 machine and builds everything.
# Safe to run again: packages already present are skipped, builds are incremental.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${TAVELUNE_BUILD_DIR:-$ROOT/build}"

DEBIAN_PACKAGES=(
  build-essential cmake pkg-config git clang-format
  libboost1.81-dev libboost-json1.81-dev libssl-dev libsqlite3-dev libbrotli-dev
  libgtest-dev libgmock-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev
  nodejs npm
  chromium xvfb xauth fonts-noto-color-emoji
  poppler-utils
  zbar-tools  # zbarimg reads the QR codes back in the browser tests
)

missing=()
for p in "${DEBIAN_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The machine's Node.js may come from outside Debian; only install Debian's when none is on PATH.
if command -v node >/dev/null && command -v npm >/dev/null; then
  filtered=(); for p in "${missing[@]}"; do [[ "$p" == nodejs || "$p" == npm ]] || filtered+=("$p"); done; missing=("${filtered[@]}")
fi
if ((${#missing[@]})); then
  echo "[setup] installing Debian packages: ${missing[*]}"
  SUDO=""; [[ $(id -u) -eq 0 ]] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

echo "[setup] web client: npm ci and build"
cd "$ROOT/web"
if [[ ! -d node_modules ]] || [[ package-lock.json -nt node_modules/.package-lock.json ]]; then
  npm ci --no-audit --no-fund
fi
npm run --silent build

echo "[setup] native programs: cmake build in $BUILD_DIR"
cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
