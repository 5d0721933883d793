#!/usr/bin/env bash
# Options driven by the keyboard alone, in the dark theme and the light: Tab from the main window
# to its options button and Return open Options, which has the keyboard on its first stop, the
# search box; Tab to the sidebar's first row, Down to "Meter gradient" and Return show that page;
# Tab goes round every stop (the search box, the ten rows, the page's seven tiles in reading
# order, the footer's four buttons), each showing the ring, and Shift+Tab goes back;
# Space chooses the tile that shows the ring; Escape closes Options, opened by a key or by a click.
# A stop is found by what changed in the window against its picture without the keyboard (ring).
set -euo pipefail

source "$(dirname "$0")/../own_display.sh"

program=$1
layout=$2
output=$3
source "$(dirname "$0")/standalone_session.sh"
pictures=$home/pictures
mkdir -p "$pictures"
# The bars' stops before the options button, on the AUD tab that the layout shows (MIDI, AUD, PLUG,
# FILE, the device, LAYOUT, EDIT, focus mode, full screen); the sidebar's rows before "Meter gradient".
bar_stops_before_options=9 rows_before_gradient=5
sidebar_width=208 footer_height=58
stops_expected=22

# shot NAME: the Options window's picture.
shot() { import -window "$options" "$pictures/$1.png"; }
# top_bar NAME: the main window's top bar (under JUCE's 30 px title bar), without the canvas's
# moving pictures.
top_bar() { import -window "$window" png:- | convert - -crop "${window_width}x46+0+30" +repage "$pictures/$1.png"; }
# await_ring NAME LAST [SHOT]: the box of the stop that shows after a key, once it differs from
# LAST, in the pictures SHOT takes (the Options window's); the ring follows the keyboard through the
# program's message loop: "none" after five seconds.
await_ring() {
  local box=none
  for _ in $(seq 1 25); do
    sleep 0.2
    "${3:-shot}" "$1"
    box=$(ring "$1")
    [ "$box" != none ] && [ "$box" != "$2" ] && break
  done
  echo "$box"
}
# region BOX: where the box's middle is: sidebar, page or footer.
region() {
  [ "$1" = none ] && { echo none; return; }
  local w h x y
  IFS='x+' read -r w h x y <<< "$1"
  if [ $((y + h / 2)) -ge $((HEIGHT - footer_height)) ]; then echo footer
  elif [ $((x + w / 2)) -lt $sidebar_width ]; then echo sidebar
  else echo page; fi
}
# title NAME: a checksum of the page's title in the picture.
title() { convert "$pictures/$1.png" -crop "400x40+$((sidebar_width + 20))+20" +repage rgb:- | md5sum; }
options_shows() { [ -n "$(xdotool search --onlyvisible --name '^Options$' 2> /dev/null)" ]; }
options_has_the_keyboard() { [ "$(xdotool getwindowfocus 2> /dev/null)" = "$options" ]; }

keys_through_options() {
  local theme=$1
  rm -rf "$home/.config"
  write_layout_in_theme "$theme"
  start
  sleep 3 # the first paint, and the heartbeat gives the editor the keyboard
  # A fresh X server drops the first key from xdotool's keyboard while it switches to that device.
  xdotool key shift
  sleep 0.3
  # Out of the way of the windows, so that nothing under it lights up.
  xdotool mousemove 0 0

  # Each Tab waits for its ring in the bars. On a busy machine the heartbeat gives the editor the
  # keyboard late, and a Tab that comes before goes nowhere: the first is sent again until a stop
  # shows its ring.
  local window_width
  window_width=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')
  top_bar none
  local bar_stop=none
  for _ in 1 2 3; do
    xdotool key Tab
    bar_stop=$(await_ring bar-1 none top_bar)
    [ "$bar_stop" != none ] && break
  done
  [ "$bar_stop" = none ] && fail "$theme: Tab shows no ring in the bars"
  for stop in $(seq 2 $((bar_stops_before_options + 1))); do
    xdotool key Tab
    bar_stop=$(await_ring "bar-$stop" "$bar_stop" top_bar)
    [ "$bar_stop" = none ] && fail "$theme: Tab $stop in the bars shows no ring"
  done
  xdotool key Return
  options=$(await_output xdotool search --onlyvisible --name '^Options$') || fail "$theme: Return at the options button opened no Options"
  options=$(head -n 1 <<< "$options")
  await_within "$theme: Options has the keyboard" 5 options_has_the_keyboard
  eval "$(xdotool getwindowgeometry --shell "$options")"

  # The window as it opened, and its picture without the keyboard: the search box shows its ring
  # as the window opens. The keyboard comes back to it with the window.
  sleep 1
  shot search
  xdotool windowfocus --sync "$window"
  sleep 1
  shot none
  local first
  first=$(ring search)
  [ "$(region "$first")" = sidebar ] && [ "$(ring_pixels search "$first")" -ge 40 ] || fail "$theme: the search box shows no ring as Options opens: $first"
  xdotool windowfocus --sync "$options"
  [ "$(await_ring search-again none)" = "$first" ] || fail "$theme: the keyboard did not come back to the search box"

  # Tab to the sidebar's first row, Down to "Meter gradient", Return: the page's title changes.
  xdotool key Tab
  local row
  row=$(await_ring row-first "$first")
  for _ in $(seq 1 $rows_before_gradient); do
    xdotool key Down
    row=$(await_ring row-down "$row")
  done
  [ "$(region "$row")" = sidebar ] || fail "$theme: Down left the sidebar: $row"
  xdotool key Return
  sleep 1
  xdotool windowfocus --sync "$window"
  sleep 1
  shot none
  [ "$(title none)" != "$(title search)" ] || fail "$theme: Return on the row showed no other page"
  xdotool windowfocus --sync "$options"
  local start_box
  start_box=$(await_ring gradient-row none)
  [ "$start_box" = "$row" ] || fail "$theme: the keyboard did not come back to the row: $start_box, not $row"

  # Round from the row: every stop once, back to the row.
  local boxes=("$start_box") last=$start_box box
  for stop in $(seq 1 40); do
    xdotool key Tab
    box=$(await_ring "stop-$stop" "$last")
    [ "$box" = none ] && fail "$theme: stop $stop shows nothing (after ${boxes[*]})"
    [ "$box" = "$last" ] && fail "$theme: stop $stop is where the one before was: $box"
    [ "$box" = "$start_box" ] && break
    [ "$(ring_pixels "stop-$stop" "$box")" -ge 40 ] || fail "$theme: stop $stop shows no ring: $box changed"
    boxes+=("$box")
    last=$box
  done
  [ "$box" = "$start_box" ] || fail "$theme: Tab did not come round to the row"
  # The round as it came, from the search box: the rows from "Meter gradient" on came first.
  local search=$((${#boxes[@]} - rows_before_gradient - 1))
  local round=("${boxes[@]:$search}" "${boxes[@]:0:$search}")
  echo "$theme stops: ${round[*]}"
  [ ${#round[@]} -eq $stops_expected ] || fail "$theme: ${#round[@]} stops, not $stops_expected"

  # Reading order: the sidebar top down, the page line by line, each left to right, the footer
  # left to right.
  local order=sidebar previous= w h x y px py pw ph
  for b in "${round[@]}"; do
    local now
    now=$(region "$b")
    case "$order>$now" in
      sidebar\>page | page\>footer) order=$now previous= ;;
      sidebar\>sidebar | page\>page | footer\>footer) ;;
      *) fail "$theme: out of reading order: a stop of the $now after the $order's ($b)" ;;
    esac
    IFS='x+' read -r w h x y <<< "$b"
    if [ -n "$previous" ]; then
      IFS='x+' read -r pw ph px py <<< "$previous"
      if [ $((y + h / 2)) -le $((py + ph)) ] && [ $((py + ph / 2)) -le $((y + h)) ]; then
        [ "$x" -gt "$px" ] || fail "$theme: out of reading order: $b after $previous on one line"
      else
        [ "$y" -gt "$py" ] || fail "$theme: out of reading order: $b after $previous"
      fi
    fi
    previous=$b
  done
  [ "$(region "${round[0]}")" = sidebar ] && [ "$(region "${round[11]}")" = page ] && [ "$(region "${round[-1]}")" = footer ] \
    || fail "$theme: the round is not the sidebar's, the page's and the footer's"
  local sheet=()
  for i in $(seq 1 $((${#boxes[@]} - 1))) "$stop"; do sheet+=("$pictures/stop-$i.png"); done
  montage "${sheet[@]}" -tile 6x -geometry 410x320+4+4 "$output/standalone-options-tab-stops-$theme.png"

  # Shift+Tab back to the row above.
  xdotool key shift+Tab
  box=$(await_ring back "$start_box")
  [ "$box" = "${round[rows_before_gradient]}" ] || fail "$theme: Shift+Tab from the row went to $box, not to ${round[rows_before_gradient]}"

  # Space on the page's second tile chooses it: the tile's look changes beyond its ring.
  for _ in $(seq 1 $((12 - rows_before_gradient))); do xdotool key Tab; sleep 0.1; done
  box=$(await_ring tile "$box")
  [ "$box" = "${round[12]}" ] || fail "$theme: Shift+Tab went to $box, not to the second tile ${round[12]}"
  xdotool key space
  sleep 1
  shot chosen
  local changed
  changed=$(compare -metric AE -fuzz 8% "$pictures/tile.png" "$pictures/chosen.png" null: 2>&1 || true)
  [ "${changed%% *}" -gt 100 ] || fail "$theme: Space on the tile changed $changed pixels"
  cp "$pictures/chosen.png" "$output/standalone-options-space-on-a-tile-$theme.png"

  xdotool key Escape
  await_within "$theme: Escape closed Options opened by a key" 5 eval '! options_shows'

  open_options
  await_within "$theme: Options opened by a click has the keyboard" 5 options_has_the_keyboard
  xdotool key Escape
  await_within "$theme: Escape closed Options opened by a click" 5 eval '! options_shows'

  kill -INT $pid
  wait_for_exit SIGINT
}

keys_through_options dark
keys_through_options light
echo "ok: Options went round $stops_expected stops by the keyboard alone, each with its ring, and Escape closed it"
