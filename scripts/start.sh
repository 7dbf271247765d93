#!/usr/bin/env bash
# Starts TaveluneLive as built by scripts/setup.sh, without setting anything up (scripts/run.sh
# sets up, then comes here): the desktop host when there is a display, otherwise the relay server
# alone, serving the web client to browsers. Once the relay listens, prints where each screen
# goes. A port that is taken is refused with what to do, before any address is printed.
#
#   scripts/start.sh [--port N]      (or TAVELUNE_PORT=N; default 8080)
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${TAVELUNE_BUILD_DIR:-$ROOT/build}"
STATIC_DIR="${TAVELUNE_STATIC_DIR:-$ROOT/web/dist}"
SERVER_BIN="$BUILD_DIR/server/tavelunelive-server"
HOST_BIN="$BUILD_DIR/bundle/TaveluneLive/bin/tavelunelive"
BUNDLE_ID="fr.tavelune.live"
# The desktop host always starts its relay on this port, and its output windows load from it.
HOST_PORT=8080
# How far past a taken port to look for a free one to suggest.
SUGGESTION_RANGE=20
# Network addresses printed for other machines.
MAX_LISTED_ADDRESSES=3

say() { echo "TaveluneLive : $*"; }
fail() {
  say "$1" >&2
  exit "${2:-1}"
}

usage() {
  cat <<EOF
Usage : bash scripts/run.sh [--port N]

  --port N   port du serveur relais (1 à 65535 ; 8080 par défaut, ou TAVELUNE_PORT)
  --help     ce texte

Avec un écran, l'application de bureau s'ouvre (toujours sur le port $HOST_PORT) ;
sans écran, ou avec un autre port, le serveur relais sert la régie aux navigateurs.
EOF
}

port="${TAVELUNE_PORT:-$HOST_PORT}"
check_only=0
while (($#)); do
  case "$1" in
    --check-arguments) # scripts/run.sh, before its set-up: a typo is told at once
      check_only=1
      shift
      ;;
    --port)
      (($# >= 2)) || fail "--port attend un numéro de port, par exemple --port 8090." 2
      port="$2"
      shift 2
      ;;
    --port=*)
      port="${1#--port=}"
      shift
      ;;
    -h | --help)
      usage
      exit 0
      ;;
    *) fail "option inconnue « $1 » (voir bash scripts/run.sh --help)." 2 ;;
  esac
done
if [[ ! "$port" =~ ^[0-9]{1,5}$ ]] || ((10#$port < 1 || 10#$port > 65535)); then
  fail "« $port » n'est pas un numéro de port (de 1 à 65535), par exemple --port 8090." 2
fi
port=$((10#$port))
((check_only)) && exit 0

[[ -x "$SERVER_BIN" ]] || fail "le serveur relais n'est pas construit : lancez bash scripts/run.sh."

mode=server
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && -x "$HOST_BIN" ]]; then
  if ((port == HOST_PORT)); then
    mode=host
  else
    say "l'application de bureau utilise toujours le port $HOST_PORT : sur le port $port, ouvrez la régie dans un navigateur."
  fi
fi

# 0 when the port can be listened on by every interface, as the relay does (IPv6 and IPv4, or
# IPv4 alone on a machine without IPv6), 1 when it is taken, 2 when refused (a port below 1024
# without the right to it).
port_state() {
  node -e '
    const net = require("node:net");
    const port = Number(process.argv[1]);
    const attempt = (host, otherwise) => {
      const server = net.createServer();
      server.once("error", (e) => {
        if (e.code === "EADDRINUSE") process.exit(1);
        if (e.code === "EACCES") process.exit(2);
        otherwise();
      });
      server.listen({ port, host, exclusive: true }, () => server.close(() => process.exit(0)));
    };
    attempt("::", () => attempt("0.0.0.0", () => process.exit(0)));
  ' "$1" 2>/dev/null
}

# Who holds a port, in words, from what the system tells (its name and pid when it does).
port_holder() {
  local found=""
  command -v ss >/dev/null &&
    found="$(ss -Hltnp "sport = :$1" 2>/dev/null | sed -n 's/.*users:(("\([^"]*\)",pid=\([0-9]*\).*/\1 \2/p' | head -n 1)"
  local name="${found% *}" pid="${found##* }"
  if [[ -z "$found" ]]; then
    echo "un autre programme (TaveluneLive tourne peut-être déjà)"
  elif [[ "$name" == tavelunelive* ]]; then
    echo "un autre TaveluneLive (pid $pid)"
  else
    echo "« $name » (pid $pid)"
  fi
}

if command -v node >/dev/null; then
  port_state "$port"
  case $? in
    1)
      suggestion="choisissez un autre port avec --port"
      for ((p = port + 1; p <= port + SUGGESTION_RANGE && p <= 65535; p++)); do
        if port_state "$p"; then
          suggestion="lancez sur un port libre : bash scripts/run.sh --port $p"
          break
        fi
      done
      fail "le port $port est déjà pris par $(port_holder "$port"). Arrêtez-le, ou $suggestion"
      ;;
    2) fail "le port $port est refusé par le système (les ports sous 1024 sont réservés) : choisissez-en un autre, par exemple --port 8090." ;;
  esac
fi

# Media live in the data folder; the host makes the same choice of folder.
if [[ "${XDG_DATA_HOME:-}" == /* ]]; then data_home="$XDG_DATA_HOME"; else data_home="$HOME/.local/share"; fi
DATA_DIR="$data_home/$BUNDLE_ID"

# --- What to open where ------------------------------------------------------------------------

# Prints LABEL padded to a column, then VALUE.
row() {
  local LC_ALL=C.UTF-8 label="$1"
  printf '  %s%*s %s\n' "$label" $((30 - ${#label})) "" "$2"
}

print_addresses() {
  local listening="$1" lan=() url
  for url in ${listening#*: }; do
    [[ "$url" == http://127.* ]] || lan+=("${url%/}")
  done
  local local_base="http://localhost:$port" base
  base="${lan[0]:-$local_base}"
  echo
  say "prêt, le serveur relais écoute sur le port $port."
  echo
  if [[ "$mode" == host ]]; then
    row "Régie" "la fenêtre TaveluneLive"
  else
    row "Régie (sur cette machine)" "$local_base/"
  fi
  if ((${#lan[@]})); then
    # The relay lists them best first; past a few, the others are seldom the ones to use.
    for url in "${lan[@]:0:MAX_LISTED_ADDRESSES}"; do row "Depuis une autre machine" "$url/"; done
    ((${#lan[@]} > MAX_LISTED_ADDRESSES)) &&
      row "" "(et $((${#lan[@]} - MAX_LISTED_ADDRESSES)) autres adresses de cette machine)"
  else
    row "Depuis une autre machine" "aucune adresse réseau : branchez cette machine au réseau"
  fi
  echo
  row "Projection (vidéoprojecteur)" "$base/output/main"
  row "OBS, source navigateur" "$base/output/stream"
  row "Lower-third transparent" "$base/output/lower-third"
  row "Chroma Key vert" "$base/output/chroma"
  row "Retour scène" "$base/stage"
  row "Télécommande (téléphone)" "$base/remote"
  echo
  echo "  Dans OBS : Source → Navigateur, largeur 1920, hauteur 1080, décochez « Arrêter la source"
  echo "  quand elle n'est pas visible »."
  if [[ "$mode" == host ]]; then
    echo "  Pour arrêter : fermez la fenêtre, ou Ctrl+C ici."
  else
    echo "  Pour arrêter : Ctrl+C."
  fi
  echo
}

# Passes the program's output through, the relay's start-up line turned into the table above.
# Ends with the output (Ctrl+C stops the program, which then closes it); status 3 when the relay
# never said it was listening.
announce() {
  trap '' INT
  local line listening=0
  while IFS= read -r line; do
    if ((!listening)) && [[ "$line" == "tavelunelive-server listening on port "* ]]; then
      listening=1
      print_addresses "$line"
    else
      printf '%s\n' "$line"
    fi
  done
  ((listening)) || return 3
}

if [[ "$mode" == host ]]; then
  "$HOST_BIN" | announce
  statuses=("${PIPESTATUS[@]}")
else
  data_args=(--data "$DATA_DIR")
  if ! mkdir -p "$DATA_DIR" 2>/dev/null; then
    say "le dossier de données $DATA_DIR ne peut pas être créé : les médias ne pourront pas être envoyés." >&2
    data_args=()
  fi
  [[ -f "$STATIC_DIR/index.html" ]] || fail "le client web n'est pas construit ($STATIC_DIR) : lancez bash scripts/run.sh."
  "$SERVER_BIN" --port "$port" --static "$STATIC_DIR" "${data_args[@]}" | announce
  statuses=("${PIPESTATUS[@]}")
fi

if ((statuses[1] == 3)) && [[ "$mode" == server ]]; then
  fail "le serveur relais n'a pas démarré (message ci-dessus)." "$((statuses[0] ? statuses[0] : 1))"
fi
say "arrêté."
exit "${statuses[0]}"
