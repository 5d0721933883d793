#!/usr/bin/env bash
# What a closed pop-up covered is painted again at once: on the Options window's Devices page, the
# Driver combo's list chosen from (ALSA, then JACK, then ALSA again), the rows under the list look
# as they did before it opened, a second later, with the mouse left where the choice was made.
# Only the two rows' boxes, whose texts change with the driver, are left out of the comparison.
# Once in the dark theme, once in the light; pictures after each change.
set -euo pipefail

source "$(dirname "$0")/../own_display.sh"

program=$1
layout=$2
output=$3
source "$(dirname "$0")/standalone_session.sh"

# In the Options window: the sidebar's Devices row and the Driver combo; in the combo's list, its
# items. Below the list's top edge the Output row's box stands from 16 to 46 px (the rows stand
# 46 px apart, their boxes 30 px high).
devices_x=60 devices_y=84 driver_x=472 driver_y=178 item_x=50
output_box_top=16 output_box_bottom=46

# strips_of PICTURE X Y W H NAME: the parts of the list's area around the Output row's box.
strips_of() {
  convert "$1" -crop "$4x${output_box_top}+$2+$3" +repage "$home/$6-above.png"
  convert "$1" -crop "$4x$(($5 - output_box_bottom))+$2+$(($3 + output_box_bottom))" +repage "$home/$6-below.png"
}

# differing NAME BEFORE: the pixels of the strips that differ from those before the list opened,
# by more than the shade that an edge of a partial repaint may take.
differing() {
  local above below
  above=$(compare -metric AE -fuzz 2% "$home/$2-above.png" "$home/$1-above.png" null: 2>&1 || true)
  below=$(compare -metric AE -fuzz 2% "$home/$2-below.png" "$home/$1-below.png" null: 2>&1 || true)
  echo $((${above%% *} + ${below%% *}))
}

repaint_after_driver_changes() {
  local theme=$1
  rm -rf "$home/.config"
  write_layout_in_theme "$theme"
  start
  sleep 2 # the first paint
  open_options
  xdotool mousemove --window "$options" $devices_x $devices_y click 1
  sleep 1
  import -window root "$home/before.png"

  local change=0 item menu
  for item in 45 15 45; do
    change=$((change + 1))
    open_menu "$options" $driver_x $driver_y "$theme: the Driver combo showed no list"
    sleep 0.3
    eval "$(xdotool getwindowgeometry --shell "$menu")"
    local area="$X $Y $WIDTH $HEIGHT"
    [ $change -eq 1 ] && strips_of "$home/before.png" $area before
    xdotool mousemove --window "$menu" $item_x $item click 1
    sleep 1
    import -window root "$home/after.png"
    cp "$home/after.png" "$output/standalone-driver-change-$change-$theme.png"
    strips_of "$home/after.png" $area after
    local left
    left=$(differing after before)
    echo "$theme: change $change (the list at $area): $left pixels of the list left around the Output row"
    [ "$left" -lt 20 ] || fail "$theme: the list's picture stayed after change $change"
  done
  kill -INT $pid
  wait_for_exit SIGINT
}

repaint_after_driver_changes dark
repaint_after_driver_changes light
echo "ok: what the driver list covered was painted again at once"
