#!/usr/bin/env bash
# A layout's name typed as a user replaces a field's text, in edit mode, right after the layout
# menu: LAYOUT, then "Save as new...", "Rename..." or "Duplicate" (the last two on "Meter Layout",
# opened from the menu first), then Ctrl+A, BackSpace, "Mine" and Return. The working layout and
# presets/Mine.xml keep every widget of the layout, and "Mine" is the active layout.
set -euo pipefail

source "$(dirname "$0")/../own_display.sh"

program=$1
output=$2
source "$(dirname "$0")/standalone_session.sh"
data="$home/.config/Sonolume"

# widgets FILE: the number of widgets in a layout file, as xmllint reads it.
widgets() { xmllint --xpath 'count(/SonolumeLayout/Widget)' "$1"; }

# Positions in the window, left of its right edge and below its top (under the 30 px title bar):
# the top bar's EDIT and LAYOUT buttons; and in the layout menu's window, below its top, the
# items with the four factory layouts listed.
edit_x=153 layout_x=243 bar_y=53
item_x=45 meter_y=37 save_as_y=156 rename_y=174 duplicate_y=191

# click_at X Y: a click X left of the window's right edge (a layout may resize the window).
click_at() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove --window "$window" $((WIDTH - $1)) "$2" click 1
  sleep 1
}

# choose Y: the layout menu's item at that height, clicked as a user does. A loaded machine can
# lose the click on LAYOUT: it is repeated until the menu shows.
choose() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  open_menu "$window" $((WIDTH - layout_x)) $bar_y "LAYOUT showed no menu"
  sleep 0.5
  xdotool mousemove --window "$menu" $item_x "$1" click 1
  for _ in $(seq 1 50); do
    [ -z "$(menu_window)" ] && break
    sleep 0.1
  done
  [ -z "$(menu_window)" ] || fail "the layout menu stayed open"
  sleep 1
}

# name_through_menu ITEM Y SOURCE: one start of the program; SOURCE is the library layout the
# canvas shows when the menu item is chosen.
name_through_menu() {
  local item=$1 y=$2 source=$3
  rm -rf "$home/.config"
  start
  sleep 3 # the first paint, and the heartbeat gives the editor the focus
  # A fresh X server drops the first key from xdotool's keyboard while it switches to that device.
  xdotool key shift
  click_at $edit_x $bar_y
  [ "$source" = "Meter Layout" ] && choose $meter_y
  local expected
  expected=$(widgets "$data/presets/$source.xml")

  choose "$y"
  xdotool key ctrl+a
  xdotool key BackSpace
  xdotool type --delay 40 Mine
  import -window root "$output/standalone-layout-name-$item.png"
  xdotool key Return
  sleep 1
  kill -INT $pid
  wait_for_exit SIGINT

  local working saved
  working=$(widgets "$data/layout.xml")
  if [ ! -f "$data/presets/Mine.xml" ]; then
    local library=
    for file in "$data"/presets/*.xml; do library+=" \"$(basename "$file")\" ($(widgets "$file") widgets)"; done
    fail "$item on $source ($expected widgets): no presets/Mine.xml; the working layout holds $working widgets, the library$library"
  fi
  saved=$(widgets "$data/presets/Mine.xml")
  echo "$item on $source ($expected widgets): the working layout holds $working, presets/Mine.xml $saved"
  [ "$working" = "$expected" ] && [ "$saved" = "$expected" ] || fail "$item: widgets lost"
  [ "$(cat "$data/active-preset.txt")" = Mine ] || fail "$item: Mine is not the active layout"
}

name_through_menu save-as $save_as_y "Wide Layout"
name_through_menu rename $rename_y "Meter Layout"
name_through_menu duplicate $duplicate_y "Meter Layout"
echo "ok: the name typed after the layout menu reached its prompt, and every widget stayed"
