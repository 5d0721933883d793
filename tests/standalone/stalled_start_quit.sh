#!/usr/bin/env bash
# The standalone program started while its sound server is stopped (SIGSTOP). Its saved audio
# device is ALSA's default, which goes through ALSA's pulse plugin to that server, for input and
# output: each call into the stopped server returns only after libpulse's 30 s, and the wrapper
# makes three before its window shows (the saved input and output, then the default), longer than
# the quit's bound. SIGINT during that wait ends the program 30 s later with status 1, the log
# naming the wait, and the settings file as it was.
set -euo pipefail

source "$(dirname "$0")/../own_display.sh"

program=$1
source "$(dirname "$0")/standalone_session.sh"

start_pulse
route_alsa_to_pulse
mkdir -p "$home/.config"
device="Playback/recording through the PulseAudio sound server"
cat > "$settings" << XML
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="ALSA" audioOutputDeviceName="$device" audioInputDeviceName="$device"/>
  </VALUE>
</PROPERTIES>
XML
cp "$settings" "$home/settings-before"

kill -STOP $pulse
launch
wait_for_log_line "--- Sonolume starting (format: Standalone) ---"
# What the program waits on: the server, stopped and not gone, with the program's calls queued.
[[ $(ps -o stat= -p $pulse) == T* ]] || fail "the sound server is not stopped: $(ps -o stat= -p $pulse)"
queued=$(ss -xl src "$home/pulse/native" | tail -n +2)
signalled=$(date +%s.%N)
kill -INT $pid
wait_for_exit "SIGINT at a start held by the stopped server (calls queued at it: $queued)" 1 60
took=$(awk -v end="$(date +%s.%N)" -v begin="$signalled" 'BEGIN { printf "%.1f", end - begin }')

ended="shutdown: the quit did not end within 30 s, still waiting for the audio device setup at start -- ending the process"
grep -q -F "$ended" "$log" || fail "the log lacks: $ended"
waited=$(log_seconds "shutdown: quit requested by SIGINT" "$ended")
awk -v waited="$waited" 'BEGIN { exit !(waited >= 30) }' || fail "the watchdog ended the quit $waited s after SIGINT"
cmp -s "$settings" "$home/settings-before" || fail "the settings file changed: $(cat "$settings")"

echo "ok: SIGINT at a start held by the stopped sound server ended the program after $took s, with its settings as they were"
