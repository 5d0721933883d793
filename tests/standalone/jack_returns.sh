#!/usr/bin/env bash
# The standalone program on JACK's dummy back end, its output and its input tap (a client of its
# own) on the server, while the server ends and starts again 4 s later, and then 10 s later, as a
# change of JACK's buffer size in a control panel does: each time both clients are on the new
# server within 5 s of its start. A WAV take across a restart says that the sound stopped while it
# ran, and the sound comes back once it ends. Started again before the server, the program is on
# the server within 5 s of its start. Exits 77 (skipped) only when jackd is not installed.
set -euo pipefail

command -v jackd > /dev/null || { echo "jackd is not installed: skipped"; exit 77; }

source "$(dirname "$0")/../own_display.sh"

program=$1
tool=$2
layout=$3
source "$(dirname "$0")/standalone_session.sh"

start_jack
"$tool" write "$settings" inputDevice=system
write_layout_with_audio 'inputOn="1"'

start
wait_for_log_line "Audio output: system @ 48000 Hz, 512 samples"
await_within "the first start: on the server" 5 on_jack_server

# Away 4 s, then longer than the watchdog's restarts of a device that stands still would last.
# Each time the program settles on the new server before it ends (a server that ends while the
# program opens a device on it is beyond it).
for away in 4 10; do
  sleep 1
  end_jack
  sleep $away
  run_jackd
  await_within "a restart after $away s: on the new server" 5 on_jack_server
done

# A take across a restart: the checks wait for it to end, and it says what it holds.
press ctrl+r
wait_for_log_line "key: Ctrl/Cmd-R -> toggleRecording"
sleep 2
end_jack
sleep 3
run_jackd
sleep 4
on_jack_server && fail "the program reopened its output while the take ran"
press ctrl+r
wait_for_log_line "WAV take: holds "
grep -q -E "WAV take: holds [0-9.]+ s of the [0-9.]+ s it ran -- the sound stopped meanwhile" "$log" \
  || fail "the take did not say that the sound stopped"
await_within "the end of the take: on the server" 5 on_jack_server

kill -INT $pid
wait_for_exit "SIGINT"

# The program first, set to JACK as a new user's would be, the server 4 s later.
end_jack
choose_jack
"$tool" write "$settings" inputDevice=system
start
sleep 4
run_jackd
await_within "a server started after the program: on it" 5 on_jack_server
grep -q -F "callback is not advancing" "$log" && fail "the watchdog restarted a device that never opened"
kill -INT $pid
wait_for_exit "SIGINT"

echo "ok: the output and the input tap came back on every new JACK server by themselves"
