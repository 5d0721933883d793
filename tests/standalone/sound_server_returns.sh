#!/usr/bin/env bash
# The standalone program following the system default output, which ALSA's pulse plugin sends to
# a sound server of the test's own, and recording the default input through its input tap. The
# server ends mid-play and is away for 10 s, longer than five output checks, then a new one starts
# on the same socket: the program's streams play and record on it within 5 s. Started again before
# the server, the program is on it within 5 s of its start. The input waiting for its server puts
# up no permission notice.
# Fails at once where pulseaudio is not installed (scripts/setup installs it).
set -euo pipefail

source "$(dirname "$0")/../own_display.sh"

program=$1
layout=$2
source "$(dirname "$0")/standalone_session.sh"

start_pulse
route_alsa_to_pulse
write_layout_with_audio 'inputOn="1"'

# the program's streams, playing and recording on the server
streaming() { pactl list "$1" 2>/dev/null | grep -F 'application.name = "ALSA plug-in [Sonolume]"' > /dev/null \
              && pactl list "$1" | grep -F 'Corked: no' > /dev/null; }
playing() { streaming sink-inputs && streaming source-outputs; }

start
wait_for_log_line "Audio output: Playback/recording through the PulseAudio sound server @ "
await_within "the first start: the streams on the server" 5 playing

end_pulse
sleep 10
run_pulse
await_within "a server back after 10 s: the streams on it" 5 playing
no_permission_notice "a permission notice for an input whose server had gone"

kill -INT $pid
wait_for_exit "SIGINT"

# The program first, the server 4 s later.
end_pulse
start
sleep 4
run_pulse
await_within "a server started after the program: the streams on it" 5 playing
no_permission_notice "a permission notice for an input whose server was not there yet"
kill -INT $pid
wait_for_exit "SIGINT"

echo "ok: the program's streams came back on the sound server by themselves"
