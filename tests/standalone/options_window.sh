#!/usr/bin/env bash
# The options button of the standalone program opens the "Options" window over the program, with
# the Devices page showing the running audio device; the program then quits cleanly by signal.
set -euo pipefail

source "$(dirname "$0")/../own_display.sh"

program=$1
output=$2
source "$(dirname "$0")/standalone_session.sh"

start
sleep 3 # the first paint
open_options

eval "$(xdotool getwindowgeometry --shell "$options")"
[ "$WIDTH x $HEIGHT" = "820 x 640" ] || fail "the Options window is $WIDTH x $HEIGHT"
sleep 0.5
import -window "$options" "$output/standalone-options-window.png"

kill -TERM $pid
wait_for_exit "SIGTERM with the options window open"
echo "ok: the options button opened the Options window ($WIDTH x $HEIGHT)"
