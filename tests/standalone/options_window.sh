#!/usr/bin/env bash
# The options button of the standalone program opens the "Options" window over the program, with
# the Devices page showing the running audio device; the program then quits cleanly by signal.
set -euo pipefail

if [ -z "${SONOLUME_OWN_DISPLAY:-}" ]; then
  exec env SONOLUME_OWN_DISPLAY=1 xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi

program=$1
output=$2
source "$(dirname "$0")/standalone_session.sh"

start
eval "$(xdotool getwindowgeometry --shell "$window")"
sleep 3 # the first paint

# The options button, rightmost in the top bar below the 30 px title bar. A loaded machine can
# lose the click while the window settles: it is repeated until the window shows.
options=
for _ in $(seq 1 3); do
  xdotool mousemove --window "$window" $((WIDTH - 26)) 53 click 1
  for _ in $(seq 1 50); do
    options=$(xdotool search --onlyvisible --name '^Options$' 2>/dev/null | head -n 1 || true)
    [ -n "$options" ] && break 2
    sleep 0.1
  done
done
[ -n "$options" ] || fail "the options button opened no Options window"

eval "$(xdotool getwindowgeometry --shell "$options")"
[ "$WIDTH x $HEIGHT" = "820 x 640" ] || fail "the Options window is $WIDTH x $HEIGHT"
sleep 0.5
import -window "$options" "$output/standalone-options-window.png"

kill -TERM $pid
wait_for_exit "SIGTERM with the options window open"
echo "ok: the options button opened the Options window ($WIDTH x $HEIGHT)"
