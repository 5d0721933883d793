#!/usr/bin/env bash
# Full screen is the desktop's full screen, under openbox on 1366 x 768 with a tint2 panel of 90 px:
# with the panel at the top, the full-screen button puts the window, as it opened below the panel,
# over the whole screen, the panel's strip included (the top bar at the screen's top edge, Record
# in the status bar at its foot), in the window manager's full-screen state, which xprop reads on
# the window. Escape puts it back where it was, within the work area and out of that state; so
# does the button pressed in full screen. Again in the light theme with the panel on the left edge
# and the window where the user put it.
# A picture in full screen and one after it, in both themes.
set -euo pipefail

source "$(dirname "$0")/../own_display.sh"

program=$1
layout=$2
output=$3
source "$(dirname "$0")/standalone_session.sh"

full_screen_state() { xprop -id "$window" _NET_WM_STATE | grep -q -w _NET_WM_STATE_FULLSCREEN; }
no_full_screen_state() { ! full_screen_state; }

# accent_in BOX: the screen holds the accent's strong red within the box (WxH+X+Y).
pictures=$home
accent_in() {
  import -window root "$pictures/screen.png"
  [ "$(accent screen "$1")" -gt 0 ]
}

# The top bar's mark at the screen's top-left corner, and Record's dot at the left end of the
# status bar along its foot: the whole window on the screen, over the panel on either edge.
covers_the_screen() { accent_in 16x16+8+12 && accent_in 40x30+10+730; }

# click_full_screen_button: the full-screen button, left of the options button in the top bar, which
# lies below the 30 px title bar, or at the window's top in full screen.
click_full_screen_button() {
  local top=53
  full_screen_state && top=23
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove --window "$window" $((WIDTH - 65)) $top click 1
}

# full_screen THEME EDGE: the button puts the window in full screen, over the panel on that edge.
full_screen() {
  click_full_screen_button
  await_within "$1, panel at the $2: the window's frame over the whole screen" 10 frame_is "0 0 1366 768"
  await_within "$1, panel at the $2: the window manager's full-screen state on the window" 10 full_screen_state
  await_within "$1, panel at the $2: the top bar and the status bar on the screen" 10 covers_the_screen
  import -window root "$output/standalone-full-screen-over-$2-panel-$1.png"
}

# back_at THEME EDGE HOW FRAME: the window where it was, within the work area, out of full screen.
back_at() {
  await_within "$1, panel at the $2: after $3, the window back at $4" 10 frame_is "$4"
  await_within "$1, panel at the $2: after $3, no full-screen state" 10 no_full_screen_state
  within_work_area || fail "after $3 the window's frame $(frame_of "$window") leaves the work area $(work_area)"
}

# round THEME EDGE AREA [W H X Y]: the program on the panel's work area AREA, the window where it
# opens, or made W x H at X, Y by the user; full screen left by Escape, then by the button.
round() {
  rm -rf "$home/.config"
  write_layout_in_theme "$1"
  start_window_manager openbox
  start_panel "$2" 90 "$3"
  start
  sleep 3 # the first paint, and the heartbeat gives the editor the focus
  if [ $# -gt 3 ]; then
    xdotool windowsize "$window" "$4" "$5" windowmove "$window" "$6" "$7"
    await_within "$1, panel at the $2: the window made $4 x $5 at $6, $7" 10 frame_is "$6 $7 $4 $5"
    sleep 1 # the window manager's last answer to the move
  fi
  local place
  place=$(frame_of "$window")
  echo "  the window's frame: $place"

  full_screen "$1" "$2"
  wait_for_log_line "Full screen: the window manager's full-screen state asked for the window."
  xdotool key Escape
  back_at "$1" "$2" Escape "$place"
  sleep 1 # the paint at the place
  import -window root "$output/standalone-full-screen-after-escape-$2-panel-$1.png"

  full_screen "$1" "$2"
  click_full_screen_button
  back_at "$1" "$2" "the button" "$place"
  kill -INT $pid
  wait_for_exit SIGINT
  stop_panel
  stop_window_manager
}

start_own_display 1366x768
DISPLAY=:$own_display
round dark top "0 90 1366 678"
round light left "90 0 1276 768" 1000 560 200 100
echo "ok: full screen covered the screen over the panel, and the window went back where it was"
