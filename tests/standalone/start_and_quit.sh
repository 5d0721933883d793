#!/usr/bin/env bash
# Starts the standalone program on a virtual X display of its own with a temporary home, takes a
# screenshot of its window, then quits it twice, once with SIGINT and once with the close
# button of its window, and checks what it logged each time.
set -euo pipefail

# A display of its own, so that windows of tests running at the same time stay out of the picture.
if [ -z "${SONOLUME_OWN_DISPLAY:-}" ]; then
  exec env SONOLUME_OWN_DISPLAY=1 xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi

program=$1
output=$2

home=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 $pid 2>/dev/null; rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/.config
log="$home/.config/Sonolume/Sonolume.log"

start() {
  rm -f "$log"
  "$program" > "$home/stdout.txt" 2>&1 &
  pid=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Sonolume$' | head -n 1)
  [ -n "$window" ] || { echo "no Sonolume window"; exit 1; }
  sleep 1
}

wait_for_exit() {
  for _ in $(seq 1 100); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 $pid 2>/dev/null; then echo "the program did not quit after $1"; exit 1; fi
  wait $pid || { echo "the program exited with status $? after $1"; cat "$home/stdout.txt"; exit 1; }
  pid=
}

check_log() {
  local banner="Sonolume 0.1.5 | Linux | Linux (Desktop)"
  local expected=(
    "$banner"
    "--- Sonolume starting (format: Standalone) ---"
    "shutdown: editor teardown begin"
    "shutdown: editor teardown done"
    "shutdown: processor teardown begin"
    "shutdown: auto-updater begin"
    "shutdown: auto-updater done"
    "shutdown: processor teardown body done (members destruct after this line)"
  )
  local line=0 found
  for text in "${expected[@]}"; do
    found=$(grep -n -F -- "$text" "$log" | head -n 1 | cut -d: -f1)
    if [ -z "$found" ] || [ "$found" -le "$line" ]; then
      echo "after $1: missing or out of order: $text"; cat "$log"; exit 1
    fi
    line=$found
  done
}

start
import -window root "$output/standalone-start.png"
kill -INT $pid
wait_for_exit SIGINT
check_log SIGINT

# The close button sits at the right end of the window's own title bar.
start
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" $((WIDTH - 20)) 17 click 1
wait_for_exit "a click on the close button"
check_log "the close button"

echo "ok: window $window, log in order after SIGINT and after the close button"
