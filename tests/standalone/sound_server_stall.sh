#!/usr/bin/env bash
# The standalone program following the system default output, which ALSA's pulse plugin sends to
# a sound server of the test's own. The device plays its first seconds without a forced restart.
# The server is stopped (SIGSTOP) mid-play: the window keeps answering (the options button opens
# the Options window), the audio watchdog counts no restart and the log says what was skipped;
# after SIGCONT the server answers again and the device plays on. Stopped again, the server holds
# the quit's teardown inside JUCE's device: the quit ends 30 s after SIGINT, the state kept.
# Fails at once where pulseaudio is not installed (scripts/setup installs it).
set -euo pipefail

source "$(dirname "$0")/../own_display.sh"

program=$1
tool=$2
source "$(dirname "$0")/standalone_session.sh"

start_pulse
route_alsa_to_pulse
"$tool" write "$settings"
start
wait_for_log_line "Audio output: Playback/recording through the PulseAudio sound server @ "
sleep 3 # the first paint, and the device's first seconds
no_forced_restart "the watchdog restarted the device as it started"
stall_server_mid_play "the sound server" $pulse

# The quit's bound: 30 s from SIGINT, the teardown held inside JUCE's device by the stopped server.
kill -STOP $pulse
kill -INT $pid
wait_for_exit "SIGINT with the server stopped" 1 40
grep -q -F "shutdown: the quit did not end within 30 s, still waiting for the teardown: " "$log" \
  || fail "the quit watchdog did not end the program"
"$tool" check "$settings" || fail "the settings file lacks the state"

echo "ok: nothing waited on the stopped sound server, the device played on after it, and the quit ended"
