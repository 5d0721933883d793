#!/usr/bin/env bash
# The main window follows a screen that changes under it, as a laptop's taken off its dock: under
# openbox on 1920 x 1080 the user makes the window 1800 x 1000, and the screen becomes 1024 x 600
# (RandR, as xrandr sets it): the window is fitted within it, and the layout keeps the user's size, at
# which the window is again once the screen is 1920 x 1080. So also where the screen changes while
# the window is in full screen, which covers the small screen and, left, has the window fitted. A
# window the user made 600 x 400 and put at 250, 150, which fits the small screen, stays there as
# the screen becomes small.
# A picture of the small screen.
set -euo pipefail

source "$(dirname "$0")/../own_display.sh"

program=$1
output=$2
source "$(dirname "$0")/standalone_session.sh"
WM=openbox

name_screen_modes

layout_size_is_not() { [ "$(layout_size)" != "$1" ]; }
logged_times() { [ "$(grep -c -F -- "$1" "$log")" -ge "$2" ]; }

# within_small_screen: the window's frame lies on the screen of 1024 x 600.
within_small_screen() {
  local x y w h
  read -r x y w h <<< "$(frame_of "$window")"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1024 ] && [ $((y + h)) -le 600 ]
}

# resize_as_user W H X Y: the window resized and moved through the window manager, as a user's drag
# does; the layout keeps the size.
resize_as_user() {
  xdotool windowsize "$window" "$1" "$2" windowmove "$window" "$3" "$4"
  await_within "$WM: the window made $1 x $2 at $3, $4" 10 frame_is "$3 $4 $1 $2"
  await_within "$WM: the layout keeps $1 x $2 less the window's borders" 10 layout_size_is_not "$stored"
  stored=$(layout_size)
}

start_window_manager $WM
start
sleep 2 # the first paint; from then on resizes are the user's
stored=$(layout_size)

resize_as_user 1800 1000 60 40
large=$stored
screen small
await_within "$WM: the window within the screen made 1024 x 600" 10 within_small_screen
wait_for_log_line "Screen changed: work area 0 0 1024 600, window fitted again from 60 40 1800 1000 to "
echo "  its frame: $(frame_of "$window")"
sleep 1
import -window root "$output/standalone-screen-made-smaller.png"
[ "$(layout_size)" = "$large" ] || fail "on the small screen the layout keeps $(layout_size), not $large"

screen 1920x1080
await_within "$WM: the window at the layout's size again on 1920 x 1080" 10 frame_is "0 0 1800 1000"

# full_screen_as_the_screen_changes: in full screen the window covers the screen as it changes; out
# of it, it is fitted to the screen, and the layout keeps its size. Twice: the window manager's
# answers come in an order of their own.
full_screen_as_the_screen_changes() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove --window "$window" $((WIDTH - 65)) 53 click 1
  await_within "$WM: full screen" 10 frame_is "0 0 1920 1080"
  screen small
  await_within "$WM: full screen on the screen made 1024 x 600" 10 frame_is "0 0 1024 600"
  xdotool key Escape
  full_screen_exits=$((full_screen_exits + 1))
  await_within "$WM: out of full screen" 10 logged_times "Full screen OFF" $full_screen_exits
  await_within "$WM: out of full screen, the window within the screen" 10 within_small_screen
  sleep 1 # a late answer of the window manager would have been taken for the user's resize by now
  [ "$(layout_size)" = "$large" ] || fail "out of full screen on the small screen the layout keeps $(layout_size), not $large"
  screen 1920x1080
  await_within "$WM: the window at the layout's size again on 1920 x 1080" 10 frame_is "0 0 1800 1000"
}
full_screen_exits=0
full_screen_as_the_screen_changes
full_screen_as_the_screen_changes

resize_as_user 600 400 250 150
screen small
wait_for_log_line "Screen changed: work area 0 0 1024 600, window stays at 250 150 600 400."
frame_is "250 150 600 400" || fail "the window that fit the small screen moved to $(frame_of "$window")"
kill -INT $pid
wait_for_exit SIGINT
echo "ok: the window followed the screen"
