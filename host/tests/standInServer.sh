#!/bin/sh
# Stand-in for tavelunelive-server in the host's integration tests, copied beside the probe.
# It prints its arguments and whether its folders exist, then does what STANDIN_MODE says:
#   echo    a burst of 200 numbered lines on each stream, then waits to be killed
#   exit    one line, then exits with code 3
#   signal  ends itself with SIGTERM
#   (other) waits to be killed
# With STANDIN_PIDFILE set it writes its pid there first (kept by `exec`, so it is also the pid
# of the waiting `sleep`); with STANDIN_ARGSFILE, its arguments. With STANDIN_ONCE_FILE set, only
# the first run does what the mode says: the runs after it (restarts) wait to be killed.
[ -n "$STANDIN_PIDFILE" ] && echo $$ > "$STANDIN_PIDFILE"
if [ -n "$STANDIN_ONCE_FILE" ]; then
  if [ -e "$STANDIN_ONCE_FILE" ]; then STANDIN_MODE=idle; else : > "$STANDIN_ONCE_FILE"; fi
fi
# The arguments' own bytes, one per line (what it prints, the host echoes as text).
[ -n "$STANDIN_ARGSFILE" ] && printf '%s\n' "$@" > "$STANDIN_ARGSFILE"
i=1
for a in "$@"; do
  printf 'arg %d: %s\n' "$i" "$a"
  i=$((i + 1))
done
# Whether the folders it was given exist, as the real server would look them up.
while [ $# -gt 1 ]; do
  case "$1" in
    --static | --data)
      if [ -d "$2" ]; then printf 'folder %s: present\n' "$1"; else printf 'folder %s: missing\n' "$1"; fi
      ;;
  esac
  shift
done
case "$STANDIN_MODE" in
  echo)
    printf 'out %s\n' $(seq 1 200)
    printf 'err %s\n' $(seq 1 200) >&2
    printf 'partial line without feed'
    exec sleep 600
    ;;
  exit)
    echo "leaving by myself"
    exit 3
    ;;
  signal)
    kill -TERM $$
    sleep 5
    ;;
  *)
    exec sleep 600
    ;;
esac
