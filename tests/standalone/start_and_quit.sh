#!/usr/bin/env bash
# Starts the standalone program under the current X display with a temporary home, takes a
# screenshot of its window, asks it to quit with SIGINT and checks what it logged.
set -euo pipefail
program=$1
output=$2

home=$(mktemp -d)
trap 'kill -9 $pid 2>/dev/null || true; rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/.config

"$program" > "$home/stdout.txt" 2>&1 &
pid=$!

window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Sonolume$' | head -n 1)
[ -n "$window" ] || { echo "no Sonolume window"; exit 1; }
sleep 1
import -window root "$output/standalone-start.png"

kill -INT $pid
for _ in $(seq 1 100); do
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
if kill -0 $pid 2>/dev/null; then echo "the program did not quit after SIGINT"; exit 1; fi
wait $pid || { echo "the program exited with status $?"; cat "$home/stdout.txt"; exit 1; }

log="$home/.config/Sonolume/Sonolume.log"
banner="Sonolume 0.1.5 | Linux | Linux (Desktop)"
expected=(
  "$banner"
  "--- Sonolume starting (format: Standalone) ---"
  "shutdown: processor teardown begin"
  "shutdown: auto-updater begin"
  "shutdown: auto-updater done"
  "shutdown: processor teardown body done (members destruct after this line)"
)
line=0
for text in "${expected[@]}"; do
  found=$(grep -n -F -- "$text" "$log" | head -n 1 | cut -d: -f1)
  if [ -z "$found" ] || [ "$found" -le "$line" ]; then
    echo "missing or out of order: $text"; cat "$log"; exit 1
  fi
  line=$found
done
echo "ok: window $window, log in order"
