#!/usr/bin/env bash
# The standalone program following the system default output, which ALSA's pulse plugin sends to
# a sound server of the test's own. The server is stopped mid-play and its queue of waiting
# clients filled, as clients that give up on a stopped server leave it, so that it refuses every
# new one at once. For longer than the client library waits on a server, the window keeps
# answering within a second, and the log never says that the server answers; after SIGCONT the
# program's stream plays on the server again within ten seconds, by itself.
# Fails at once where pulseaudio is not installed (scripts/setup installs it).
set -euo pipefail

source "$(dirname "$0")/../own_display.sh"

program=$1
answers=$2
source "$(dirname "$0")/standalone_session.sh"

# The window protocol's names, which the program reads as it starts; held until the script ends.
setpriv --pdeathsig KILL "$answers" hold &

start_pulse
route_alsa_to_pulse
start
wait_for_log_line "Audio output: Playback/recording through the PulseAudio sound server @ "
sleep 3 # the first paint, and the device's first seconds

# the program's stream, playing on the server
playing() { pactl list sink-inputs 2>/dev/null | grep -q -F 'application.name = "ALSA plug-in [Sonolume]"' \
            && pactl list sink-inputs | grep -q -F 'Corked: no'; }
playing || fail "the program's stream is not on the server: $(pactl list sink-inputs)"

kill -STOP $pulse
queued=$(python3 - "${PULSE_SERVER#unix:}" << 'PY'
import socket, sys
queued = 0
while True:
    client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    client.setblocking(False)
    try:
        client.connect(sys.argv[1])
    except BlockingIOError:
        break
    queued += 1
print(queued)
PY
)
echo "the stopped server's queue filled after $queued clients"

longest=$("$answers" watch "$window" 40)
echo "the longest wait for the window while the server was stopped: $longest s"
awk -v longest="$longest" 'BEGIN { exit !(longest < 1.0) }' || fail "the window did not answer for $longest s"
if grep -q -F "Audio: the sound server answers again" "$log"; then fail "the log said the stopped server answers"; fi
grep -q -F "Audio: the sound server is not answering -- skipped the stalled device's close+reopen" "$log" \
  || fail "the watchdog did not skip the stalled device's restart"

kill -CONT $pulse
await_within "the program's stream playing on the server after SIGCONT" 10 playing

kill -INT $pid
wait_for_exit "SIGINT"
echo "ok: the window answered while the stopped server refused every client, and the sound came back by itself"
