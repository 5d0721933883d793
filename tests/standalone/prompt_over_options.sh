#!/usr/bin/env bash
# A name prompt opened from the main window while the Options window lies over it, under a window
# manager: LAYOUT, then "Save as new...", with Options open. The main window comes above Options,
# also where the window manager keeps Options, transient for the main window, above it (openbox);
# the name typed shows in the card as it is typed, Return saves the layout under it, and Options
# is transient for the main window again. In the dark theme under twm, in the light under openbox;
# a picture of each card.
set -euo pipefail

source "$(dirname "$0")/../own_display.sh"

program=$1
layout=$2
output=$3
source "$(dirname "$0")/standalone_session.sh"
data="$home/.config/Sonolume"

# Positions in the main window, left of its right edge and below its top (under the 30 px title
# bar): the top bar's LAYOUT button; and in the layout menu's window, "Save as new...".
layout_x=243 bar_y=53 item_x=45 save_as_y=156

# card_picture NAME: the root's picture, and its part where the card stands: 420 x 200 in the
# middle of the editor, below the window's 30 px title bar.
card_picture() {
  local x y
  import -window root "$home/$1-root.png"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  read -r x y <<< "$(place_of "$window")"
  convert "$home/$1-root.png" -crop "420x200+$((x + WIDTH / 2 - 210))+$((y + (HEIGHT + 30) / 2 - 100))" +repage "$home/$1.png"
}

prompt_over_options() {
  local theme=$1
  rm -rf "$home/.config"
  write_layout_in_theme "$theme"
  start
  sleep 3 # the first paint, and the heartbeat gives the editor the focus
  # A fresh X server drops the first key from xdotool's keyboard while it switches to that device.
  xdotool key shift
  open_options
  sleep 1
  # Options covers the middle of the main window, where the card will show.
  lies_above "$options" "$window" || fail "Options does not lie over the main window"

  eval "$(xdotool getwindowgeometry --shell "$window")"
  open_menu "$window" $((WIDTH - layout_x)) $bar_y "LAYOUT showed no menu"
  sleep 0.5
  xdotool mousemove --window "$menu" $item_x $save_as_y click 1
  sleep 1

  xdotool key ctrl+a BackSpace
  xdotool type --delay 40 Vis
  sleep 0.5
  card_picture typed-part
  xdotool type --delay 40 ible
  sleep 0.5
  card_picture typed-all
  cp "$home/typed-all-root.png" "$output/standalone-prompt-over-options-$theme.png"
  cp "$home/typed-all.png" "$output/standalone-prompt-over-options-card-$theme.png"

  lies_above "$window" "$options" || fail "$theme: the prompt's window stayed under Options"
  # The card's picture changed with the letters typed: the field shows them.
  local changed
  changed=$(compare -metric AE "$home/typed-part.png" "$home/typed-all.png" null: 2>&1 || true)
  echo "$theme: the main window lies above Options; $changed pixels of the card changed as \"ible\" was typed"
  [ "${changed%% *}" -gt 30 ] || fail "$theme: the card's picture did not change as the name was typed"

  xdotool key Return
  for _ in $(seq 1 50); do
    [ -f "$data/presets/Visible.xml" ] && break
    sleep 0.1
  done
  [ -f "$data/presets/Visible.xml" ] || fail "$theme: no presets/Visible.xml"
  await_within "$theme: Options transient for the main window once the card went" 5 is_transient_for "$options" "$window"
  kill -INT $pid
  wait_for_exit SIGINT
}

# is_transient_for WINDOW OWNER: the window's WM_TRANSIENT_FOR names the owner.
is_transient_for() {
  [ "$(xprop -id "$1" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*$')" = "$(printf '0x%x' "$2")" ]
}

start_window_manager twm
prompt_over_options dark
stop_window_manager
start_window_manager openbox
prompt_over_options light
echo "ok: the prompt came above Options and showed the name as it was typed"
