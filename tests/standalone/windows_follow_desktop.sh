#!/usr/bin/env bash
# Every window of the program follows the desktop as the main window does, under openbox with a
# tint2 panel, the screen changed through RandR while the program runs. On 1920 x 1080 with a panel
# of 40 px at the bottom, the chord widget is popped out from its frame's menu and Options opened;
# the screen made 1366 x 768, then 1024 x 600, the panel moved to the top, then grown to 120 px:
# after each, the frames of Options, the pop-out and the main window lie within the work area, and
# the pop-out, which still fits as the panel moves and grows, stays where it was. Again in the light
# theme with the main window in full screen, which covers the screen made 1024 x 600 while Options
# and the pop-out are fitted within its work area, and the panel moved to the top.
# A picture after each change, in both themes.
set -euo pipefail

source "$(dirname "$0")/../own_display.sh"

program=$1
layout=$2
output=$3
source "$(dirname "$0")/standalone_session.sh"
WM=openbox

name_screen_modes

# pop_out_chord: "Pop out to window", the first item of the chord widget's frame menu, which a right
# click on the widget opens; sets popout to the window. A loaded machine can lose the click.
pop_out_chord() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  menu=
  for _ in 1 2 3; do
    xdotool mousemove --window "$window" $((WIDTH * 5 / 12)) 140 click 3
    menu=$(await_output menu_window) && break
  done
  [ -n "$menu" ] || fail "a right click on the chord widget opened no frame menu"
  sleep 0.5
  xdotool mousemove --window "$menu" 40 12
  sleep 0.3
  xdotool click 1
  popout=$(await_output xdotool search --onlyvisible --name '^Chord Name$') || fail "the chord widget was not popped out"
  popout=$(echo "$popout" | head -n 1)
}

# all_within AREA WHAT PICTURE [WINDOWS]: once openbox says the work area AREA, the windows (by
# default Options, the pop-out and the main window) within it; a picture, the pop-out raised.
all_within() {
  local name id
  await_within "$2: the work area $1" 10 work_area_is "$1"
  for name in ${4:-options popout window}; do
    id=${!name}
    await_within "$2: $name within the work area" 10 within_work_area "$id"
    echo "  $name: $(frame_of "$id")"
  done
  xdotool windowraise "$popout"
  sleep 1 # the paint at the new place
  import -window root "$output/standalone-windows-follow-$3.png"
}

# opened THEME: the program on 1920 x 1080 with the bottom panel, the chord widget popped out and
# Options opened.
opened() {
  rm -rf "$home/.config"
  write_layout_in_theme "$1"
  screen 1920x1080
  start_window_manager $WM
  start_panel bottom 40 "0 0 1920 1040"
  start
  sleep 3 # the first paint, and the heartbeat gives the editor the focus
  pop_out_chord
  open_options
  all_within "0 0 1920 1040" "$1, 1920 x 1080" "$1-1920x1080"
}

opened dark
screen laptop
all_within "0 0 1366 728" "the screen made 1366 x 768" dark-1366x768
screen small
all_within "0 0 1024 560" "the screen made 1024 x 600" dark-1024x600
popout_before=$(frame_of "$popout")
start_panel top 40 "0 40 1024 560"
all_within "0 40 1024 560" "the panel moved to the top" dark-1024x600-top-panel
[ "$(frame_of "$popout")" = "$popout_before" ] || fail "the pop-out, which still fit, moved to $(frame_of "$popout")"
start_panel top 120 "0 120 1024 480"
all_within "0 120 1024 480" "the top panel grown to 120 px" dark-1024x600-panel-grown
[ "$(frame_of "$popout")" = "$popout_before" ] || fail "the pop-out, which still fit, moved to $(frame_of "$popout")"
kill -INT $pid
wait_for_exit SIGINT
stop_panel
stop_window_manager

# The full-screen button, left of the options button below the 30 px title bar.
opened light
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" $((WIDTH - 65)) 53 click 1
wait_for_log_line "Full screen ON"
screen small
await_within "light: the main window in full screen covers the screen made 1024 x 600" 10 frame_is "0 0 1024 600"
all_within "0 0 1024 560" "light, full screen, 1024 x 600" light-full-screen-1024x600 "options popout"
start_panel top 40 "0 40 1024 560"
all_within "0 40 1024 560" "light, full screen, the panel moved to the top" light-full-screen-top-panel "options popout"
kill -INT $pid
wait_for_exit SIGINT
echo "ok: Options and the pop-out followed the screen and the panel"
