#!/usr/bin/env bash
# Starts the standalone program on a virtual X display of its own with a temporary home, loads two
# MIDI files the script writes, 5.5 s and 16.2 s long, one after the other through JUCE's own
# chooser (Ctrl+O) without playing either, and quits with SIGINT. The status bar's transport shows
# each file's length as it loads (its strip differs between the two loads), and the log holds no
# assertion at the quit: nothing the chooser or the loads made is left for JUCE's leak counters.
# Screenshots of the status bar after each load go to the output folder.
# Exits 77 (skipped) where zenity or kdialog would show their chooser instead.
set -euo pipefail

source "$(dirname "$0")/../own_display.sh"

program=$1
output=$2
source "$(dirname "$0")/standalone_session.sh"
needs_juces_chooser

# note_file PATH TICKS: one track at 480 ticks a quarter (120 BPM, 960 ticks a second) holding
# middle C for TICKS, a two-byte variable-length number written as printf escapes.
note_file() {
  printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0' > "$1"
  printf 'MTrk\x00\x00\x00\x0d\x00\x90\x3c\x64' >> "$1"
  printf "$2"'\x80\x3c\x00\x00\xff\x2f\x00' >> "$1"
}
note_file "$home/short.mid" '\xa9\x20'     # 5280 ticks: 5.5 s
note_file "$home/long.mid" '\xf9\x40'      # 15552 ticks: 16.2 s

# status_bar NAME: a screenshot of the window's bottom 48 pixels, the status bar, once the toast of
# the load has gone.
status_bar() {
  sleep 3.5
  eval "$(xdotool getwindowgeometry --shell "$window")"
  import -window root -crop "${WIDTH}x48+${X}+$((Y + HEIGHT - 48))" +repage "$output/standalone-transport-$1.png"
}

start
sleep 1
open_with_chooser "$home/short.mid"
status_bar short
open_with_chooser "$home/long.mid"
status_bar long
changed=$(compare -metric AE "$output/standalone-transport-short.png" "$output/standalone-transport-long.png" null: 2>&1 || true)
echo "status bar pixels changed by the second load: $changed"
[ "${changed%%.*}" -gt 20 ] 2>/dev/null || fail "the transport did not follow the second file's length ($changed pixels changed)"

kill -INT "$pid"
wait_for_exit SIGINT
check_log SIGINT
assertions=$(grep -c -F "JUCE Assertion failure" "$log" || true)
echo "assertion lines in the log: $assertions"
[ "$assertions" -eq 0 ] || fail "the quit after the chooser's loads asserted $assertions times"
echo "ok: each chosen file's length showed as it loaded, and the quit left nothing for the leak counters"
