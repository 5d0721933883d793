#!/usr/bin/env bash
# Starts the standalone program on JACK's dummy back end, on a virtual X display of its own with a
# temporary home: it must open JACK's "system" output as the system default and keep its audio
# callback running. Started again with preferences that hold no pin, it adopts "system" as the pin,
# and its last status of the output names the pin: with the server running as it starts, and with
# the server started after it (the output opens, and its status is logged, before the adoption).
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

# forget_pin: prefs.xml as an older build left it, with no pin at all.
forget_pin() {
  sed -i -E 's/[[:space:]]*audioOutputDevicePin="[^"]*"//' "$prefs"
  [ "$(xmllint --xpath "count(/SonolumePrefs/@audioOutputDevicePin)" "$prefs")" = 0 ] || fail "the pin is still in prefs.xml"
}

# pin_adopted WHEN SECONDS: "system" adopted as the pin within the seconds, and saved; the log's
# last status of the output names it, after the adoption.
pin_adopted() {
  local when=$1 adopted status last
  await_within "$when: the status with the pin" "$2" grep -q -F "Audio output: system @ 48000 Hz, 512 samples [pinned: system]" "$log"
  adopted=$(grep -n -F "Audio output: adopted 'system' as the pin" "$log" | cut -d: -f1 || true)
  status=$(grep -n -F "[pinned: system]" "$log" | head -n 1 | cut -d: -f1 || true)
  [ -n "$adopted" ] && [ "$adopted" -lt "$status" ] || fail "$when: the adoption was not logged before the status"
  last=$(grep -E "\| Audio output: .* \[(pinned: .*|following the system default)\]" "$log" | tail -n 1)
  [[ $last == *"[pinned: system]"* ]] || fail "$when: the last status of the output names no pin: $last"
  [ "$(pin_in_prefs)" = system ] || fail "$when: prefs.xml holds the pin '$(pin_in_prefs)'"
}

forget_pin
start
pin_adopted "the server running as the program starts" 10
quit

# The server answers only after the program has started, as on a loaded machine: the status says
# no device is open, the output opens at a later check, and the adoption follows at the next.
forget_pin
end_jack
start
wait_for_log_line "Audio output: (no device open) [following the system default]"
run_jackd
pin_adopted "the server started after the program" 30
quit

echo "ok: followed JACK's system output, then adopted it as the pin, also once the server came after the program"
