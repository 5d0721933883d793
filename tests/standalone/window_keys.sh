#!/usr/bin/env bash
# The standalone program's keys as a user presses them, without a click first: on a first start
# Ctrl+S asks for a layout name and saves "Stage"; in full screen and focus mode, Escape gives the
# window its bounds back with the top bar still hidden, and a second Escape brings the top bar back.
set -euo pipefail

source "$(dirname "$0")/../own_display.sh"

program=$1
output=$2
source "$(dirname "$0")/standalone_session.sh"
data="$home/.config/Sonolume"

shot() { sleep 0.5; import -window root "$output/$1.png"; }

# await WHAT COMMAND...: COMMAND succeeds within five seconds.
await() {
  local what=$1
  shift
  for _ in $(seq 1 50); do
    "$@" && return 0
    sleep 0.1
  done
  echo "never: $what"; exit 1
}

geometry() { eval "$(xdotool getwindowgeometry --shell "$window")"; }

# placed_at "W x H at X, Y": the window has those bounds now.
placed_at() { geometry; [ "$WIDTH x $HEIGHT at $X, $Y" = "$1" ]; }

# mark LEFT TOP SHOT: "yes" when the top bar's accent mark, 19 px right of and 52 px below the
# window's corner, is there in the screenshot (strong red), else "no".
mark() {
  convert "$output/$3.png" -format "%[fx:p{$(($1 + 19)),$(($2 + 52))}.r > 0.8 && p{$(($1 + 19)),$(($2 + 52))}.g < 0.5 ? 1 : 0]" info: \
    | sed 's/^1$/yes/; s/^0$/no/'
}

start
geometry
x0=$X y0=$Y w0=$WIDTH h0=$HEIGHT
sleep 3 # the first paint, and the heartbeat gives the editor the focus

# A fresh X server drops the first key from xdotool's keyboard while it switches to that device:
# a Shift that nothing takes goes first.
xdotool key shift
sleep 0.3
xdotool key ctrl+s
shot standalone-save-layout-as
xdotool type --delay 40 Stage
xdotool key Return
await "presets/Stage.xml written" test -f "$data/presets/Stage.xml"
xmllint --noout "$data/presets/Stage.xml"
await "Stage made the active layout" grep -q -x Stage "$data/active-preset.txt"

# The full-screen button (left of the options button), then the focus button, right-aligned in the
# top bar below the 30 px title bar; in full screen the editor fills the screen.
# A loaded machine can lose a click while the window still settles after the prompt: it is
# repeated while the window stays where it was.
for _ in $(seq 1 3); do
  xdotool mousemove --window "$window" $((w0 - 65)) 53 click 1
  for _ in $(seq 1 50); do
    placed_at "1920 x 1080 at 0, 0" && break
    sleep 0.1
  done
  placed_at "1920 x 1080 at 0, 0" && break
done
placed_at "1920 x 1080 at 0, 0" || { echo "not full screen: $WIDTH x $HEIGHT at $X, $Y"; exit 1; }
sleep 0.5
xdotool mousemove --window "$window" $((WIDTH - 94)) 23 click 1
shot standalone-full-screen-focus-mode

xdotool key Escape
for _ in $(seq 1 50); do
  placed_at "$w0 x $h0 at $x0, $y0" && break
  sleep 0.1
done
shot standalone-escape-full-screen
placed_at "$w0 x $h0 at $x0, $y0" || { echo "Escape left the window at $WIDTH x $HEIGHT at $X, $Y"; exit 1; }
[ "$(mark "$x0" "$y0" standalone-escape-full-screen)" = no ] || { echo "the first Escape showed the top bar"; exit 1; }

xdotool key Escape
shot standalone-escape-focus-mode
[ "$(mark "$x0" "$y0" standalone-escape-focus-mode)" = yes ] || { echo "the second Escape did not bring the top bar back"; exit 1; }

kill -INT $pid
wait_for_exit SIGINT
echo "ok: Ctrl+S saved Stage; Escape left full screen, then focus mode ($w0 x $h0 at $x0, $y0)"
