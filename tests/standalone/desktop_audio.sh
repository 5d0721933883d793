#!/usr/bin/env bash
# Starts the standalone program against a sound server of its own, on a virtual X display of its
# own with a temporary home, with desktop audio on in its working layout: the program's own maker
# reads the server's monitor from the layout's opening until the program quits. Fails at once
# where pulseaudio is not installed (scripts/setup installs it).
set -euo pipefail

source "$(dirname "$0")/../own_display.sh"

program=$1
layout=$2
source "$(dirname "$0")/standalone_session.sh"

start_pulse
write_layout_with_audio 'desktopOn="1"'

started="Desktop capture: started (48000 Hz, 2 ch)"
start
wait_for_log_line "$started"
# The capture is a record stream of the server.
[ -n "$(pactl list short source-outputs)" ] || fail "the server has no record stream"
kill -INT $pid
wait_for_exit SIGINT
check_log SIGINT "$started"
grep -q -F "Desktop capture: stopped" "$log" || fail "the capture did not stop with the program"
grep -q -F "Desktop capture: backend could not be created." "$log" && fail "the standalone program set no maker"

echo "ok: desktop audio started from the layout and stopped with the program"
