#!/usr/bin/env bash
# The program's windows stay where they were under a window manager that reports no frame sizes
# (twm, which puts a title bar over each window) and under one that reports them (openbox): twenty
# rounds (five under openbox) of a pop-up opened and closed (some after an idle pause, after which
# JUCE places a window again as it next paints) and a drag of the program's own title strip out
# and back; the Options window, after an idle pause and a click; the main window again after a
# quit and a new start. A pop-up opened is still open half a second later. Dark under twm, light
# under openbox; a picture of each.
set -euo pipefail

source "$(dirname "$0")/../own_display.sh"

program=$1
layout=$2
output=$3
source "$(dirname "$0")/standalone_session.sh"

# The top bar's LAYOUT button, left of the main window's right edge and below its 30 px title bar;
# a point of the program's own title strip.
layout_x=243 bar_y=53 strip_x=400 strip_y=14
# Longer than the three seconds after which JUCE drops a window's picture and places it again.
idle=3.5

# expect_place WINDOW "X Y" WHAT: the window is there, or gets there within five seconds (a busy
# machine may map a new window before its window manager has placed it).
expect_place() {
  local now
  for _ in $(seq 1 50); do
    now=$(place_of "$1")
    [ "$now" = "$2" ] && return 0
    sleep 0.1
  done
  fail "$WM: after $3 the window is at $now, not $2"
}

# pop_up: LAYOUT's menu, open half a second later, then closed with Escape.
pop_up() {
  local menu=
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove --window "$window" $((WIDTH - layout_x)) $bar_y click 1
  for _ in $(seq 1 30); do
    menu=$(menu_window)
    [ -n "$menu" ] && break
    sleep 0.1
  done
  [ -n "$menu" ] || fail "$WM: LAYOUT showed no menu"
  sleep 0.5
  [ -n "$(menu_window)" ] || fail "$WM: the menu closed at once"
  xdotool key Escape
  for _ in $(seq 1 30); do
    [ -z "$(menu_window)" ] && return 0
    sleep 0.1
  done
  fail "$WM: Escape left the menu open"
}

# drag_strip DX DY: the program's title strip dragged by that much.
drag_strip() {
  xdotool mousemove --window "$window" $strip_x $strip_y mousedown 1
  sleep 0.1
  xdotool mousemove_relative -- $(($1 / 2)) $(($2 / 2))
  sleep 0.1
  xdotool mousemove_relative -- $(($1 - $1 / 2)) $(($2 - $2 / 2))
  sleep 0.2
  xdotool mouseup 1
  sleep 0.3
}

# stay_in_place WM ROUNDS THEME
stay_in_place() {
  WM=$1
  local rounds=$2 theme=$3 x y
  rm -rf "$home/.config"
  write_layout_in_theme "$theme"
  start_window_manager "$WM"
  start
  sleep 2 # the first paint
  local place
  for _ in $(seq 1 50); do
    place=$(place_of "$window")
    [ "$place" != "0 0" ] && break
    sleep 0.1
  done
  read -r x y <<< "$place"
  echo "$WM: the main window at $place"

  for round in $(seq 1 "$rounds"); do
    [ $((round % 5)) -eq 1 ] && sleep $idle
    pop_up
    expect_place "$window" "$place" "pop-up $round"
    drag_strip 60 40
    expect_place "$window" "$((x + 60)) $((y + 40))" "the drag $round out"
    drag_strip -60 -40
    expect_place "$window" "$place" "the drag $round back"
  done
  echo "$WM: the main window stayed at $place through $rounds pop-ups and drags"

  open_options
  # 820 x 640, centred on the 1920 x 1080 screen with the room it leaves for a frame: 40 above for
  # a title bar, 8 on the other sides.
  local options_place="550 236"
  expect_place "$options" "$options_place" "the Options window opened"
  sleep $idle
  xdotool mousemove --window "$options" 60 84 click 1
  sleep 1
  expect_place "$options" "$options_place" "an idle pause and a click in Options"
  expect_place "$window" "$place" "an idle pause and a click in Options"
  import -window root "$output/standalone-window-placement-$WM-$theme.png"
  echo "$WM: the Options window stayed at $options_place"

  kill -INT $pid
  wait_for_exit SIGINT
  start
  expect_place "$window" "$place" "a quit and a new start"
  echo "$WM: the main window came back at $place after a quit and a new start"
  kill -INT $pid
  wait_for_exit SIGINT
  stop_window_manager
}

stay_in_place twm 20 dark
stay_in_place openbox 5 light
echo "ok: every window stayed where it was"
