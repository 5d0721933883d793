#!/usr/bin/env bash
# Starts the standalone program on JACK's dummy back end, on a virtual X display of its own with a
# temporary home: it must open JACK's "system" output as the system default and keep its audio
# callback running. Started again with preferences that hold no pin, it adopts "system" as the pin.
# Exits 77 (skipped) only when jackd is not installed.
set -euo pipefail

command -v jackd > /dev/null || { echo "jackd is not installed: skipped"; exit 77; }

# A display of its own, so that windows of tests running at the same time stay out of the way.
source "$(dirname "$0")/../own_display.sh"

program=$1
source "$(dirname "$0")/standalone_session.sh"

prefs="$home/.config/Sonolume/prefs.xml"

start_jack

quit() {
  kill -INT "$pid"
  wait_for_exit "SIGINT"
}

pin_in_prefs() {
  xmllint --xpath "string(/SonolumePrefs/@audioOutputDevicePin)" "$prefs"
}

start
wait_for_log_line "Audio output: system @ 48000 Hz, 512 samples [following the system default]"
sleep 5   # the watchdog would speak up within 768 ms of a stalled callback
grep -q -F "callback is not advancing" "$log" && fail "the audio callback stalled"
quit

# As an older build left it: no pin at all.
sed -i -E 's/[[:space:]]*audioOutputDevicePin="[^"]*"//' "$prefs"
[ "$(xmllint --xpath "count(/SonolumePrefs/@audioOutputDevicePin)" "$prefs")" = 0 ] || fail "the pin is still in prefs.xml"

start
wait_for_log_line "Audio output: system @ 48000 Hz, 512 samples [pinned: system]"
adopted=$(grep -n -F "Audio output: adopted 'system' as the pin" "$log" | cut -d: -f1 || true)
status=$(grep -n -F "[pinned: system]" "$log" | head -n 1 | cut -d: -f1 || true)
[ -n "$adopted" ] && [ "$adopted" -lt "$status" ] || fail "the adoption was not logged before the status"
[ "$(pin_in_prefs)" = system ] || fail "prefs.xml holds the pin '$(pin_in_prefs)'"
quit

echo "ok: followed JACK's system output, then adopted it as the pin"
