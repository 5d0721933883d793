#!/usr/bin/env bash
# The main window keeps to the work area a panel leaves, under openbox with a tint2 panel that
# reserves a strip of 40 px. On 1366 x 768 with the panel at the bottom, the window opens above
# the panel; the panel then moves to the top, and the window is fitted below it, where its own
# close button, clicked, quits the program. On 1024 x 600 without a panel the window opens over the
# whole screen as before; full screen hides its title bar, and Escape brings it back; a size typed
# into the edit bar larger than the screen leaves the window within the screen, and the layout
# keeps the size (the fields' largest, 1920 x 1080). A panel that then comes at the bottom has the
# window fitted above it, and the Options window opens above it too.
# A picture of each screen with its panel, on 1366 x 768 in the dark theme, on 1024 x 600 in the light.
set -euo pipefail

source "$(dirname "$0")/../own_display.sh"

program=$1
layout=$2
output=$3
source "$(dirname "$0")/standalone_session.sh"
WM=openbox

# start_panel_at bottom|top: a tint2 panel 40 px high across the screen, which reserves its strip.
start_panel_at() {
  local wanted="0 0 $screen_width $((screen_height - 40))"
  [ "$1" = top ] && wanted="0 40 $screen_width $((screen_height - 40))"
  start_panel "$1" 40 "$wanted"
}

layout_size_is() { [ "$(layout_size)" = "$1" ]; }

# await_within_work_area WHAT [WINDOW]
await_within_work_area() {
  await_within "$WM on ${screen_width}x$screen_height: $1 within the work area $(work_area)" 10 within_work_area "${2:-$window}"
  echo "  its frame: $(frame_of "${2:-$window}")"
}

# click_top_bar X: a click X left of the window's right edge in its top bar, below the title bar.
click_top_bar() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove --window "$window" $((WIDTH - $1)) 53 click 1
}

# type_size X VALUE: VALUE typed into the edit bar's size field X left of the window's right edge.
type_size() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove --window "$window" $((WIDTH - $1)) 97 click 1
  sleep 0.3
  xdotool key ctrl+a
  xdotool type "$2"
  xdotool key Return
}


# red_at X Y: the screen is strong red (the accent) there.
red_at() {
  import -window root "$home/screen.png"
  [ "$(convert "$home/screen.png" -format "%[fx:p{$1,$2}.r > 0.8 && p{$1,$2}.g < 0.5 ? 1 : 0]" info:)" = 1 ]
}

# On a window at 0, 0: the top bar's accent mark at the top of the screen, without a title bar
# above it; the title bar above the top bar; the EDIT button lit as DONE.
top_bar_at_top() { red_at 15 22; }
title_bar_above() { ! top_bar_at_top; }
in_edit_mode() { eval "$(xdotool getwindowgeometry --shell "$window")"; red_at $((WIDTH - 173)) 45; }

# -- 1366 x 768: the panel at the bottom, then at the top.
start_own_display 1366x768
DISPLAY=:$own_display
screen_width=1366 screen_height=768
start_window_manager $WM
start_panel_at bottom
start
await_within_work_area "the window above the bottom panel"
sleep 1 # the first paint
import -window root "$output/standalone-work-area-1366x768-bottom-panel.png"

start_panel_at top
await_within_work_area "the window below the top panel"
wait_for_log_line "Screen changed: work area 0 40 1366 728, window fitted again"
sleep 1
import -window root "$output/standalone-work-area-1366x768-top-panel.png"
close_window
wait_for_exit "a click on the window's close button below the top panel"
stop_panel
stop_window_manager

# -- 1024 x 600, in the light theme: no panel, then a panel at the bottom.
rm -rf "$home/.config"
write_layout_in_theme light
start_own_display 1024x600
DISPLAY=:$own_display
screen_width=1024 screen_height=600
start_window_manager $WM
start
await_within "$WM on 1024x600 without a panel: the window over the whole screen" 10 frame_is "0 0 1024 600"
sleep 3 # the first paint, and the heartbeat gives the editor the focus

# The full-screen button, left of the options button.
click_top_bar 65
wait_for_log_line "Full screen ON: window 0 0 1024 600, editor 1024x600."
await_within "$WM on 1024x600: in full screen, the top bar at the top of the screen" 5 top_bar_at_top
xdotool key Escape
wait_for_log_line "Full screen OFF: window 0 0 1024 600, editor "
await_within "$WM on 1024x600: the title bar back above the top bar" 5 title_bar_above

# EDIT, then the edit bar's width and height fields. A loaded machine can lose a click: EDIT is
# clicked again until it shows DONE.
edit_shown=
for _ in 1 2 3; do
  click_top_bar 153
  for _ in $(seq 1 10); do
    sleep 0.3
    in_edit_mode && { edit_shown=yes; break 2; }
  done
done
[ -n "$edit_shown" ] || fail "EDIT did not show the edit bar"
type_size 264 5000
sleep 0.5
type_size 198 4000
await_within "$WM on 1024x600: the layout keeps the size typed" 10 layout_size_is "1920 1080"
await_within_work_area "the window after a size typed larger than the screen"
import -window root "$output/standalone-work-area-1024x600-size-typed.png"

start_panel_at bottom
await_within_work_area "the window above the bottom panel that came"
open_options
await_within_work_area "the Options window" "$options"
sleep 1
import -window root "$output/standalone-work-area-1024x600-bottom-panel-options.png"
[ "$(layout_size)" = "1920 1080" ] || fail "after the panel came, the layout keeps $(layout_size)"
kill -INT $pid
wait_for_exit SIGINT
echo "ok: the windows kept to the work area the panel left"
