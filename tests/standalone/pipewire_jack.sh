#!/usr/bin/env bash
# The standalone program on PipeWire's JACK library (pw-jack), as JACK programs run on most Linux
# desktops, with the wrapper's settings choosing JACK: PipeWire has no JACK socket to look for. Its
# output is on PipeWire's null sink (which JACK's clients see as the hardware) within a few
# seconds, whether PipeWire runs as it starts, starts 4 s after it, or restarts under it; its
# client carries the output's two ports alone, each connected to a playback port; and an A4 from
# the program's player, recorded from the sink's monitor ports by a JACK client of the same
# library, reads back in sox at 440 Hz. Restarted 20 times more (or as many as a fourth argument
# says; ended or killed, and started again at once or after the program found no server), PipeWire
# leaves the program holding no more threads and open files than after its first restart. The
# Devices page then shows the sink as the output (a screenshot in the output folder). Fails at once
# where pipewire or pipewire-jack is not installed (scripts/setup installs them).
set -euo pipefail

source "$(dirname "$0")/../own_display.sh"

program=$1
tool=$2
output=$3
restarts=${4:-20}
source "$(dirname "$0")/standalone_session.sh"

# A4 (note 69) a quarter at a time for 32 beats (16 s at 120 BPM), 480 ticks a quarter: a play
# that resumes anywhere meets a note that starts within half a second.
a4="$home/a4.mid"
{
  printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0'
  printf 'MTrk\x00\x00\x01\x24\x00\x90\x45\x64'
  for _ in $(seq 1 31); do printf '\x83\x56\x80\x45\x00\x0a\x90\x45\x64'; done
  printf '\x83\x56\x80\x45\x00\x00\xff\x2f\x00'
} > "$a4"

# program_ports: the program's ports, each with what it is connected to, as jack_lsp lists them.
program_ports() {
  timeout 5 pw-jack jack_lsp -c 2> /dev/null \
    | awk '/^[^ \t]/ { port = $0; if (port ~ /^Sonolume:/) print port; next } port ~ /^Sonolume:/ { sub(/^[ \t]+/, ""); print port " -> " $0 }'
}
expected_ports=$'Sonolume:out_1\nSonolume:out_1 -> fakecard:playback_FL\nSonolume:out_2\nSonolume:out_2 -> fakecard:playback_FR'
# on_the_sink: the program's output ports, and no other, are connected to the sink's playback ports.
on_the_sink() {
  sleep 0.2
  [ "$(program_ports)" = "$expected_ports" ]
}

# hears_a4 WHEN: Space plays the A4, which the sink's monitor ports carry at 440 Hz (to the
# spectrum's bin), and stops it.
hears_a4() {
  local heard=$home/heard.wav rms frequency
  press space
  sleep 0.5
  timeout 10 pw-jack jack_rec -f "$heard" -d 1 fakecard:monitor_FL fakecard:monitor_FR > /dev/null 2>&1 \
    || fail "$1: jack_rec recorded nothing from the sink's monitor ports"
  press space
  rms=$(sox "$heard" -n remix 1 stat 2>&1 | awk '/^RMS +amplitude/ { print $3 }')
  # the strongest bin below 600 Hz of sox's spectra (11.7 Hz apart)
  frequency=$(sox "$heard" -n remix 1 sinc -600 stat -freq 2>&1 \
                | awk 'NF == 2 && $1 + 0 == $1 { if ($2 > most) { most = $2; at = $1 } } END { printf "%.0f", at }')
  echo "$1: the sink's monitor heard RMS $rms at $frequency Hz"
  awk -v r="$rms" -v f="$frequency" 'BEGIN { exit !(r > 0.01 && f > 430 && f < 450) }' \
    || fail "$1: the sink's monitor did not hear the A4 (RMS $rms at $frequency Hz)"
}

# held: the program's threads and open files, "THREADS FILES".
held() {
  echo "$(ls /proc/$pid/task | wc -l) $(ls /proc/$pid/fd | wc -l)"
}
# holds_at_most THREADS FILES: the program holds no more threads and open files than those.
holds_at_most() {
  local now
  now=$(held)
  echo "holds $now"
  awk -v now="$now" -v most="$1 $2" 'BEGIN { split(now, n); split(most, m); exit !(n[1] <= m[1] && n[2] <= m[2]) }'
}

# log_holds COUNT TEXT: the log holds at least COUNT lines holding TEXT. Read by the shell itself,
# as it is asked ten times a second.
log_holds() {
  local line count=0
  while IFS= read -r line; do
    [[ $line == *"$2"* ]] && count=$((count + 1))
  done < "$log"
  (( count >= $1 ))
}

# start_with_a4: the program started on PipeWire's JACK library, its setup choosing JACK and its
# player holding the A4.
start_with_a4() {
  choose_jack
  "$tool" write "$settings" "playerFile=$a4" > /dev/null || fail "the state was not written"
  window_title='Sonolume.*a4\.mid' start pw-jack
}

start_pipewire
start_with_a4
await_within "PipeWire running as it starts: the output on the sink" 10 on_the_sink
wait_for_log_line "found by JACK's client library"
hears_a4 "PipeWire running as it starts"

end_pipewire
run_pipewire
await_within "PipeWire restarted under it: the output on the sink" 10 on_the_sink
hears_a4 "PipeWire restarted under it"
after_one=$(held)
echo "after one restart of PipeWire: threads and open files $after_one"

# Killed and ended in turn, and started again at once or once the program has found no server (it
# asks once a second); each time the program's output opens again (one more log line) and is on
# the sink.
signals=(TERM KILL)
for restart in $(seq 1 "$restarts"); do
  end_pipewire "${signals[restart % 2]}"
  (( restart % 4 < 2 )) \
    || await_within "PipeWire ended $restart more times: no server found" 10 log_holds $((restart + 1)) "a new client opens once a server runs"
  run_pipewire
  await_within "PipeWire restarted $restart more times: the output opened again" 10 log_holds $((restart + 2)) " -> fakecard ("
  await_within "PipeWire restarted $restart more times: the output on the sink" 10 on_the_sink
done
await_within "after $restarts more restarts of PipeWire: no more threads and open files than after one ($after_one)" 5 \
  holds_at_most $after_one
hears_a4 "PipeWire restarted $restarts more times"
kill -INT $pid
wait_for_exit "SIGINT"

end_pipewire
start_with_a4
sleep 4
run_pipewire
await_within "PipeWire started 4 s after it: the output on the sink" 5 on_the_sink
hears_a4 "PipeWire started 4 s after it"
open_options
sleep 1
import -window "$options" "$output/standalone-devices-on-pipewire.png"
kill -INT $pid
wait_for_exit "SIGINT"

echo "ok: on PipeWire's JACK library the program played an A4 into the sink, PipeWire running, restarted under it $((restarts + 1)) times"\
     "holding no more threads and open files than after the first, or started 4 s after it"
