#!/usr/bin/env bash
# Tab from the standalone program's window goes round every control of the top bar and the status
# bar, as a reader meets them: the top bar's left to right, then the status bar's, and back to the
# first; each stop shows the ring. A stop is found by what changed in the bars
# against the picture of them without one. A fresh start shows the PLUG tab with the internal
# instrument and no MIDI file: 23 stops (MIDI, AUD, PLUG, FILE, INT, EXT, the instrument, the
# volume, LAYOUT, EDIT, the three window buttons; Record, its format, Grab, Sustain, Tap, the tempo,
# the beats, the unit, the metronome's play and the key).
set -euo pipefail

source "$(dirname "$0")/../own_display.sh"

program=$1
output=$2
source "$(dirname "$0")/standalone_session.sh"
pictures=$home/pictures
mkdir -p "$pictures"
stops_expected=23

start
sleep 3 # the first paint, and the heartbeat gives the editor the keyboard
# A fresh X server drops the first key from xdotool's keyboard while it switches to that device.
xdotool key shift
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$window")"

# bars NAME: the window's top bar (under JUCE's 30 px title bar) above its status bar, in one picture.
bars() {
  import -window "$window" "$pictures/$1-window.png"
  convert "$pictures/$1-window.png" \( -clone 0 -crop "${WIDTH}x46+0+30" +repage \) \
    \( -clone 0 -crop "${WIDTH}x48+0+$((HEIGHT - 48))" +repage \) -delete 0 -append "$pictures/$1.png"
}

# The bars without a stop, against which ring finds each stop's: the top bar from y 0, the status
# bar from y 46.
bars none
boxes=() last=
# tab STOP: Tab, and the box of the stop that shows then, once it differs from the last; the ring
# follows the keyboard through the program's message loop: "none" after five seconds.
tab() {
  xdotool key Tab
  box=none
  for _ in $(seq 1 25); do
    sleep 0.2
    bars "stop-$1"
    box=$(ring "stop-$1")
    [ "$box" != none ] && [ "$box" != "$last" ] && return
  done
}
for stop in $(seq 1 40); do
  tab "$stop"
  # On a busy machine the heartbeat gives the editor the keyboard late, and a Tab that comes
  # before goes nowhere: the first is sent again, twice at most.
  if [ "$stop" = 1 ]; then
    for _ in 1 2; do
      [ "$box" = none ] || break
      tab 1
    done
  fi
  [ "$box" = none ] && fail "stop $stop shows nothing (after ${boxes[*]:-the window})"
  [ ${#boxes[@]} -gt 1 ] && [ "$box" = "${boxes[0]}" ] && break
  [ "$(ring_pixels "stop-$stop" "$box")" -ge 40 ] || fail "stop $stop shows no ring: $box changed"
  boxes+=("$box")
  last=$box
done

echo "stops: ${boxes[*]}"
[ ${#boxes[@]} -eq $stops_expected ] || fail "${#boxes[@]} stops, not $stops_expected"
[ "$box" = "${boxes[0]}" ] || fail "Tab did not come round to the first stop"
# reading order: the top bar's stops (y < 46) first, each bar's left to right
previous_y=0 previous_x=-1
for b in "${boxes[@]}"; do
  x=$(cut -d+ -f2 <<< "$b") y=$(cut -d+ -f3 <<< "$b")
  bar=$(( y >= 46 ? 1 : 0 )) previous_bar=$(( previous_y >= 46 ? 1 : 0 ))
  if [ $bar -lt $previous_bar ] || { [ $bar -eq $previous_bar ] && [ "$x" -le "$previous_x" ]; }; then
    fail "out of reading order: $b after +$previous_x+$previous_y"
  fi
  previous_x=$x previous_y=$y
done
convert $(for i in $(seq 1 ${#boxes[@]}); do echo "$pictures/stop-$i.png"; done) -append "$output/standalone-tab-stops.png"

kill -INT $pid
wait_for_exit SIGINT
echo "ok: Tab goes round ${#boxes[@]} stops of both bars in reading order, each with its ring"
