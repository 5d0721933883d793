#!/usr/bin/env bash
# Starts the standalone program on a virtual X display of its own with a temporary home, takes a
# screenshot of its window, then quits it twice, once with SIGINT and once with the close
# button of its window, and checks what it logged each time (with the update checks, which this
# system has no library for) and that the close button kept the processor state in the settings
# file.
set -euo pipefail

# A display of its own, so that windows of tests running at the same time stay out of the picture.
source "$(dirname "$0")/../own_display.sh"

program=$1
tool=$2
output=$3
source "$(dirname "$0")/standalone_session.sh"
no_updates="Updates: update library not available -- update checks are off."
logged_once() {
  [ "$(grep -c -F -- "$no_updates" "$log")" -eq 1 ] || { echo "after $1: not logged once: $no_updates"; cat "$log"; exit 1; }
}

start
sleep 1 # the first paint
import -window root "$output/standalone-start.png"
kill -INT $pid
wait_for_exit SIGINT
check_log SIGINT "$no_updates"
logged_once SIGINT

rm -f "$settings"
"$tool" write "$settings"
start
close_window
wait_for_exit "a click on the close button"
check_log "the close button" "$no_updates"
grep -q -F "shutdown: quit requested by the window's close" "$log" || fail "the close was not taken as a quit"
logged_once "the close button"
"$tool" check "$settings" || { echo "after the close button: the settings file lacks the state"; exit 1; }

echo "ok: window $window, log in order after SIGINT and after the close button"
