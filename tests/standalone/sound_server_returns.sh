#!/usr/bin/env bash
# The standalone program following the system default output, which ALSA's pulse plugin sends to
# a sound server of the test's own, and recording the default input through its input tap. The
# server ends mid-play and is away for 10 s, longer than five output checks, then a new one starts
# on the same socket: the program's streams play and record on it within 5 s. Started again before
# the server, the program is on it within 5 s of its start.
# Fails at once where pulseaudio is not installed (scripts/setup installs it).
set -euo pipefail

source "$(dirname "$0")/../own_display.sh"

program=$1
layout=$2
source "$(dirname "$0")/standalone_session.sh"

start_pulse
route_alsa_to_pulse
mkdir -p "$home/.config/Sonolume"
sed 's|^</SonolumeLayout>|  <Audio inputOn="1"/>\n</SonolumeLayout>|' "$layout" > "$home/.config/Sonolume/layout.xml"

# the program's streams, playing and recording on the server
streaming() { pactl list "$1" 2>/dev/null | grep -F 'application.name = "ALSA plug-in [Sonolume]"' > /dev/null \
              && pactl list "$1" | grep -F 'Corked: no' > /dev/null; }
playing() { streaming sink-inputs && streaming source-outputs; }

# await_playing WHAT: the seconds until the program plays on the server, which must be under 5.
await_playing() {
  local began seconds
  began=$(date +%s.%N)
  for _ in $(seq 1 150); do
    playing && break
    sleep 0.1
  done
  playing || fail "$1: the program's streams were not on the server within 15 s: $(pactl list sink-inputs; pactl list source-outputs)"
  seconds=$(awk -v begin="$began" -v end="$(date +%s.%N)" 'BEGIN { printf "%.1f", end - begin }')
  echo "$1: the program's streams were on the server $seconds s after its start"
  awk -v s="$seconds" 'BEGIN { exit !(s < 5.0) }' || fail "$1: the streams were on the server only after $seconds s"
}

start
wait_for_log_line "Audio output: Playback/recording through the PulseAudio sound server @ "
await_playing "the first start"

end_pulse
sleep 10
run_pulse
await_playing "a server back after 10 s"

kill -INT $pid
wait_for_exit "SIGINT"

# The program first, the server 4 s later.
end_pulse
start
sleep 4
run_pulse
await_playing "a server started after the program"
kill -INT $pid
wait_for_exit "SIGINT"

echo "ok: the program's streams came back on the sound server by themselves"
