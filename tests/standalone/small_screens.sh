#!/usr/bin/env bash
# The main window opens within the screen it opens on, with the window manager's frame, on screens
# of 1366 x 768, 1280 x 720 and 1024 x 600, under twm (which puts its title bar over each window and
# reports no frame sizes; dark theme) and under openbox (light): its frame, with the title bar, the
# top bar and the status bar, stays on the screen. The layout, made for 1920 x 1080 at 1700 x 960,
# keeps its size through the three, written on each, and opens at it again on a 1920 x 1080 screen. Under openbox on
# 1024 x 600 the Options window opens within the screen, transient for the main window, and stays
# above it as the main window is clicked.
# A picture of each small screen.
set -euo pipefail

source "$(dirname "$0")/../own_display.sh"

program=$1
layout=$2
output=$3
source "$(dirname "$0")/standalone_session.sh"
layout_width=1700 layout_height=960

# A display of each small screen's size; the test's own is 1920 x 1080.
large_display=$DISPLAY
small_displays=()
for size in 1366x768 1280x720 1024x600; do
  start_own_display $size
  small_displays+=(":$own_display")
done

# screen_size: "WIDTH HEIGHT" of the screen.
screen_size() { xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }'; }

# within_screen [WINDOW]: the window's frame (the main window's by default) lies on the screen.
within_screen() {
  local x y w h sw sh
  read -r x y w h <<< "$(frame_of "${1:-$window}")"
  read -r sw sh <<< "$(screen_size)"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$sw" ] && [ $((y + h)) -le "$sh" ]
}

working_layout=$home/.config/Sonolume/layout.xml

# rewrite_layout: the top bar's MIDI tab and then its AUD tab (left in the top bar, below the
# window's title bar) are chosen, a choice the layout keeps: the program writes the working layout.
# A loaded machine can lose a click: the two are clicked again until the layout is written.
rewrite_layout() {
  local before=$home/before-the-choice
  touch "$before"
  for _ in $(seq 1 3); do
    xdotool mousemove --window "$window" 111 53 click 1
    sleep 0.3
    xdotool mousemove --window "$window" 145 53 click 1
    for _ in $(seq 1 30); do
      [ "$working_layout" -nt "$before" ] && return 0
      sleep 0.1
    done
  done
  fail "$WM: the working layout was not written after a choice of the source tab"
}

# await_within_screen WHAT: the frame gets onto the screen within five seconds (the window manager
# frames the window after it shows, and the program fits it to the frame then).
await_within_screen() {
  for _ in $(seq 1 50); do
    within_screen && return 0
    sleep 0.1
  done
  fail "$WM: $1: the window's frame $(frame_of "$window") is not within the screen of $(screen_size)"
}

# options_stay_above: the Options window opens within the screen, is transient for the main
# window, and stays above it as the main window's own title strip, left of Options, is clicked.
options_stay_above() {
  open_options
  await_within "$WM: on $size the Options window's frame within the screen" 5 within_screen "$options"
  echo "$WM: on $size the Options window's frame is $(frame_of "$options")"
  [ "$(xprop -id "$options" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*')" = "$(printf '0x%x' "$window")" ] \
    || fail "$WM: Options is not transient for the main window: $(xprop -id "$options" WM_TRANSIENT_FOR)"
  sleep 0.5
  xdotool mousemove --window "$window" 100 14 click 1
  sleep 1
  lies_above "$options" "$window" || fail "$WM: a click on the main window put it above Options"
  echo "$WM: Options is transient for the main window and stayed above it"
}

# fits_every_screen WM THEME
fits_every_screen() {
  WM=$1
  local theme=$2 size
  rm -rf "$home/.config"
  write_layout_in_theme "$theme"
  sed -i "s/ width=\"[0-9]*\"/ width=\"$layout_width\"/; s/ height=\"[0-9]*\"/ height=\"$layout_height\"/" "$working_layout"

  for DISPLAY in "${small_displays[@]}"; do
    size=$(screen_size | tr ' ' x)
    start_window_manager "$WM"
    start
    await_within_screen "on $size"
    sleep 1 # the first paint
    within_screen || fail "$WM: on $size the window's frame $(frame_of "$window") left the screen"
    echo "$WM: on $size the window's frame is $(frame_of "$window")"
    import -window root "$output/standalone-small-screen-$size-$WM-$theme.png"
    rewrite_layout
    if [ "$WM$size" = openbox1024x600 ]; then
      options_stay_above
    fi
    kill -INT $pid
    wait_for_exit SIGINT
    stop_window_manager
    [ "$(layout_size)" = "$layout_width $layout_height" ] || fail "$WM: after $size the layout keeps $(layout_size)"
  done

  DISPLAY=$large_display
  start_window_manager "$WM"
  start
  wait_for_log_line "Window configure: "
  grep -q -F "editor ${layout_width}x$layout_height, " "$log" || fail "$WM: on 1920x1080 the layout did not open at its size"
  ! grep -q -F "Window fitted" "$log" || fail "$WM: on 1920x1080 the window was fitted"
  await_within_screen "on 1920x1080"
  echo "$WM: on 1920x1080 the layout opened at ${layout_width}x$layout_height, the frame $(frame_of "$window")"
  kill -INT $pid
  wait_for_exit SIGINT
  stop_window_manager
}

fits_every_screen twm dark
fits_every_screen openbox light
echo "ok: the window fitted every screen, and the layout kept its size"
