#!/usr/bin/env bash
# The standalone program started where no X display answers, once with DISPLAY naming a display no
# server serves and once without DISPLAY (a start over ssh or from a service): one line on stderr
# names the display it tried and how to give one, the log holds the same words, and the program
# ends with status 1, without a crash and without a core file. Each start runs in a network and a
# mount namespace of its own (as root), where no X server's socket can be reached.
set -euo pipefail

program=$1
source "$(dirname "$0")/standalone_session.sh"

advice="start Sonolume from a desktop session, or set DISPLAY to a running X server, for example DISPLAY=:0 Sonolume"

# start_without_display WHAT TRIED [DISPLAY]: a start with DISPLAY set to the value, or unset
# without one, which says it could not open the display TRIED.
start_without_display() {
  local what=$1 expected="cannot open the X display $2 -- $advice" status=0
  local folder=$home/$what
  mkdir -p "$folder"
  rm -f "$log"
  local settings=(env -u DISPLAY)
  [ $# -gt 2 ] && settings=(env "DISPLAY=$3")
  # A crash leaves its core in the folder it started in, where the system keeps cores by name.
  (cd "$folder" && ulimit -c unlimited && timeout 60 unshare --net --mount \
      sh -c 'mount -t tmpfs none /tmp/.X11-unix && exec "$@"' sh "${settings[@]}" "$program") \
      > "$folder/stdout.txt" 2> "$folder/stderr.txt" || status=$?

  echo "$what: status $status; stderr: $(cat "$folder/stderr.txt")"
  [ "$status" -eq 1 ] || fail "$what: the program ended with status $status, not 1"
  [ "$(cat "$folder/stderr.txt")" = "Sonolume: $expected" ] || fail "$what: stderr was not the one line expected"
  grep -q -F -- "| Display: $expected" "$log" || fail "$what: the log does not say it"
  if grep -q -F "!! CRASH" "$log"; then fail "$what: the log holds a crash"; fi
  if ls "$folder" | grep -q '^core'; then fail "$what: a core file was left"; fi
}

start_without_display "display-that-no-server-serves" '":1999" (named by DISPLAY)' ":1999"
start_without_display "no-display-variable" '":0.0" (DISPLAY is not set)'
echo "ok: without a display the program said why and ended with status 1"
